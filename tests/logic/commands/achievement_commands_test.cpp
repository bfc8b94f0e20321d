// The facade members of the achievements, the extra-mob kills and the premium rewards on the
// double executor: every command runs on both cores, which agree after each one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "double_game.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/achievement_module_cmd.h"
#include "logic/commands/members/add_mob_module_cmd.h"
#include "logic/items/mail_storage_module.h"
#include "logic/progression/achievements_core.h"  // the achievement tests' core, in tests/
#include "logic/progression/statistic_module.h"

namespace cairn::achievements_test {
namespace {

using commerce_test::DoubleGame;

// Plays one achievement of two tasks from a reported kill to its last reward, then compares the
// payout, the kill statistic and the recorded events. A repeated reward request and an achievement
// id that does not exist are mixed in, and neither may pay, report a failure or drive the cores
// apart.
TEST(AchievementCommands, EveryCommandGivesTheSameStateOnBothCores) {
  AchievementsCore core(Defs({AchievementRecord("hunter", {"first", "more"})},
                             {TaskRecord({.Id = "first", .Type = 0, .Count = 1, .Rewards = "{\"stone\":2}"}),
                              TaskRecord({.Id = "more", .Type = 10, .Count = 3, .Param1 = {"imp"}})}));
  DoubleGame game(core.c);
  Commands& f = game.Facade;
  MemberOf<AddMobModuleCmd>(f).OnKillAddMob("imp", "", ItemType::None);
  auto& achievement = MemberOf<AchievementModuleCmd>(f);
  achievement.GetReward("hunter", 0);
  // The reward of task 0 is already taken, so this call pays nothing: the mail below holds 2
  // stones, not 4, and "Take first 1" is recorded once.
  achievement.GetReward("hunter", 0);
  // Only one kill was reported and the second task has a count of 3, so this command finishes it
  // instead.
  achievement.CompleteCurrent("hunter");
  achievement.GetReward("hunter", 1);
  achievement.CompleteCurrent("nobody");
  std::shared_ptr<AchievementDataStateWrapper> hunter;
  ASSERT_TRUE(achievement->GetData().TryGetValue("hunter", hunter));
  EXPECT_TRUE(hunter->IsCompleted());
  // Compares addresses, so an equal copy of the map would fail.
  EXPECT_EQ(&achievement->GetData(), &core.Module().GetData()) << "the module's own map";
  for (SharedLogicCore* c : {&game.Exec.FirstCore(), &game.Exec.SecondCore()}) {
    EXPECT_EQ(c->Get<MailStorageModule>()->Count(GameItemHashName("stone")), 2) << "paid once on both cores";
    EXPECT_EQ(c->Get<StatisticModule>()->GetStatisticCount(ActionType::Kill, "imp"), 1);
  }
  EXPECT_EQ(core.Events.Names,
            (std::vector<std::string>{"Complete first 1", "Update", "Take first 1", "Update", "Update", "Take more 2"}));
  EXPECT_TRUE(game.Failures.empty()) << game.Failures.front();
  EXPECT_TRUE(game.CoresAgree());
}

}  // namespace
}  // namespace cairn::achievements_test
