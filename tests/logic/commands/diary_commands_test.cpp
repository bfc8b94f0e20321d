// The diary's facade member on the double executor: every command runs on both cores, which
// agree after each one.

#include <gtest/gtest.h>

#include <string>

#include "double_game.h"
#include "logic/progression/diary_core.h"  // the diary tests' core, in tests/

namespace cairn::diary_test {
namespace {

using commerce_test::DoubleGame;

TEST(DiaryCommands, EveryCommandGivesTheSameStateOnBothCores) {
  DiaryCore core;
  DoubleGame game(core.c);
  Commands& f = game.Facade;
  f.SessionStartSystemModuleCommands.RegisterSessionStart();
  f.StatisticModuleCommands.StoreStatitic(ActionType::Get, "pebble", 3);
  f.StatisticModuleCommands.StoreStatitic(ActionType::Get, "shell", 1);
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_TRUE(f.DiaryModuleCommands->HasAnyAvailableRewardsOrUnseenChanges());
  f.DiaryModuleCommands.RegisterChapterShow("first");
  f.DiaryModuleCommands.RegisterChapterUnlockShow("second");
  for (const char* id : {"q_wood", "first", "first", "nothing"}) f.DiaryModuleCommands.TakeAvailableRewards(id);
  EXPECT_TRUE(f.DiaryModuleCommands->BattlePassIsActive());
  EXPECT_EQ(f.DiaryModuleCommands->GetLastAvailableChapter()->Id, "loose");
  for (SharedLogicCore* c : {&game.Exec.FirstCore(), &game.Exec.SecondCore()}) {
    EXPECT_EQ(c->Get<MailStorageModule>()->Count(GameItemHashName("stone")), 1) << "paid once on both cores";
    EXPECT_TRUE(c->Get<DiaryModule>()->GetChapterElement("second")->UnlockShown);
  }
  EXPECT_TRUE(game.Failures.empty()) << game.Failures.front();
  EXPECT_TRUE(game.CoresAgree());
}

}  // namespace
}  // namespace cairn::diary_test
