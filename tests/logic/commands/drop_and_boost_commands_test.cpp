// The facade members of the drop and experience-boost modules on the double executor: every
// command runs on both cores, which agree after each one; the direct reads answer from the
// facade's core.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/executors/double_logic_command_executor.h"
#include "core/logic/modules_changes_tracker.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/double_game.h"  // in tests/
#include "logic/commands/members/drop_module_cmd.h"
#include "logic/commands/members/exp_boost_module_cmd.h"
#include "logic/items/drop_test_defs.h"  // in tests/
#include "logic/items/items_core.h"      // the items tests' core, in tests/
#include "logic/survival/boost_test_defs.h"

namespace cairn::items_test {
namespace {

constexpr int64_t kMinute = 60000;
constexpr int64_t t0 = 1'000'000'000;

// Plain and controlled rolls give both cores the same items and the same saved counts.
TEST(DropCommands, RollsAgreeOnBothCoresAndTheListsAreDirectReads) {
  DoubleItemsGame game(DropDefs());
  auto& drops = MemberOf<DropModuleCmd>(game.commands);
  for (int i = 0; i < 4; ++i) {
    game.c.Timer->Now = t0 + i * 1000;
    EXPECT_EQ(drops.GetDrop("ctl").Items.size(), 1u);
    EXPECT_EQ(drops.GetDrop("tools").Items.size(), 4u);
    EXPECT_TRUE(game.CoresAgree()) << "roll " << i;
  }
  EXPECT_EQ(drops->GetAllPossibleDrop("pair3").size(), 2u);
  EXPECT_EQ(drops->GetAllPossibleDropWithLimitChecks("shared").size(), 3u);
  EXPECT_THROW(drops->GetAllPossibleDrop("nowhere"), KeyNotFoundError) << "straight to the caller";
  EXPECT_TRUE(game.failures.empty()) << game.failures.front();
  EXPECT_THROW(drops.GetDrop("nowhere"), CommandExecutionError) << "a drop without rows fails the command";
}

TEST(ExpBoostCommands, EveryCommandGivesTheSameStateOnBothCores) {
  DoubleItemsGame game(BoostDefs());
  auto& boosts = MemberOf<ExpBoostModuleCmd>(game.commands);
  const auto* boost30 = game.c.Core->Get<IDefinitions>()->Get<ExpBoostItem>("boost30");
  ASSERT_NE(boost30, nullptr);
  game.c.Timer->Now = t0;
  boosts.InitCurrentState();
  boosts.Activate(*boost30);
  game.c.Timer->Now = t0 + kMinute;
  boosts.Activate(ExpBoostItemRef("boost60"));
  EXPECT_EQ(boosts->GetStackCount(), 2);
  game.c.Timer->Now = t0 + 31 * kMinute;
  boosts.TickLogic();
  EXPECT_EQ(boosts->GetCurrentBoostId(), "boost60");
  boosts.SetCurrentBoost(*boost30);
  EXPECT_EQ(boosts->ExpBoostKoeff(), 2.0f);
  boosts.OnDefsChanged();
  boosts.ResetExpBoostData();
  EXPECT_EQ(boosts->GetStackCount(), 0);
  EXPECT_TRUE(game.failures.empty()) << game.failures.front();
  EXPECT_TRUE(game.CoresAgree());
}

}  // namespace
}  // namespace cairn::items_test
