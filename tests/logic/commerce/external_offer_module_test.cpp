// Remotely configured offers: the pending and claimed lists through the module's commands, the
// shop purchase that marks an offer, the state's bytes and a loaded state without lists.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "logic/commerce/external_offer_module.h"
#include "serialization/json/json_save_file_utility.h"
#include "shop_core.h"
#include "tests/core/formats/format_test_util.h"

namespace cairn::shop_test {
namespace {

using formats_test::FromHexAs;
using formats_test::HexOf;

constexpr std::string_view kOffers = "CommonModules.ExternalOfferModule";
using Ids = std::vector<std::string>;

// The offers marked purchased, in push order.
struct PurchasedOffers {
  explicit PurchasedOffers(EventManager& events) { events.SubscribeTo(BindEventHandler<&PurchasedOffers::On>(this)); }
  void On(const ExternalOfferPurchasedEvent& e) { Ids.push_back(e.OfferId); }
  const Lifetime& GetLifetime() const { return lifetime; }
  std::vector<std::string> Ids;
  Lifetime lifetime;
};

ExternalOfferModule& OffersOf(const ShopCore& core) { return *core.c.Core->Get<ExternalOfferModule>(); }
ExternalOfferModuleState& StateOf(const ShopCore& core) {
  return static_cast<ExternalOfferModuleState&>(OffersOf(core).ModuleState());
}

TEST(ExternalOffers, MarkingAndClaimingMoveAnIdFromPendingToClaimed) {
  struct Step {
    const char* method;  // "MarkPurchased" or "ClaimOffer"
    const char* offerId;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    Ids pending, claimed, pushed;
  };
  const Case cases[] = {
      {"marked twice", {{"MarkPurchased", "a"}, {"MarkPurchased", "a"}}, {"a"}, {}, {"a"}},
      {"marked then claimed", {{"MarkPurchased", "a"}, {"MarkPurchased", "b"}, {"ClaimOffer", "a"}}, {"b"}, {"a"}, {"a", "b"}},
      {"claimed without a purchase", {{"ClaimOffer", "a"}}, {}, {"a"}, {}},
      {"claimed twice", {{"MarkPurchased", "a"}, {"ClaimOffer", "a"}, {"ClaimOffer", "a"}}, {}, {"a"}, {"a"}},
      // An offer claimed again for free or for coins is marked again; it stays claimed.
      {"marked again after the claim", {{"ClaimOffer", "a"}, {"MarkPurchased", "a"}}, {"a"}, {"a"}, {"a"}},
      {"claims in their own order", {{"ClaimOffer", "b"}, {"MarkPurchased", "a"}, {"ClaimOffer", "a"}}, {}, {"b", "a"}, {"a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShopCore core;
    PurchasedOffers pushed(core.c.Events());
    for (const Step& step : c.steps) {
      ASSERT_EQ(core.Run(kOffers, step.method, std::string(step.offerId)).ResultCode, CommandResultCode::Success);
    }
    EXPECT_EQ(OffersOf(core).GetPendingOfferIds(), c.pending);
    EXPECT_EQ(*StateOf(core).ClaimedOfferIds, c.claimed);
    EXPECT_EQ(pushed.Ids, c.pushed);
    for (const std::string& id : c.pending) EXPECT_TRUE(OffersOf(core).IsOfferPending(id)) << id;
    for (const std::string& id : c.claimed) EXPECT_TRUE(OffersOf(core).IsOfferClaimed(id)) << id;
  }
}

// The shop's purchase of an entry mapped to an offer marks the offer inside the purchase, unless
// the offer is pending or claimed already; the map is the last registration of each entry.
TEST(ExternalOffers, AShopPurchaseMarksTheOfferItsEntryPaysFor) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> registered;  // offer, entry
    bool cleared;
    Ids claimedBefore;
    Ids pending, pushed;
  };
  const Case cases[] = {
      {"mapped", {{"starter", "crate"}}, false, {}, {"starter"}, {"starter"}},
      {"another entry", {{"starter", "free_box"}}, false, {}, {}, {}},
      {"remapped", {{"starter", "crate"}, {"bigger", "crate"}}, false, {}, {"bigger"}, {"bigger"}},
      {"already claimed", {{"starter", "crate"}}, false, {"starter"}, {}, {}},
      {"cleared", {{"starter", "crate"}}, true, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShopCore core;
    core.StartSession();
    for (const auto& [offer, entry] : c.registered) core.Run(kOffers, "RegisterOfferShopResource", offer, entry);
    if (c.cleared) core.Run(kOffers, "ClearOfferShopResources");
    for (const std::string& id : c.claimedBefore) core.Run(kOffers, "ClaimOffer", id);
    PurchasedOffers pushed(core.c.Events());
    const auto bought = core.Run<bool>("CommonModules.ShopModule", "PurchaseForInternal", std::string("crate"));
    ASSERT_EQ(bought.ResultCode, CommandResultCode::Success);
    ASSERT_TRUE(bought.Result);
    EXPECT_EQ(OffersOf(core).GetPendingOfferIds(), c.pending);
    EXPECT_EQ(pushed.Ids, c.pushed);
  }

  // A pending offer is not marked a second time by another purchase.
  ShopCore core;
  core.StartSession();
  core.Run(kOffers, "RegisterOfferShopResource", std::string("starter"), std::string("crate"));
  core.Run<bool>("CommonModules.ShopModule", "PurchaseForInternal", std::string("crate"));
  PurchasedOffers pushed(core.c.Events());
  core.Run<bool>("CommonModules.ShopModule", "PurchaseForInternal", std::string("crate"));
  EXPECT_EQ(OffersOf(core).GetPendingOfferIds(), Ids{"starter"});
  EXPECT_TRUE(pushed.Ids.empty());
}

TEST(ExternalOfferRecords, BothListsInOrderAndAbsentOnesReadBackAbsent) {
  ExternalOfferModuleState state;
  EXPECT_EQ(HexOf(state), "92 c0 c0");
  state.ClaimedOfferIds = Ids{"a"};
  state.PendingOfferIds = Ids{"bc", "d"};
  EXPECT_EQ(HexOf(state), "92 91 a1 61 92 a2 62 63 a1 64");
  const auto back = FromHexAs<ExternalOfferModuleState>("92 91 a1 61 92 a2 62 63 a1 64");
  EXPECT_EQ(back.ClaimedOfferIds, state.ClaimedOfferIds);
  EXPECT_EQ(back.PendingOfferIds, state.PendingOfferIds);
  const auto empty = FromHexAs<ExternalOfferModuleState>("90");
  EXPECT_FALSE(empty.ClaimedOfferIds.has_value());
  EXPECT_FALSE(empty.PendingOfferIds.has_value());
}

// A new game holds empty lists; a loaded state without lists works as one with empty lists and
// is saved with them.
TEST(ExternalOfferRecords, ANewGameAndALoadedStateWithoutListsHoldEmptyLists) {
  ShopCore fresh;
  EXPECT_EQ(HexOf(StateOf(fresh)), "92 90 90");

  ModuleStateList save = fresh.c.Serializer->Deserialize<ModuleStateList>(fresh.c.Core->SerializedState());
  for (ModuleStatePtr& state : save) {
    if (dynamic_cast<ExternalOfferModuleState*>(state.get()) != nullptr) {
      state = std::make_shared<ExternalOfferModuleState>(FromHexAs<ExternalOfferModuleState>("90"));
    }
  }
  ShopCore loaded(save);
  EXPECT_EQ(HexOf(StateOf(loaded)), "92 90 90");
  EXPECT_FALSE(OffersOf(loaded).IsOfferPending("a"));
  loaded.Run(kOffers, "MarkPurchased", std::string("a"));
  EXPECT_EQ(OffersOf(loaded).GetPendingOfferIds(), Ids{"a"});
}

TEST(ExternalOfferSave, BothListsComeBackFromBothSaveForms) {
  ShopCore first;
  first.Run(kOffers, "MarkPurchased", std::string("a"));
  first.Run(kOffers, "MarkPurchased", std::string("b"));
  first.Run(kOffers, "ClaimOffer", std::string("a"));
  ShopCore fromBinary(first.c.Serializer->Deserialize<ModuleStateList>(first.c.Core->SerializedState()));
  ShopCore fromJson(json::JsonSaveFileUtility::ReadModuleStates(
      json::JsonSaveFileUtility::WriteModuleStates(first.c.Core->ModulesStates())));
  for (const ShopCore* loaded : {&fromBinary, &fromJson}) {
    EXPECT_EQ(OffersOf(*loaded).GetPendingOfferIds(), Ids{"b"});
    EXPECT_TRUE(OffersOf(*loaded).IsOfferClaimed("a"));
    EXPECT_EQ(HexOf(StateOf(*loaded)), HexOf(StateOf(first)));
  }
}

}  // namespace
}  // namespace cairn::shop_test
