// The facade members of the traders, the rewards for online time and the first-purchase gift on
// the double executor: every command runs on both cores, which agree after each one.

#include <gtest/gtest.h>

#include <string>

#include "double_game.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/first_purchase_reward_module_cmd.h"
#include "logic/commands/members/resources_trader_module_cmd.h"
#include "logic/commands/members/revival_trader_module_cmd.h"
#include "logic/commands/members/reward_for_online_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/commerce/purchase_module.h"
#include "logic/commerce/trader_core.h"  // the traders' tests' core, in tests/
#include "logic/survival/heard_events.h"

namespace cairn::commerce_test {
namespace {

// Checks the traders, the online rewards and the first-purchase gift, each in a test with its own
// pair of cores. Facade commands reach both cores by themselves, but events and the session start
// are given to each core by hand, because one left out would make the states differ. Each test
// reads a few results on the way and ends by checking the recorded failures and the agreement of
// the cores.
const WithIdItemHashName kFisher("fisher");

TEST(RevivalTraderCommands, EveryCommandGivesTheSameStateOnBothCores) {
  TraderCore core;
  DoubleGame game(core.c);
  auto& trader = MemberOf<RevivalTraderModuleCmd>(game.Facade);
  // The items are stored before the death event is pushed, so that there is something to buy back
  // after it.
  MemberOf<StoragesModuleCmd>(game.Facade).Add(0, "stone", 3, 0, 1.0f);
  MemberOf<StoragesModuleCmd>(game.Facade).Add(0, "rope", 2, 0, 1.0f);
  // The death module is not built yet: its event reaches both cores alike.
  for (SharedLogicCore* c : {&game.Exec.FirstCore(), &game.Exec.SecondCore()})
    c->Get<EventManager>()->PushEvent(OnDeathRegistrationEvent{"HUNGER", "wreck_isle"});
  trader.ProcessShowFirstDialogue();
  trader.ProcessAdsUse();
  EXPECT_TRUE(trader.ProcessUse());
  // The first use took everything, so the second is refused. This is a normal answer and must not
  // show up among the failures.
  EXPECT_FALSE(trader.ProcessUse()) << "nothing left to buy back";
  EXPECT_FALSE(trader->CanTakeAnyItem());
  EXPECT_TRUE(game.Failures.empty()) << game.Failures.front();
  EXPECT_TRUE(game.CoresAgree());
}

TEST(RewardForOnlineCommands, BothCommandsGiveTheSameStateOnBothCores) {
  TraderCore core;
  DoubleGame game(core.c);
  for (SharedLogicCore* c : {&game.Exec.FirstCore(), &game.Exec.SecondCore()})
    c->Get<RewardForOnlineModule>()->HandleSessionStart();
  auto& online = MemberOf<RewardForOnlineModuleCmd>(game.Facade);
  // A time of 61 is enough for online_a but not for online_b, so the two reads below cover both
  // sides of the limit.
  online.SaveOnlineTime(61.0f);
  online.TryTakeRewards(61.0f);
  EXPECT_TRUE(online->IsRewardTaken("online_a"));
  EXPECT_FALSE(online->IsRewardTaken("online_b"));
  EXPECT_TRUE(game.Failures.empty()) << game.Failures.front();
  EXPECT_TRUE(game.CoresAgree());
}

TEST(ResourcesTraderCommands, EveryCommandGivesTheSameStateOnBothCores) {
  TraderCore core;
  DoubleGame game(core.c);
  auto& traders = MemberOf<ResourcesTraderModuleCmd>(game.Facade);
  auto& storages = MemberOf<StoragesModuleCmd>(game.Facade);
  // Comes first, because the purchase at the end needs the goods of this trader.
  traders.TryRefreshTrader("fisher");
  storages.Add(0, "stone", 5, 0, 1.0f);
  storages.Add(0, "fiber", 8, 0, 1.0f);
  // The two stacks just stored, stone at 0 and fiber at 1, go to the trader's places 0 and 1. The
  // stone is then moved on to place 2 and separated there.
  traders.SwapFromStorage(0, 0, kFisher, 0);
  traders.SwapFromStorage(0, 1, kFisher, 1);
  traders.Swap(kFisher, 0, 2);
  traders.Separate("fisher", 2);
  // This call and the next name the same two places, storage 5 and trader 1, so what goes out
  // comes back before the purchase.
  traders.MoveToStorage(0, 5, kFisher, 1);
  traders.SwapFromStorage(0, 5, kFisher, 1);
  // The id of the goods is read from the state and not written out here, so the test does not
  // depend on which goods the trader offers first.
  const auto& goods = traders->GetGoods(traders->GetTraderTypeState("fisher").TraderId);
  EXPECT_TRUE(traders.ProcessPurchase("fisher", goods.front()->Id, 0, 0));
  traders.SetTutorialComplete();
  EXPECT_TRUE(traders->IsTutorialComplete());
  EXPECT_TRUE(game.Failures.empty()) << game.Failures.front();
  EXPECT_TRUE(game.CoresAgree());
}

TEST(FirstPurchaseGiftCommands, BothCommandsGiveTheSameStateOnBothCores) {
  TraderCore core;
  DoubleGame game(core.c);
  auto& gift = MemberOf<FirstPurchaseRewardModuleCmd>(game.Facade);
  // The gift is first shown, then a purchase is reported to both cores, and only then is the
  // reward claimed.
  gift.ProcessShowOnStart();
  for (SharedLogicCore* c : {&game.Exec.FirstCore(), &game.Exec.SecondCore()})
    c->Get<EventManager>()->PushEvent(PurchaseEvent{"pack_1"});
  gift.ClaimReward();
  // The claim's own result is not looked at, so the module is asked whether it took effect.
  EXPECT_TRUE(gift->RewardClaimed());
  EXPECT_TRUE(game.Failures.empty()) << game.Failures.front();
  EXPECT_TRUE(game.CoresAgree());
}

}  // namespace
}  // namespace cairn::commerce_test
