// The statistics heard from the shop, premium, special offers, building, item use, the rate-us
// prompt and the traders: each event adds to the counter of its action and id.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "logic/building/building_state.h"
#include "logic/commerce/premium_module.h"
#include "logic/commerce/premium_status.h"
#include "logic/commerce/resources_trader_module.h"
#include "logic/commerce/reward_for_online_module.h"
#include "logic/commerce/shop_module.h"
#include "logic/commerce/special_offer_module.h"
#include "logic/items/items_using_module.h"
#include "logic/progression/rate_us_module.h"
#include "logic/progression/statistic_module.h"
#include "quests_core.h"

namespace cairn::quests_test {
namespace {

// Pushes one game event into a fresh core and reads the statistic counter it should have changed.
// Each case holds a function that pushes the event, the action and id of the counter, and the
// expected count. The statistics module is never called to add anything; it has to hear the event
// through the core's event manager, which is why the cases need no commands.
struct CountedCase {
  std::string Name;
  std::function<void(EventManager&)> Push;
  ActionType Action;
  // The counter's key as text, even when the event carries a number: a rating of 5 is counted
  // under "5", a refusal under "0".
  std::string Id;
  // Zero states that the event must not be counted there, as for the stop of an offer that is not
  // disposable.
  int32_t Count;
};

// Shared by two cases because one deal feeds two counters: "coins" grows by the amount, 50, and
// "deals" by 1.
ResourcesTraderDealSuccessEvent CoinsDeal() {
  ResourcesTraderDealSuccessEvent deal;
  deal.ResourcesTraderID = "trader";
  deal.RewardResourceID = "coins";
  deal.RewardResourceCount = 50;
  return deal;
}

TEST(StatisticsCountedEvents, EachEventAddsToItsActionAndId) {
  // The build events carry a number besides the id, but the count is kept under the id, such as
  // "wall" or "wall_2".
  const std::vector<CountedCase> cases = {
      {"shop purchase",
       [](EventManager& e) {
         PurchaseElementEvent purchase;
         purchase.Resource.Id = "crate";
         e.PushEvent(purchase);
       },
       ActionType::ItemBought, "crate", 1},
      {"premium purchase",
       [](EventManager& e) {
         PremiumPurchaseEvent purchase;
         purchase.PremiumResource.Id = "premium_coins";
         e.PushEvent(purchase);
       },
       ActionType::ItemBought, "premium_coins", 1},
      {"premium activation", [](EventManager& e) { e.PushEvent(PremiumActivateEvent{"month", true}); },
       ActionType::PremiumActivation, "month", 1},
      {"offer start", [](EventManager& e) { e.PushEvent(SpecialOfferStartEvent{"offer"}); },
       ActionType::SpecialOfferActivatedCount, "offer", 1},
      {"offer purchase", [](EventManager& e) { e.PushEvent(SpecialOfferPurchaseEvent{"offer"}); },
       ActionType::SpecialOfferBought, "offer", 1},
      {"the stop of an offer that is no disposable one", [](EventManager& e) { e.PushEvent(SpecialOfferStopEvent{"offer"}); },
       ActionType::DisposableOfferDiscard, "offer", 0},
      {"box interaction", [](EventManager& e) { e.PushEvent(OnBoxContainerInteractionEvent{"chest"}); },
       ActionType::Interact, "chest", 1},
      {"build", [](EventManager& e) { e.PushEvent(ApplyBuildEvent{4, "wall"}); }, ActionType::Build, "wall", 1},
      {"upgrade", [](EventManager& e) { e.PushEvent(UpgradeBuildEvent{4, "wall_2"}); }, ActionType::UpgradeBuildTo,
       "wall_2", 1},
      {"redirected use", [](EventManager& e) { e.PushEvent(RedirectItemUseEvent{"map"}); }, ActionType::Use, "map", 1},
      {"rating", [](EventManager& e) { e.PushEvent(RateUsEvent{"rate", 5}); }, ActionType::RateUs, "5", 1},
      {"refusal", [](EventManager& e) { e.PushEvent(RateUsEvent{"refuse", 0}); }, ActionType::RateUs, "0", 1},
      {"a trader's deal: its good", [](EventManager& e) { e.PushEvent(CoinsDeal()); }, ActionType::ResourcesTraderDeal,
       "coins", 50},
      {"a trader's deal: one deal more", [](EventManager& e) { e.PushEvent(CoinsDeal()); },
       ActionType::ResourcesTraderDeal, "deals", 1},
      {"a reward for online time", [](EventManager& e) { e.PushEvent(TakeRewardForOnlineEvent{}); },
       ActionType::TakeAnyItemWithSource, "reward_for_online", 1},
  };
  for (const CountedCase& test : cases) {
    SCOPED_TRACE(test.Name);
    // A new core per case starts the counters afresh. With a shared one, the second coins deal
    // would leave 2 under "deals" instead of 1.
    QuestsCore core;
    test.Push(core.c.Events());
    // Read straight after the push with no update in between, so the counting must be finished by
    // the time PushEvent returns.
    EXPECT_EQ(core.Stats().GetStatisticCount(test.Action, test.Id), test.Count);
  }
}

}  // namespace
}  // namespace cairn::quests_test
