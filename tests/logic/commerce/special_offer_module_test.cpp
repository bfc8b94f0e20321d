// Special offers: the start by a trigger (conditions and cool-down), the delay and show time in
// whole seconds, the first showing, the sell-out through a shop purchase, the end check, one-time
// offers, the seen marks, and the offer's limit standing for its entry's.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/commerce/shop_defs.h"
#include "logic/commerce/shop_module.h"
#include "logic/commerce/special_offer_module.h"
#include "logic/progression/statistic_module.h"
#include "shop_core.h"

namespace cairn::shop_test {
namespace {

using Names = std::vector<std::string>;
constexpr std::string_view kOffers = "CommonModules.SpecialOfferModule";
constexpr std::string_view kTriggers = "CommonModules.SpecialOfferTriggersModule";

struct OfferCore : ShopCore {
  OfferCore() {
    StartSession();
    Events.Names.clear();
  }
  void Fire() { Run(kTriggers, "ProcessTrigger", std::string("on_enter")); }
};

TEST(SpecialOffers, TheDelayAndShowTimeCountInWholeSeconds) {
  OfferCore core;
  EXPECT_EQ(core.Offers().TimeSinceSpecialOfferActivated("offer"), -1) << "never started";
  core.Fire();
  const int64_t t = core.Now();
  EXPECT_EQ(core.Events.Names, (Names{"OfferStart offer"}));
  EXPECT_TRUE(core.Offers().IsOfferActive("offer"));
  EXPECT_EQ(core.Offers().GetDelayTimerLeft("offer"), 60);
  EXPECT_FALSE(core.Offers().CanShowOffer("offer"));
  EXPECT_EQ(core.Offers().GetFirstNotShowedActiveOffer(SpecialOfferTriggers::EnterToLocation), nullptr);
  core.Pass(60'000);
  EXPECT_TRUE(core.Offers().CanShowOffer("offer"));
  EXPECT_EQ(core.Offers().GetShowTimeLeft("offer"), 3600) << "counted from t + 60 s";
  ASSERT_NE(core.Offers().GetFirstNotShowedActiveOffer(SpecialOfferTriggers::EnterToLocation), nullptr);
  EXPECT_EQ(core.Offers().GetFirstNotShowedActiveOffer(SpecialOfferTriggers::EnterToLocation)->Id, "offer");
  EXPECT_EQ(core.Offers().GetFirstNotShowedActiveOffer(SpecialOfferTriggers::PrebuildUIClosed), nullptr);
  EXPECT_EQ(core.Offers().GetActiveOffersIds(), (std::vector<std::string>{"offer"}));

  core.Pass(1000);
  core.Run(kOffers, "FirstShowOffer", std::string("offer"));
  EXPECT_EQ(core.Offers().GetOffer("offer")->StartTime, t + 62'000);
  EXPECT_EQ(core.Offers().GetShowTimeLeft("offer"), 3600) << "reset by the first showing";
  EXPECT_FALSE(core.Offers().HasAnyActiveNotShowedOffer());

  // 999 ms left reads as 0 s: the next end check stops it.
  core.Pass(3600'000 - 1999);
  core.Run(kOffers, "CheckOffersEnd");
  EXPECT_EQ(core.Offers().GetShowTimeLeft("offer"), 0);
  EXPECT_FALSE(core.Offers().IsOfferActive("offer"));
  EXPECT_EQ(core.Events.Names.back(), "OfferStop offer");
}

TEST(SpecialOffers, ACoolDownKeepsTheTriggerFromRestartingIt) {
  OfferCore core;
  core.Fire();
  core.Run(kOffers, "StopOffer", std::string("offer"));
  core.Events.Names.clear();
  // The show time runs from t + 60 s for an hour, the cool-down 600 s after it.
  core.Pass(60'000 + 3600'000);
  core.Fire();
  EXPECT_TRUE(core.Events.Names.empty()) << "in the cool-down";
  EXPECT_GT(core.Offers().GetCooldownTimeLeft("offer"), 0);
  core.Pass(600'000);
  core.Fire();
  EXPECT_EQ(core.Events.Names, (Names{"OfferStart offer"}));
}

TEST(SpecialOffers, AShopPurchaseOfItsEntrySellsItOut) {
  OfferCore core;
  core.Fire();
  EXPECT_EQ(core.Shop().GetCurrentBuyLimit("offer_pack"), 1) << "the offer's limit stands for the entry's";
  EXPECT_TRUE(core.Shop().IsAvailable("offer_pack")) << "an offer entry needs no active record";
  core.Events.Names.clear();
  const auto bought = core.Run<bool>("CommonModules.ShopModule", "PurchaseForInternal", std::string("offer_pack"));
  EXPECT_TRUE(bought.Result);
  // The offers hear the purchase before this test's recorder does.
  EXPECT_EQ(core.Events.Names, (Names{"OfferPurchase offer", "OfferStop offer", "PurchaseElement offer_pack 1 stonex4 ropex2"}));
  EXPECT_EQ(core.Offers().GetOffer("offer")->BuyCounter, 0);
  EXPECT_EQ(core.Shop().GetCurrentBuyLimit("offer_pack"), 1) << "a stopped offer is back to its full count";
  EXPECT_FALSE(core.Offers().CanBuyOffer("offer"));
}

TEST(SpecialOffers, SeenMarksAndOneTimeOffers) {
  OfferCore core;
  core.Fire();
  core.Pass(60'000);
  EXPECT_TRUE(core.Offers().HasAnyNotSeenOffer());
  EXPECT_TRUE(core.Offers().HasAnyNotSeenOffer(ShopType::Special));
  EXPECT_FALSE(core.Offers().HasAnyNotSeenOffer(ShopType::Equip));
  core.Run(kOffers, "ProcessNonDisposableOffersAsSeen", ShopType::Equip);
  EXPECT_TRUE(core.Events.Names.size() == 1) << "nothing of that tab";
  core.Run(kOffers, "ProcessAllNonDisposableOffersAsSeen");
  EXPECT_EQ(core.Events.Names.back(), "AnyOfferSeen");
  EXPECT_TRUE(core.Offers().IsOfferShowed("offer"));
  EXPECT_FALSE(core.Offers().HasAnyNotSeenOffer());
  // A stopped offer that is not one-time becomes unseen again.
  core.Run(kOffers, "StopOffer", std::string("offer"));
  EXPECT_FALSE(core.Offers().IsOfferShowed("offer"));
}

}  // namespace
}  // namespace cairn::shop_test

namespace cairn::shop_test {
namespace {

// The statistics' offer conditions read the offers themselves: whether one is active, how long
// its show time has run, and whether its cool-down is over.
TEST(SpecialOffers, TheStatisticsConditionsAskTheOffers) {
  struct Check {
    ActionType action;
    CompareType compare;
    const char* itemId;
    int32_t counter;
    bool holds;
  };
  using A = ActionType;
  using C = CompareType;
  auto expect = [](const OfferCore& core, const char* when, const std::vector<Check>& checks) {
    const StatisticModule& statistics = *core.c.Core->Get<StatisticModule>();
    for (const Check& c : checks) {
      EXPECT_EQ(statistics.CheckConditionByType(c.compare, c.itemId, c.counter, c.action), c.holds)
          << when << ": " << static_cast<int>(c.action) << " " << static_cast<int>(c.compare) << " " << c.counter;
    }
  };
  OfferCore core;
  expect(core, "never started",
         {{A::SpecialOfferActive, C::Equal, "offer", 0, false},
          {A::SpecialOfferActive, C::NotEqual, "offer", 0, true},
          {A::TimeSinceSpecialOfferActivated, C::GreaterEqual, "offer", 0, false},
          {A::TimerBetweenShow, C::Equal, "offer", 0, true},
          {A::TimerBetweenShow, C::Equal, "no such offer", 0, true}});
  core.Fire();
  core.Pass(70'000);  // ten seconds or so into the show time, after the minute's delay
  expect(core, "shown",
         {{A::SpecialOfferActive, C::Equal, "offer", 0, true},
          {A::TimeSinceSpecialOfferActivated, C::GreaterEqual, "offer", 5'000, true},
          {A::TimeSinceSpecialOfferActivated, C::GreaterEqual, "offer", 20'000, false},
          {A::TimerBetweenShow, C::Equal, "offer", 0, false}});
  core.Run(kOffers, "StopOffer", std::string("offer"));
  core.Pass(3600'000 + 600'000);
  expect(core, "after the cool-down",
         {{A::SpecialOfferActive, C::Equal, "offer", 0, false}, {A::TimerBetweenShow, C::Equal, "offer", 0, true}});
}

}  // namespace
}  // namespace cairn::shop_test
