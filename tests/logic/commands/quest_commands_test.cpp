// The facade members of the statistics, quests and weekly quests on the double executor: every
// command runs on both cores, which agree after each one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "double_game.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/quest_items_module_cmd.h"
#include "logic/commands/members/quest_module_cmd.h"
#include "logic/commands/members/statistic_module_cmd.h"
#include "logic/commands/members/tutorial_quest_module_cmd.h"
#include "logic/commands/members/weekly_quests_module_cmd.h"
#include "logic/commerce/money_module.h"
#include "logic/progression/quests_core.h"  // the quest tests' core, in tests/

namespace cairn::quests_test {
namespace {

using commerce_test::DoubleGame;

// Plays one fixed sequence of quest and statistic commands, so each command meets the state the
// earlier ones left. Calls with a dot go to the facade's members, while calls with an arrow read
// the module behind them. The reads along the way check single results, and the recorded failures
// and the comparison of the two cores are checked once at the end.
TEST(QuestCommands, EveryCommandGivesTheSameStateOnBothCores) {
  QuestsCore core;
  DoubleGame game(core.c);
  Commands& f = game.Facade;
  auto& statistic = MemberOf<StatisticModuleCmd>(f);
  statistic.StoreStatitic(ActionType::Get, "stone", 3);
  statistic.StoreTempStats(TemporaryStats::LastIsland, "isle");
  auto& quest = MemberOf<QuestModuleCmd>(f);
  EXPECT_TRUE(quest->GetQuestState(QuestParameterType::IsCompleted, std::string("gather")));
  quest.CollectReward("gather", false);
  // The repeated claim must pay nothing: another 2 stones would bring the count checked below to 7
  // instead of 5.
  quest.CollectReward("gather", false);
  quest.SetQuestState(QuestParameterType::IsTracked, "hunt", true);
  quest.TakeQuest("quest_running_gigant_1");
  quest.SetCompleted("hunt");
  quest.RenewQuest("hunt");
  quest.CheckQuestsTakeRequirements();
  quest.CheckActiveQuestsComplete();
  MemberOf<WeeklyQuestsModuleCmd>(f).ValidateTemporaryQuests();
  EXPECT_TRUE(MemberOf<TutorialQuestModuleCmd>(f)->IsRunningGiantQuestsTaken());
  EXPECT_FALSE(MemberOf<QuestItemsModuleCmd>(f)->ItemFound("tooth"));
  EXPECT_EQ(statistic->GetStatisticCount(ActionType::Get, "stone"), 5) << "3 stored, 2 paid";
  const auto& active = quest.GetActiveQuests();
  // Addresses are compared, not contents, so a getter that built a new list for each call would
  // fail here.
  EXPECT_EQ(&active, &quest.GetActiveQuests()) << "the module's one list";
  for (SharedLogicCore* c : {&game.Exec.FirstCore(), &game.Exec.SecondCore()}) {
    // Each core's own balance is read, so a payment made on one core only cannot pass.
    EXPECT_EQ(c->Get<MoneyModule>()->GetMoneyAmount(), core.Money()) << "paid once on both cores";
  }
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(game.Failures.empty()) << game.Failures.front();
  EXPECT_TRUE(game.CoresAgree());
}

}  // namespace
}  // namespace cairn::quests_test
