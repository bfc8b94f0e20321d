// The diary's facade member on the double executor: every command runs on both cores, which
// agree after each one.

#include <gtest/gtest.h>

#include <string>

#include "double_game.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/diary_module_cmd.h"
#include "logic/commands/members/session_start_system_module_cmd.h"
#include "logic/commands/members/statistic_module_cmd.h"
#include "logic/progression/diary_core.h"  // the diary tests' core, in tests/

namespace cairn::diary_test {
namespace {

using commerce_test::DoubleGame;

// Plays a short diary session through the facade on the double executor. Session start and two
// statistic commands prepare the progress that the diary then reports; calls with a dot go out as
// commands, calls through the arrow read the module directly. The closing checks ask each core by
// itself, then look at the kept failures and at the agreement of the cores.
TEST(DiaryCommands, EveryCommandGivesTheSameStateOnBothCores) {
  DiaryCore core;
  DoubleGame game(core.c);
  Commands& f = game.Facade;
  MemberOf<SessionStartSystemModuleCmd>(f).RegisterSessionStart();
  MemberOf<StatisticModuleCmd>(f).StoreStatitic(ActionType::Get, "pebble", 3);
  MemberOf<StatisticModuleCmd>(f).StoreStatitic(ActionType::Get, "shell", 1);
  EXPECT_TRUE(game.CoresAgree());
  auto& diary = MemberOf<DiaryModuleCmd>(f);
  EXPECT_TRUE(diary->HasAnyAvailableRewardsOrUnseenChanges());
  diary.RegisterChapterShow("first");
  diary.RegisterChapterUnlockShow("second");
  // "first" is taken twice, yet each core's mail must hold a single stone; neither the repeat nor
  // "nothing" may land in Failures.
  for (const char* id : {"q_wood", "first", "first", "nothing"}) diary.TakeAvailableRewards(id);
  EXPECT_TRUE(diary->BattlePassIsActive());
  EXPECT_EQ(diary->GetLastAvailableChapter()->Id, "loose");
  for (SharedLogicCore* c : {&game.Exec.FirstCore(), &game.Exec.SecondCore()}) {
    EXPECT_EQ(c->Get<MailStorageModule>()->Count(GameItemHashName("stone")), 1) << "paid once on both cores";
    EXPECT_TRUE(c->Get<DiaryModule>()->GetChapterElement("second")->UnlockShown);
  }
  EXPECT_TRUE(game.Failures.empty()) << game.Failures.front();
  EXPECT_TRUE(game.CoresAgree());
}

}  // namespace
}  // namespace cairn::diary_test
