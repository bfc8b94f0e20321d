// The facade members of the small progression modules: the fake interaction command on both
// cores, the command history's live data, and the false random's direct call, which leaves the
// two cores agreeing on every later command.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/executors/local_command_executor.h"
#include "double_game.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/fake_interaction_module_cmd.h"
#include "logic/commands/members/false_random_module_cmd.h"
#include "logic/commands/members/history_data_provider_module_cmd.h"
#include "logic/commands/members/items_trade_module_cmd.h"
#include "logic/commands/members/money_module_cmd.h"
#include "tests/logic/commands/owned_facade.h"

namespace cairn::commerce_test {
namespace {

TEST(ProgressionCommands, AFakeInteractionPushesOneEventWithItsNameOnBothCores) {
  CommerceCore core;
  DoubleGame game(core);
  CommerceEvents second(*game.Exec.SecondCore().GetRequiredService<EventManager>());
  MemberOf<FakeInteractionModuleCmd>(game.Facade).ProcessFakeInteraction("lever");
  MemberOf<FakeInteractionModuleCmd>(game.Facade).ProcessFakeInteraction("");
  const std::vector<std::string> want = {"FakeInteraction 'lever'", "FakeInteraction ''"};
  EXPECT_EQ(core.Events.Names, want);
  EXPECT_EQ(second.Names, want);
  EXPECT_TRUE(game.Failures.empty()) << game.Failures.front();
  EXPECT_TRUE(game.CoresAgree());
}

TEST(ProgressionCommands, TheHistoryDataIsTheLiveDataOfTheCommandHistory) {
  CommerceCore core;
  LocalCommandExecutor exec(*core.c.Core, *core.c.Timer, std::nullopt);
  testsupport::OwnedFacade commandsOwner(*core.c.Core, exec);
  Commands& commands = *commandsOwner;
  const CommandsHistoryData& before = MemberOf<HistoryDataProviderModuleCmd>(commands)->GetData();
  EXPECT_EQ(before.LastCommandId, 0);
  core.c.Timer->Now += 5'000;
  MemberOf<MoneyModuleCmd>(commands).AddMoney(1u);
  const CommandsHistoryData& after = MemberOf<HistoryDataProviderModuleCmd>(commands)->GetData();
  EXPECT_EQ(&after, &before) << "one object, not a copy";
  EXPECT_EQ(after.LastCommandId, 1);
  EXPECT_EQ(after.LastCommandTimeStamp, core.c.Timer->Now);
  EXPECT_EQ(&after, &core.c.Core->Get<CommandsHistoryModule>()->Data());
}

// The rolls between commands draw from the first core's generator and change its module's
// memory only. The next command's draws start again from that command's seed, so both cores
// still roll the same trade and agree, and no state holds the rolls.
TEST(ProgressionCommands, FalseRandomRollsBetweenCommandsLeaveBothCoresAgreeing) {
  CommerceCore core;
  DoubleGame game(core);
  Commands& commands = game.Facade;
  SharedLogicCore& first = game.Exec.FirstCore();
  SharedLogicCore& second = game.Exec.SecondCore();
  const size_t stateCount = first.ModulesStates().size();

  int successes = 0;
  for (int round = 0; round < 5; ++round) {
    for (int i = 0; i < 7; ++i) successes += MemberOf<FalseRandomModuleCmd>(commands).GetRandomTemporary("chest", 0.3f);
    core.c.Timer->Now += 1'000;
    const int32_t trade = MemberOf<ItemsTradeModuleCmd>(commands).RegisterTrade("random");
    const TradeNeeds& onFirst = *first.Get<ItemsTradeModule>()->GetInfo(trade);
    const TradeNeeds& onSecond = *second.Get<ItemsTradeModule>()->GetInfo(trade);
    EXPECT_EQ(onFirst.At(GameItemHashName("stone")).Needed, onSecond.At(GameItemHashName("stone")).Needed);
    EXPECT_EQ(onFirst.At(GameItemHashName("fiber")).Needed, onSecond.At(GameItemHashName("fiber")).Needed);
  }
  EXPECT_TRUE(game.Failures.empty()) << game.Failures.front();
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_EQ(first.ModulesStates().size(), stateCount) << "the rolls are no saved state";
  // The rolls were made, on the facade's core only.
  ASSERT_EQ(first.Get<FalseRandomModule>()->TemporaryRandomObjects().size(), 1u);
  EXPECT_GT(successes, 0);
  EXPECT_TRUE(second.Get<FalseRandomModule>()->TemporaryRandomObjects().empty());
}

// The two calls use two successive numbers of the generator.
TEST(ProgressionCommands, TwoRollsWithoutACommandBetweenThemTakeSuccessiveDraws) {
  CommerceCore core;
  LocalCommandExecutor exec(*core.c.Core, *core.c.Timer, std::nullopt);
  testsupport::OwnedFacade commandsOwner(*core.c.Core, exec);
  Commands& commands = *commandsOwner;
  SharedLogicRandom& random = *core.c.Core->Get<SharedLogicRandom>();
  random.ResetBySeed(41);
  MemberOf<FalseRandomModuleCmd>(commands).GetRandomTemporary("a", 0.5f);
  MemberOf<FalseRandomModuleCmd>(commands).GetRandomTemporary("b", 0.5f);
  SharedLogicRandom same;
  same.ResetBySeed(41);
  same.NextDouble();
  same.NextDouble();
  EXPECT_EQ(random.NextDouble(), same.NextDouble());
}

}  // namespace
}  // namespace cairn::commerce_test
