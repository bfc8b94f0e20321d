// The revival trader: registering a death, the coin price, buying everything back, advert
// returns, the resets and the state through both save forms.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/logic_events.h"
#include "logic/commerce/revival_trader_module.h"
#include "logic/survival/heard_events.h"
#include "serialization/json/json_save_file_utility.h"
#include "trader_core.h"

namespace cairn::commerce_test {
namespace {

// Deaths are pushed as events into a logic core, and the revival trader's response is read from
// its getters, its state, the mail storage and the recorded death calls. Items have to be carried
// before the death, because the offer is taken from the storages at that moment. Buying back and
// adverts run as commands by name and turn offer entries into mails. Helpers write module states
// directly to set balances and counters.
constexpr std::string_view kTrader = "CommonModules.RevivalTraderModule";

// The subscription is bound to this object's address, so it must not move. The tests declare it
// after the core, so it is destroyed before the event manager it listens to.
struct Interactions {
  explicit Interactions(EventManager& events) { events.SubscribeTo(BindEventHandler<&Interactions::On>(this)); }
  const Lifetime& GetLifetime() const { return lifetime_; }
  void On(const OnProcessRevivalTraderInteraction&) { ++Count; }
  int Count = 0;
  Lifetime lifetime_;
};

RevivalTraderModule& Trader(const TraderCore& core) { return *core.c.Get<RevivalTraderModule>(); }
// A new game starts with coins; the tests set the balance they need.
void SetCoins(const TraderCore& core, int64_t coins) {
  // The cast is unchecked and relies on the money module keeping a MoneyModuleState. Writing the
  // field runs no money command.
  static_cast<MoneyModuleState&>(core.c.Get<MoneyModule>()->ModuleState()).AmountOfMoney = coins;
}
RevivalTraderModuleState& StateOf(const TraderCore& core) {
  return static_cast<RevivalTraderModuleState&>(Trader(core).ModuleState());
}

void Carry(TraderCore& core, const std::string& item, int count) { core.c.Storages().Add(0, item, count, 0, 1.0f); }

// The tests read the offer straight after this call, so they rely on the event being handled
// before PushEvent returns.
void Die(TraderCore& core, const std::string& location) {
  core.c.Events().PushEvent(OnDeathRegistrationEvent{"HUNGER", location});
}

std::vector<std::string> Offer(const TraderCore& core) {
  std::vector<std::string> items;
  for (const auto& [id, count] : Trader(core).GetItems()) items.push_back(id + " " + std::to_string(count));
  return items;
}

TEST(RevivalTrader, ADeathAwayFromHomeOffersTheInventoryThenTheEquipment) {
  TraderCore core;
  EXPECT_TRUE(Trader(core).NeedShowFirstDialogue()) << "a new game shows the first dialogue";
  EXPECT_EQ(Trader(core).GetDurabilityList(), nullptr) << "a new game has no durability list";
  Carry(core, "stone", 3);
  Carry(core, "rope", 2);
  Carry(core, "sword", 1);
  IStorage& equipment = *core.c.Storages().GetById(StoragesModule::EquipmentId);
  equipment.SetAt(0, "helm", 1, 0, 25);  // half of its durability of 50
  // Index 1 stays empty and adds no entry to the offer, so a position in the offer is not an
  // equipment slot.
  equipment.SetAt(2, "bag6", 1, 0, 0);
  Die(core, "wreck_isle");
  EXPECT_EQ(Offer(core), (std::vector<std::string>{"stone 3", "rope 2", "sword 1", "helm 1", "bag6 1"}));
  EXPECT_EQ(StateOf(core).DeathPlace, LocationItemHashName("wreck_isle"));
  ASSERT_NE(Trader(core).GetDurabilityList(), nullptr);
  // Entries run parallel to the offer: the undamaged sword gives 1 - 1 = 0, the helm gives 1 -
  // 25/50 = 0.5, and stone, rope and bag6 take the fixed 1.
  EXPECT_EQ(*Trader(core).GetDurabilityList(), (List<float>{1.0f, 1.0f, 0.0f, 0.5f, 1.0f}))
      << "1 minus the durability; an item without durability stores 1";
  EXPECT_EQ(core.c.Storages().Count(0, "stone"), 3) << "the stacks themselves stay";
}

TEST(RevivalTrader, ADeathThatRegistersNothingStillClearsTheOldOffer) {
  struct Case {
    const char* purpose;
    const char* location;
    bool carry;
  };
  const Case cases[] = {
      {"a location without definition", "nowhere", true},
      {"the home location", "home_location", true},
      {"nothing carried", "wreck_isle", false},
  };
  for (const Case& c : cases) {
    TraderCore core;
    Carry(core, "stone", 3);
    Die(core, "wreck_isle");
    // Planted by hand, so that the 0 expected below shows a reset and not a counter that never
    // moved.
    StateOf(core).AdsUsesCount = 1;
    // Only the last case empties the slot. The first two still hold the stones, so there the
    // location alone keeps the death from registering.
    if (!c.carry) core.c.Storages().RemoveAt(0, 0, true);
    Die(core, c.location);
    EXPECT_FALSE(Trader(core).CanTakeAnyItem()) << c.purpose;
    EXPECT_EQ(StateOf(core).DeathPlace.Value, 0) << c.purpose;
    EXPECT_EQ(StateOf(core).AdsUsesCount, 0) << c.purpose;
  }
}

TEST(RevivalTrader, ThePriceFollowsTheRoundTripTheGearScoreTheResetTheItemsAndTheBags) {
  struct Case {
    const char* purpose;
    const char* location;
    std::vector<std::string> items;
    // Stone and rope give S = 2/4 = 0.5, so 2 * 3 * 1.5 * 0.5 * 10 = 45. With bag6 in place of the
    // rope, B = 6/12 = 0.5 and (4.5 + 0.5) * 10 = 50. For reef_isle the sum is 0 and the lower
    // bound lifts the price to 10.
    uint32_t price;
  };
  // wreck_isle: E = 20 / 10 = 2, G = 30 / 10 = 3, D = 1.5; S = items / 4; B = bag slots / 12;
  // price = ceil((E G D S + B) 10) within [10, 1000].
  const Case cases[] = {
      {"two items", "wreck_isle", {"stone", "rope"}, 45},
      {"a bag adds its slots", "wreck_isle", {"stone", "bag6"}, 50},
      {"no travel, no gear score: the minimum", "reef_isle", {"stone", "rope"}, 10},
  };
  for (const Case& c : cases) {
    TraderCore core;
    // Without an offer the price is 0, below the minimum of 10, so the bounds apply only when
    // there is something to buy back.
    EXPECT_EQ(Trader(core).GetCoinsUsePrice(), 0u) << "no offer";
    for (const std::string& item : c.items) Carry(core, item, 1);
    Die(core, c.location);
    EXPECT_EQ(Trader(core).GetCoinsUsePrice(), c.price) << c.purpose;
  }
}

TEST(RevivalTrader, TheFirstBuyBackIsFreeAndLaterOnesCostCoins) {
  TraderCore core;
  Interactions heard(core.c.Events());
  Carry(core, "stone", 3);
  Carry(core, "sword", 1);
  core.c.Storages().GetById(0)->GetAt(1).SetDurability(25);
  Die(core, "wreck_isle");
  // ResultCode says whether the command ran, Result whether anything was bought back. Too few
  // coins give Success with a false Result.
  auto use = [&] { return core.c.Run<bool>(kTrader, "ProcessUse"); };
  EXPECT_TRUE(use().Result);
  EXPECT_EQ(StateOf(core).FreeUsesCount, 1);
  EXPECT_EQ(Mails(core), (std::vector<std::string>{"stone 3", "sword 1"}));
  EXPECT_FLOAT_EQ(core.c.Get<MailStorageModule>()->GetAllItems()[1].NormalizedDurabilityReduce, 0.75f)
      << "a sword at a quarter of its durability comes back at a quarter";
  EXPECT_EQ(core.Death().Calls, std::vector<std::string>{"UnregisterCorpse"});
  EXPECT_EQ(heard.Count, 1);
  EXPECT_FALSE(Trader(core).CanTakeAnyItem());

  Die(core, "wreck_isle");  // the inventory still holds both stacks
  const uint32_t price = Trader(core).GetCoinsUsePrice();
  // S counts entries, not units: stone 3 and sword 1 are two entries, so 2/4 gives 45 again, where
  // four units would give 90.
  EXPECT_EQ(price, 45u);
  core.c.Run(kTrader, "ProcessShowFirstDialogue");
  // One coin short, 44 against 45. Once AddMoney brings the missing coin the same call succeeds
  // and leaves 0, so a balance equal to the price is enough.
  SetCoins(core, price - 1);
  const auto refused = use();
  EXPECT_EQ(refused.ResultCode, CommandResultCode::Success);
  EXPECT_FALSE(refused.Result);
  EXPECT_TRUE(Trader(core).CanTakeAnyItem()) << "the offer stays";
  EXPECT_EQ(core.c.Get<MoneyModule>()->GetMoneyAmount(), price - 1);
  core.c.Run("CommonModules.MoneyModule", "AddMoney", 1u);
  EXPECT_TRUE(use().Result);
  EXPECT_EQ(core.c.Get<MoneyModule>()->GetMoneyAmount(), 0);
  EXPECT_EQ(Mails(core).size(), 4u);
  EXPECT_FALSE(Trader(core).NeedShowFirstDialogue());
}

TEST(RevivalTrader, ABuyBackWithoutAnOfferPaysNothing) {
  TraderCore core;
  SetCoins(core, 500);
  StateOf(core).FreeUsesCount = 1;  // coins would be charged
  const auto result = core.c.Run<bool>(kTrader, "ProcessUse");
  EXPECT_EQ(result.ResultCode, CommandResultCode::Success);
  EXPECT_FALSE(result.Result);
  EXPECT_EQ(core.c.Get<MoneyModule>()->GetMoneyAmount(), 500);
  EXPECT_EQ(StateOf(core).FreeUsesCount, 1);
  EXPECT_TRUE(core.Death().Calls.empty());
  EXPECT_TRUE(Mails(core).empty());
}

TEST(RevivalTrader, AdvertsReturnOneItemEachWhileAdvertUsesAndItemsAreLeft) {
  TraderCore core;
  Interactions heard(core.c.Events());
  // No offer: the advert changes nothing (and draws from no empty list).
  core.c.Run(kTrader, "ProcessAdsUse");
  EXPECT_EQ(StateOf(core).AdsUsesCount, 0);
  Carry(core, "stone", 3);
  Carry(core, "rope", 2);
  Carry(core, "shell", 1);
  Die(core, "wreck_isle");
  // The third call still finds one item on offer, so the limit of two stops it and not an empty
  // list.
  for (int use = 1; use <= 3; ++use) core.c.Run(kTrader, "ProcessAdsUse");
  EXPECT_EQ(StateOf(core).AdsUsesCount, 2) << "two advert uses per death";
  // Items, durabilities and properties are parallel lists, so a return has to shrink all three
  // together or the entries no longer line up.
  EXPECT_EQ(Offer(core).size(), 1u);
  EXPECT_EQ(Trader(core).GetDurabilityList()->size(), 1u);
  EXPECT_EQ(StateOf(core).Properties->size(), 1u);
  EXPECT_EQ(Mails(core).size(), 2u);
  ASSERT_EQ(core.Death().Calls.size(), 2u);
  EXPECT_EQ(heard.Count, 2);
  Die(core, "wreck_isle");
  EXPECT_EQ(StateOf(core).AdsUsesCount, 0) << "a new death restarts the advert count";
  EXPECT_TRUE(Trader(core).CanAdsUse());
}

TEST(RevivalTrader, SettingOutFromHomeClearsTheOffer) {
  TraderCore core;
  Carry(core, "stone", 3);
  Die(core, "wreck_isle");
  const auto& defs = *core.c.Core->Get<IDefinitions>();
  core.c.Events().PushEvent(LocationsGeneratorModule::OnLeaveLocationEvent{defs.Get<Location>("reef_isle")});
  EXPECT_TRUE(Trader(core).CanTakeAnyItem()) << "leaving another island keeps it";
  core.c.Events().PushEvent(LocationsGeneratorModule::OnLeaveLocationEvent{defs.Get<Location>("home_location")});
  EXPECT_FALSE(Trader(core).CanTakeAnyItem());
}

TEST(RevivalTraderSave, TheOfferComesBackFromBothSaveFormsInItsOrder) {
  TraderCore first;
  Carry(first, "stone", 3);
  Carry(first, "sword", 1);
  Die(first, "wreck_isle");
  TraderCore fromBinary(first.c.Serializer->Deserialize<ModuleStateList>(first.c.Core->SerializedState()));
  TraderCore fromJson(json::JsonSaveFileUtility::ReadModuleStates(
      json::JsonSaveFileUtility::WriteModuleStates(first.c.Core->ModulesStates())));
  for (const TraderCore* loaded : {&fromBinary, &fromJson}) {
    EXPECT_EQ(Offer(*loaded), (std::vector<std::string>{"stone 3", "sword 1"}));
    // The list is 1 for the stone and 0 for the undamaged sword, so entries swapped on loading
    // would show.
    EXPECT_EQ(*Trader(*loaded).GetDurabilityList(), *Trader(first).GetDurabilityList());
    EXPECT_EQ(StateOf(*loaded).Properties->size(), 2u);
  }
}


}  // namespace
}  // namespace cairn::commerce_test
