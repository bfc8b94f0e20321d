// The facade members of the commerce modules on the double executor: every command runs on
// both cores, which agree after each one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "double_game.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/items_trade_module_cmd.h"
#include "logic/commands/members/money_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"

namespace cairn::commerce_test {
namespace {

// A refused spend is no failure: the command is recorded and both cores agree.
TEST(MoneyCommands, BothCommandsRunOnBothCoresAndARefusedSpendIsRecorded) {
  CommerceCore core;
  DoubleGame game(core);
  auto& money = MemberOf<MoneyModuleCmd>(game.Facade);
  money.AddMoney(50u);
  EXPECT_TRUE(money.SpendMoney(120u));
  EXPECT_FALSE(money.SpendMoney(81u));
  EXPECT_EQ(money->GetMoneyAmount(), 80);
  for (SharedLogicCore* c : {&game.Exec.FirstCore(), &game.Exec.SecondCore()}) {
    EXPECT_EQ(c->Get<MoneyModule>()->GetMoneyAmount(), 80);
    EXPECT_EQ(c->Get<CommandsHistoryModule>()->Data().LastCommandId, 3) << "the refused spend is a command too";
  }
  EXPECT_TRUE(game.Failures.empty()) << game.Failures.front();
  EXPECT_TRUE(game.CoresAgree());
}

TEST(ItemsTradeCommands, EveryCommandGivesTheSameStateOnBothCores) {
  CommerceCore core;
  DoubleGame game(core);
  auto& trades = MemberOf<ItemsTradeModuleCmd>(game.Facade);
  auto& storages = MemberOf<StoragesModuleCmd>(game.Facade);
  const int32_t box = storages.RegisterStorage(3);
  storages.Add(box, "stone", 5, 0, 1.0f);
  storages.Add(box, "fiber", 10, 0, 1.0f);
  const int32_t random = trades.RegisterTrade("random");
  const int32_t two = trades.RegisterTrade("two");
  trades.AddItemsFromStorage(random, box, 0);
  trades.AddItemsFromStorage(random, box, 1);
  EXPECT_TRUE(trades.CompleteTrade(random)) << "the box held enough of both";
  trades.AddItemsFromStorage(two, box, 0);
  EXPECT_FALSE(trades.CompleteTrade(two));
  trades.UnRegisterTrade(two);
  EXPECT_TRUE(game.Failures.empty()) << game.Failures.front();
  EXPECT_FALSE(trades->Exist(two));
  EXPECT_TRUE(game.CoresAgree());
}

}  // namespace
}  // namespace cairn::commerce_test
