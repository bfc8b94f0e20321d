// The facade members of the statistics, quests and weekly quests on the double executor: every
// command runs on both cores, which agree after each one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "double_game.h"
#include "logic/progression/quests_core.h"  // the quest tests' core, in tests/

namespace cairn::quests_test {
namespace {

using commerce_test::DoubleGame;

TEST(QuestCommands, EveryCommandGivesTheSameStateOnBothCores) {
  QuestsCore core;
  DoubleGame game(core.c);
  Commands& f = game.Facade;
  f.StatisticModuleCommands.StoreStatitic(ActionType::Get, "stone", 3);
  f.StatisticModuleCommands.StoreTempStats(TemporaryStats::LastIsland, "isle");
  EXPECT_TRUE(f.QuestModuleCommands->GetQuestState(QuestParameterType::IsCompleted, std::string("gather")));
  f.QuestModuleCommands.CollectReward("gather", false);
  f.QuestModuleCommands.CollectReward("gather", false);
  f.QuestModuleCommands.SetQuestState(QuestParameterType::IsTracked, "hunt", true);
  f.QuestModuleCommands.TakeQuest("quest_running_gigant_1");
  f.QuestModuleCommands.SetCompleted("hunt");
  f.QuestModuleCommands.RenewQuest("hunt");
  f.QuestModuleCommands.CheckQuestsTakeRequirements();
  f.QuestModuleCommands.CheckActiveQuestsComplete();
  f.WeeklyQuestsModuleCommands.ValidateTemporaryQuests();
  EXPECT_TRUE(f.TutorialQuestModuleCommands->IsRunningGiantQuestsTaken());
  EXPECT_FALSE(f.QuestItemsModuleCommands->ItemFound("tooth"));
  EXPECT_EQ(f.StatisticModuleCommands->GetStatisticCount(ActionType::Get, "stone"), 5) << "3 stored, 2 paid";
  const auto& active = f.QuestModuleCommands.GetActiveQuests();
  EXPECT_EQ(&active, &f.QuestModuleCommands.GetActiveQuests()) << "the module's one list";
  for (SharedLogicCore* c : {&game.Exec.FirstCore(), &game.Exec.SecondCore()}) {
    EXPECT_EQ(c->Get<MoneyModule>()->GetMoneyAmount(), core.Money()) << "paid once on both cores";
  }
  EXPECT_TRUE(game.Failures.empty()) << game.Failures.front();
  EXPECT_TRUE(game.CoresAgree());
}

}  // namespace
}  // namespace cairn::quests_test
