// Resources traders: the records and their load check, choosing traders and goods, the renewal
// grid and premium, payment and purchases, reputation, the records' bytes and the save.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/defs/definition_catalogue.h"
#include "core/events/logic_events.h"
#include "logic/commerce/premium_status.h"
#include "logic/commerce/resources_trader_module.h"
#include "logic/game_library.h"
#include "logic/locations/locations_generator_module.h"
#include "serialization/json/json_save_file_utility.h"
#include "tests/core/formats/format_test_util.h"
#include "trader_core.h"

namespace cairn::commerce_test {
namespace {

using Result = ResourcesTraderModule::PurchaseResult;
constexpr std::string_view kTraders = "CommonModules.ResourcesTraderModule";
constexpr int64_t kDay = 86'400'000;
const WithIdItemHashName kFisher("fisher");

ResourcesTraderModule& Traders(const TraderCore& core) { return *core.c.Get<ResourcesTraderModule>(); }
// Returns a reference into the module's own state, writable even through a const core. Tests use
// it both to read results and to set up prices, points and inventory slots directly.
ResourcesTraderTypeState& Fisher(const TraderCore& core) {
  return static_cast<ResourcesTraderModuleState&>(Traders(core).ModuleState()).TraderTypeStates.At(kFisher);
}
// The state keeps the trader's id as a hash, so the text is looked up through the definitions. A
// hash that they do not know gives an empty string.
std::string TraderName(const TraderCore& core) {
  std::optional<std::string_view> id;
  core.c.Core->Get<IDefinitions>()->TryGetStringFromHash(Fisher(core).TraderId.Value, id);
  return std::string(id.value_or(""));
}

// The next command runs at that logic time (the clock stays ahead of the commands, as it does
// in the core's own tests).
void NextCommandAt(TraderCore& core, int64_t time) {
  // The command's time comes out 1,000 ms after the value stored here, so that much is taken off
  // first. Landing exactly on the moment matters: callers pass NextGoodsGenerateTime itself, and a
  // renewal is due from that very millisecond.
  core.c.time = time - 1000;
  core.c.Timer->Now = time + 500'000;
}

// The first generation, made by the refresh command (a type never generated is due).
void Generate(TraderCore& core) {
  EXPECT_EQ(core.c.Run(kTraders, "TryRefreshTrader", std::string("fisher")).ResultCode, CommandResultCode::Success);
}

// Makes fisher_a the current trader (the first generation may draw either).
void WithFisherA(TraderCore& core) {
  Generate(core);
  if (TraderName(core) != "fisher_a") {
    // A renewal never keeps the current trader, and just two traders fit here, so one more
    // generation is enough to reach fisher_a. It has to run at the renewal time, because a refresh
    // that is not due changes nothing.
    NextCommandAt(core, Fisher(core).NextGoodsGenerateTime.Value);
    Generate(core);
  }
  ASSERT_EQ(TraderName(core), "fisher_a");
}

// Puts units of an item into the trader inventory through the player inventory.
void Offer(TraderCore& core, const std::string& item, int count, int traderSlot) {
  core.c.Storages().Add(0, item, count, 0, 1.0f);
  int slot = 0;
  // Add does not tell the test which slot it used, so the slot is searched for. The loop has no
  // bound of its own and relies on the item having been placed in the player inventory.
  while (core.c.Storages().GetAt(0, slot).IsEmpty() ||
         core.c.Storages().GetAt(0, slot).ItemHash != GameItemHashName(item))
    ++slot;
  // The module decides whether the swap goes through. For a refused item the trader slot stays
  // empty, which the test of accepted resources depends on.
  core.c.Run(kTraders, "SwapFromStorage", 0, slot, kFisher, traderSlot);
}

OnEnterLocationEvent EnterEvent(const std::string& location) {
  OnEnterLocationEvent e;
  e.ID = location;
  return e;
}

Result Check(const TraderCore& core, const std::string& goods) {
  return Traders(core).CheckCanPurchase("fisher", goods, 0);
}

TEST(ResourcesTraderRecords, StagesLifeTimesAndIconsReadAsTheTradersUseThem) {
  const auto& defs = *TraderDefs();
  const auto* type = defs.Get<ResourcesTraderType>("fisher");
  // Each entry is the cost of one level, not a running total: levels 1, 2 and 3 begin at 10, 10 +
  // 20 = 30 and 30 + 30 = 60 points. The first entry stands for level 0, so four entries give a
  // highest level of 3.
  EXPECT_EQ(type->ReputationStage, (List<int32_t>{0, 10, 20, 30}));
  EXPECT_EQ(type->GetMaxLvl(), 3);
  EXPECT_EQ(type->Radius, 1.0f);
  const auto* trader = defs.Get<ResourcesTrader>("fisher_a");
  EXPECT_EQ(trader->LifeTime, kDay);
  EXPECT_EQ(trader->LifeTimePremium, kDay / 2);
  EXPECT_EQ(trader->GetIconName(), "fisher_a_icon");
  // The upper end of the level range is inclusive: a player of level 10 still fits and one of
  // level 11 does not.
  EXPECT_TRUE(trader->IsCorrectPlayerLvl(10));
  EXPECT_FALSE(trader->IsCorrectPlayerLvl(11));
}

TEST(ResourcesTraderRecords, TheLoadRefusesWhatARenewalOrADrawWouldFailOn) {
  struct Case {
    const char* purpose;
    TraderRecords records;
    const char* named;
  };
  // Each case starts from the default records and changes one thing, so a refusal can be traced to
  // that change.
  const auto with = [](auto change) {
    TraderRecords r;
    change(r);
    return r;
  };
  const Case cases[] = {
      {"a life time of 0", with([](TraderRecords& r) { r.Traders = TraderRecord("fisher_a", 1, 10, 0, 10); }),
       "ResourcesTrader \"fisher_a\", member 'lifeTime'"},
      {"a negative premium life time",
       with([](TraderRecords& r) { r.Traders = TraderRecord("fisher_a", 1, 10, 10, -5); }),
       "ResourcesTrader \"fisher_a\", member 'lifeTimePremium'"},
      {"goods without variants",
       with([](TraderRecords& r) { r.Goods = GoodsRecord("fisher_a_net", "fisher_a", "[]", "[10]", 0, 0); }),
       "ResourcesTradersGoods \"fisher_a_net\", member 'goods'"},
      {"goods without prices",
       with([](TraderRecords& r) { r.Goods = GoodsRecord("fisher_a_net", "fisher_a", R"(["var_rope"])", "[]", 0, 0); }),
       "ResourcesTradersGoods \"fisher_a_net\", member 'prices'"},
      {"an unknown variant",
       with([](TraderRecords& r) { r.Goods = GoodsRecord("fisher_a_net", "fisher_a", R"(["var_gold"])", "[1]", 0, 0); }),
       "\"var_gold\" names no ResourcesTraderGoodVariant"},
      {"two rates of one resource",
       with([](TraderRecords& r) { r.Rates += R"(,{"resourceId":"\"stone\"","resourcePrice":4})"; }),
       "ResourcesTraderConversionRate of \"stone\""},
  };
  static const DefinitionCatalogue catalogue = MakeCatalogue();
  for (const Case& c : cases) {
    // Reading the document stays outside the try block: the records must load, and it is the check
    // that has to refuse them. An exception thrown here fails the test instead of counting as a
    // refusal.
    const Definitions defs = Definitions::FromDocument(TraderDocument(c.records), catalogue, 1);
    try {
      CheckGameDefinitions(defs);
      ADD_FAILURE() << c.purpose << ": accepted";
    } catch (const DefinitionsError& e) {
      // The message must name the record and member at fault, so a case refused for some other
      // reason does not pass.
      EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << c.purpose << ": " << e.what();
    }
  }
  // The counterpart of the cases: the definitions that the other tests run on pass the same check,
  // so it does not simply refuse everything.
  EXPECT_NO_THROW(CheckGameDefinitions(*TraderDefs()));
}

TEST(ResourcesTrader, ANewGameHasAnEmptyStatePerTypeAndTheFirstGenerationDrawsAFittingTrader) {
  TraderCore core;
  const ResourcesTraderTypeState& fisher = Fisher(core);
  EXPECT_FALSE(fisher.IsActive());
  // The three slots exist before any trader has been drawn.
  EXPECT_EQ(fisher.Inventory.Stacks.size(), 3u);
  EXPECT_TRUE(Traders(core).NeedRefreshTrader("fisher"));
  Generate(core);
  const std::string first = TraderName(core);
  EXPECT_TRUE(first == "fisher_a" || first == "fisher_b") << first;
  // The draw is random, so the expected count follows the trader that came up: fisher_a brings two
  // goods, fisher_b one.
  EXPECT_EQ(Fisher(core).Goods.Count(), first == "fisher_a" ? 2 : 1);
  // With a day of life time the renewal falls on the next 00:00 UTC.
  const int64_t now = core.c.time;  // the time of the last command
  // The division drops the time of day and the + 1 moves on to the following midnight. A time
  // exactly on midnight would give the next midnight, a full day later.
  EXPECT_EQ(Fisher(core).NextGoodsGenerateTime.Value, (now / kDay + 1) * kDay);
  Generate(core);
  EXPECT_EQ(TraderName(core), first) << "not due: nothing changes";
  // Three and a half days after the renewal moment the next one is half a day later.
  const int64_t renewal = Fisher(core).NextGoodsGenerateTime.Value;
  NextCommandAt(core, renewal + 3 * kDay + kDay / 2);
  Generate(core);
  EXPECT_NE(TraderName(core), first) << "another fitting trader is always taken";
  // Renewals keep to a grid of whole life times counted from the previous renewal moment. A
  // command at 3.5 days therefore leads to day 4, whereas counting from the command would give
  // 4.5.
  EXPECT_EQ(Fisher(core).NextGoodsGenerateTime.Value, renewal + 4 * kDay);
}

TEST(ResourcesTrader, AGoodWithTwoVariantsAlternatesAndOneWithASingleVariantKeepsIt) {
  TraderCore core;
  WithFisherA(core);
  std::vector<int32_t> nets, blades;
  // The variant of each good is noted while fisher_a is current. The net has to differ from its
  // value in the round before, which works because goods stay in the state while the other trader
  // is there and so remember their last variant.
  for (int renewal = 0; renewal < 4; ++renewal) {
    nets.push_back(Fisher(core).Goods.At(WithIdItemHashName("fisher_a_net")).VariantId.Value);
    blades.push_back(Fisher(core).Goods.At(WithIdItemHashName("fisher_a_blade")).VariantId.Value);
    // Two renewals bring fisher_a back (the other trader comes in between).
    for (int i = 0; i < 2; ++i) {
      NextCommandAt(core, Fisher(core).NextGoodsGenerateTime.Value);
      Generate(core);
    }
  }
  for (size_t i = 1; i < nets.size(); ++i) EXPECT_NE(nets[i], nets[i - 1]) << i;
  for (int32_t blade : blades) EXPECT_EQ(blade, WithIdItemHashName("var_sword").Value);
  // Two goods from fisher_a and one from fisher_b. A trader's return updates its entries and does
  // not add new ones.
  EXPECT_EQ(Fisher(core).Goods.Count(), 3) << "the goods of both traders stay";
}

TEST(ResourcesTrader, EnteringATraderLocationGeneratesOnlyTypesNeverGenerated) {
  TraderCore core;
  core.c.Events().PushEvent(EnterEvent("reef_isle"));
  EXPECT_FALSE(Fisher(core).IsActive()) << "no trader location";
  core.c.Events().PushEvent(EnterEvent("trader_isle"));
  EXPECT_TRUE(Fisher(core).IsActive());
  const auto firstSpawn = static_cast<ResourcesTraderModuleState&>(Traders(core).ModuleState()).FirstSpawnTime;
  EXPECT_NE(firstSpawn.Value, 0);
  // A copy, not a reference: a reference would follow the live state and the comparison below
  // could never fail.
  const ResourcesTraderTypeState before = Fisher(core);
  // Ten days is far beyond the life time, so a refresh command would renew here. Entering the
  // location does not, and it leaves the first spawn time as it was.
  core.c.Timer->Now += 10 * kDay;
  core.c.Events().PushEvent(EnterEvent("trader_isle"));
  EXPECT_EQ(Fisher(core).NextGoodsGenerateTime, before.NextGoodsGenerateTime) << "however old its goods are";
  EXPECT_EQ(static_cast<ResourcesTraderModuleState&>(Traders(core).ModuleState()).FirstSpawnTime, firstSpawn);
}

TEST(ResourcesTrader, PremiumOnAndOffRestoresTheRenewalExactly) {
  TraderCore core;
  Generate(core);
  const int64_t next = Fisher(core).NextGoodsGenerateTime.Value;
  core.c.Events().PushEvent(PremiumActivateEvent{"gold", false});
  EXPECT_EQ(Fisher(core).NextGoodsGenerateTime.Value, next) << "an extension changes nothing";
  core.c.Events().PushEvent(PremiumActivateEvent{"gold", true});
  // Activation moves the renewal earlier by the difference between the two life times, kDay - kDay
  // / 2, and deactivation adds the same amount back. The flag is false for a mere extension, where
  // a second shift would bring the renewal too far forward.
  EXPECT_EQ(Fisher(core).NextGoodsGenerateTime.Value, next - kDay / 2);
  core.c.Events().PushEvent(PremiumDeactivateEvent{});
  EXPECT_EQ(Fisher(core).NextGoodsGenerateTime.Value, next);
}

TEST(ResourcesTrader, OnlyAcceptedResourcesWithARateGoIntoTheTraderInventory) {
  struct Case {
    const char* item;
    bool accepted;
  };
  const Case cases[] = {{"stone", true}, {"sand", true}, {"rope", false}, {"shell", false}};
  for (const Case& c : cases) {
    TraderCore core;
    std::vector<bool> heard;
    // Holds a pointer because a local struct cannot use the test's local variables. The
    // subscription is made with the listener's address, so the listener is declared in the same
    // scope and after the core.
    struct Listener {
      std::vector<bool>* Heard;
      Lifetime lifetime_;
      const Lifetime& GetLifetime() const { return lifetime_; }
      void On(const TrySendItemToTradeStorageEvent& e) { Heard->push_back(e.CanReceive); }
    } listener{&heard, {}};
    core.c.Events().SubscribeTo(BindEventHandler<&Listener::On>(&listener));
    // Asked about an empty slot, CanReceive agrees without pushing an event, so heard is still
    // empty when the real offer is made.
    EXPECT_TRUE(Traders(core).CanReceive(0, 5, kFisher)) << "an empty slot";
    EXPECT_TRUE(heard.empty()) << "an empty slot pushes nothing";
    Offer(core, c.item, 2, 0);
    EXPECT_EQ(Fisher(core).Inventory.Stacks[0].IsEmpty(), !c.accepted) << c.item;
    // The list holds exactly one answer: one offer pushes one event, for a refusal as well as for
    // an acceptance.
    EXPECT_EQ(heard, std::vector<bool>{c.accepted}) << c.item;
  }
}

TEST(ResourcesTrader, ThePileMustReachThePriceAndARoomInThePlayerInventory) {
  struct Case {
    const char* purpose;
    int stone;  // 3 a unit; the net costs 10, half of it is 5
    int fiber;
    Result want;
  };
  // A fiber counts 1, so 3 stones and 1 fiber make 9 + 1 = 10. Without the fiber, 9 is short of
  // the price but above 5 and gets the milder refusal, while a single stone, 3, falls below half.
  const Case cases[] = {
      {"exactly the price", 3, 1, Result::CanPurchase},
      {"one less, above half the price", 3, 0, Result::NotEnoughResourcesLittle},
      {"below half the price", 1, 0, Result::NotEnoughResources},
      {"twice the price", 6, 2, Result::CanPurchase},
  };
  for (const Case& c : cases) {
    TraderCore core;
    WithFisherA(core);
    // Pinned by hand, so the sums above hold whatever price the generation gave.
    Fisher(core).Goods.At(WithIdItemHashName("fisher_a_net")).Price = 10;
    if (c.stone > 0) Offer(core, "stone", c.stone, 0);
    if (c.fiber > 0) Offer(core, "fiber", c.fiber, 1);
    EXPECT_EQ(Check(core, "fisher_a_net"), c.want) << c.purpose;
    // The blade answers with reputation in each case, even for a pile worth twice the net's price
    // or far too little, so the reputation is checked before the payment.
    EXPECT_EQ(Check(core, "fisher_a_blade"), Result::NotEnoughReputation) << c.purpose;
  }
}

TEST(ResourcesTrader, APurchaseGivesTheGoodUsesThePileUpAndAddsReputation) {
  TraderCore core;
  WithFisherA(core);
  auto& net = Fisher(core).Goods.At(WithIdItemHashName("fisher_a_net"));
  std::vector<std::string> deals;
  struct Listener {
    std::vector<std::string>* Deals;
    Lifetime lifetime_;
    const Lifetime& GetLifetime() const { return lifetime_; }
    void On(const ResourcesTraderDealSuccessEvent& e) {
      std::string paid;
      for (const auto& p : e.PayResources) paid += " " + p.Key + "=" + std::to_string(p.Value);
      Deals->push_back(e.ResourcesTraderID + " " + e.RewardResourceID + " #" + std::to_string(e.RewardResourceNumber) +
                       " x" + std::to_string(e.RewardResourceCount) + " level " + std::to_string(e.ReputationLevel) +
                       paid);
    }
  } listener{&deals, {}};
  core.c.Events().SubscribeTo(BindEventHandler<&Listener::On>(&listener));
  Offer(core, "stone", 4, 0);
  Offer(core, "fiber", 5, 1);
  Offer(core, "stone", 4, 2);
  // The purchase adds 5 points, and 8 + 5 = 13 passes the 10 needed for level 1. The event still
  // reports level 0, the level at which the deal was made.
  Fisher(core).AccumulatedReputationPoints = 8;
  // The net has two variants with different items and the draw may give either, so the expected
  // name is taken from the state.
  const std::string item = net.Item == GameItemHashName("rope").Value ? "rope" : "shell";
  // The 7 is handed through to the event as the reward's number.
  const auto bought = core.c.Run<bool>(kTraders, "ProcessPurchase", std::string("fisher"), std::string("fisher_a_net"),
                                       7, 0);
  EXPECT_TRUE(bought.Result);
  // The stones lie in two slots of 4 and are reported as one sum of 8, so the payment is added up
  // per resource and not listed per slot.
  EXPECT_EQ(deals, std::vector<std::string>{"fisher_a " + item + " #7 x" + std::to_string(net.Count) +
                                            " level 0 stone=8 fiber=5"});
  EXPECT_EQ(core.c.Storages().Count(0, item), net.Count);
  EXPECT_EQ(Fisher(core).AccumulatedReputationPoints, 13u);
  EXPECT_EQ(Traders(core).GetReputationLevel(kFisher), 1);
  // The whole pile is used up whatever it was worth: nothing above the price is given back.
  for (const GameItemsStack& stack : Fisher(core).Inventory.Stacks) EXPECT_TRUE(stack.IsEmpty());
  Offer(core, "stone", 4, 0);
  EXPECT_EQ(Check(core, "fisher_a_net"), Result::AlreadyPurchased) << "until the next renewal";
  EXPECT_FALSE(core.c.Run<bool>(kTraders, "ProcessPurchase", std::string("fisher"), std::string("fisher_a_net"), 7, 0)
                   .Result);
  EXPECT_FALSE(Fisher(core).Inventory.Stacks[0].IsEmpty()) << "a refused purchase keeps the pile";
}

TEST(ResourcesTrader, TheRoomIsCheckedInThePlayerInventoryWhereTheGoodGoes) {
  TraderCore core;
  WithFisherA(core);
  // The new storage is empty and has room. Passing its id shows that the answer comes from the
  // full player inventory, not from the storage named in the call.
  const int32_t box = core.c.Storages().RegisterStorage(4);
  IStorage& inventory = *core.c.Storages().GetById(0);
  for (int32_t i = 0; i < inventory.GetMaxCapacity(); ++i) inventory.SetAt(i, "sword", 1, 0, 100);
  auto& pile = Fisher(core).Inventory;
  // Put straight into the pile, because Offer would first have to add the stones to the player
  // inventory, which is full by now.
  pile.SetAt(0, "stone", 5, 0, 0);
  EXPECT_EQ(Traders(core).CheckCanPurchase("fisher", "fisher_a_net", box), Result::InventoryFull);
  EXPECT_FALSE(core.c.Run<bool>(kTraders, "ProcessPurchase", std::string("fisher"), std::string("fisher_a_net"), 0,
                                box)
                   .Result);
  EXPECT_EQ(pile.Stacks[0].Count, 5) << "nothing taken for a good that would not fit";
  EXPECT_EQ(Fisher(core).AccumulatedReputationPoints, 0u);
}

TEST(ResourcesTrader, TheOfferedValueIsSummedIn64Bits) {
  TraderCore core;
  WithFisherA(core);
  Fisher(core).Inventory.SetAt(0, "sand", 2, 0, 0);  // 2 x 2^31 = 2^32: 0 in 32 bits
  EXPECT_EQ(Traders(core).GetOfferedValue(Fisher(core)), 4294967296ull);
  // With a 32-bit sum the pile would be worth 0 and the purchase would be refused as too poor.
  EXPECT_EQ(Check(core, "fisher_a_net"), Result::CanPurchase);
}

TEST(ResourcesTrader, ReputationLevelsFollowTheCumulativeStages) {
  struct Case {
    uint32_t points;
    int32_t level;
    float progress;
  };
  // Progress is counted within the current level: 15 points are 5 of the 20 towards level 2, so
  // 0.25, and 59 are 29 of the 30 towards level 3. At the highest level it stays at 1, however
  // many points follow.
  const Case cases[] = {{0, 0, 0.0f},   {9, 0, 0.9f},  {10, 1, 0.0f}, {15, 1, 0.25f},
                        {29, 1, 0.95f}, {30, 2, 0.0f}, {59, 2, 29.0f / 30.0f}, {60, 3, 1.0f}, {1000, 3, 1.0f}};
  TraderCore core;
  for (const Case& c : cases) {
    // Level and progress are worked out from the points at each call, so one core can serve all
    // the cases.
    Fisher(core).AccumulatedReputationPoints = c.points;
    EXPECT_EQ(Traders(core).GetReputationLevel(kFisher), c.level) << c.points;
    EXPECT_FLOAT_EQ(Traders(core).GetNormalizedProgressToNextReputationLvl("fisher"), c.progress) << c.points;
    EXPECT_EQ(Traders(core).GetCurrentReputationPoints("fisher"), c.points);
  }
}

TEST(ResourcesTraderRecords, APriceBeyondTheSignedRangeIsAUint32AndANegativeOneFails) {
  ResourcesTraderResourcesTraderGoodsState good;
  good.Price = 3'000'000'000u;
  const std::string hex = formats_test::HexOf(good);
  EXPECT_EQ(hex, "96 00 00 00 00 ce b2 d0 5e 00 c2");
  EXPECT_EQ(formats_test::FromHexAs<ResourcesTraderResourcesTraderGoodsState>(hex).Price, 3'000'000'000u);
  // The price's place holds ff, which is -1. It must fail and not turn into 4,294,967,295, a price
  // that no pile could be expected to reach.
  EXPECT_ANY_THROW(formats_test::FromHexAs<ResourcesTraderResourcesTraderGoodsState>("96 00 00 00 00 ff c2"));
}

TEST(ResourcesTraderSave, TheTypeStatesComeBackFromBothSaveForms) {
  TraderCore first;
  WithFisherA(first);
  Offer(first, "stone", 2, 1);
  first.c.Run(kTraders, "SetTutorialComplete");
  // Both loaded cores are built from the same saved core, one through the serialized bytes and one
  // through JSON text, so a member lost in just one of the forms shows up in the loop.
  TraderCore fromBinary(first.c.Serializer->Deserialize<ModuleStateList>(first.c.Core->SerializedState()));
  TraderCore fromJson(json::JsonSaveFileUtility::ReadModuleStates(
      json::JsonSaveFileUtility::WriteModuleStates(first.c.Core->ModulesStates())));
  for (const TraderCore* loaded : {&fromBinary, &fromJson}) {
    EXPECT_EQ(TraderName(*loaded), "fisher_a");
    EXPECT_EQ(Fisher(*loaded).Goods.Count(), 2);
    EXPECT_EQ(Fisher(*loaded).Inventory.Stacks[1].Count, 2);
    // Two stones at 3 each make 6. The count alone would come back from plain numbers, but the
    // value also needs the item and its rate to be found again after loading.
    EXPECT_EQ(Traders(*loaded).GetOfferedValue(Fisher(*loaded)), 6u) << "the loaded inventory knows its items";
    EXPECT_TRUE(Traders(*loaded).IsTutorialComplete());
  }
}


}  // namespace
}  // namespace cairn::commerce_test
