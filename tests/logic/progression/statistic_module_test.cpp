// The statistics: counters and their events, the conditions on one id and on several ids, the
// events that feed the counters, the configuration comparisons and the saved bytes.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/events/event_errors.h"
#include "logic/building/building_state.h"
#include "logic/commerce/premium_module.h"
#include "logic/commerce/shop_module.h"
#include "logic/commerce/special_offer_module.h"
#include "logic/items/items_using_module.h"
#include "logic/items/storage_events.h"
#include "logic/locations/global_map_travel_module.h"
#include "logic/locations/island_objects_interaction_resolver_module.h"
#include "logic/progression/quest_items_module.h"
#include "logic/progression/statistic_module.h"
#include "logic/survival/energy_module.h"
#include "quests_core.h"
#include "tests/core/formats/format_test_util.h"
#include "tests/logic/items/items_test_defs.h"

namespace cairn::quests_test {
namespace {

using formats_test::HexOf;

// Pins the operand order as well as the operators: the first number is the measured value and the
// second the configured one, so 5 Greater 4 holds and 3 GreaterEqual 4 does not.
TEST(CompareByType, ComparesTheMeasuredValueWithTheConfiguredOne) {
  struct Case {
    CompareType type;
    int64_t to, with;
    bool want;
  };
  // The first rows guard the remainder's edges. A configured 0 can't be divided by, so a measured
  // 0 counts as a multiple of it and 5 does not. INT64_MIN with -1 would overflow a plain % in
  // C++, yet has to answer true.
  const Case cases[] = {
      {CompareType::MultipleOf, 0, 0, true},    {CompareType::MultipleOf, 5, 0, false},
      {CompareType::MultipleOf, 6, 3, true},    {CompareType::MultipleOf, 7, 3, false},
      {CompareType::MultipleOf, INT64_MIN, -1, true}, {CompareType::NotMultipleOf, 7, 3, true},
      {CompareType::LessEqual, 4, 4, true},     {CompareType::Less, 4, 4, false},
      {CompareType::Equal, 4, 4, true},         {CompareType::Greater, 5, 4, true},
      {CompareType::GreaterEqual, 3, 4, false}, {CompareType::NotEqual, 3, 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    EXPECT_EQ(CompareByType(c.type, c.to, c.with), c.want) << c.to << " " << c.with;
  }
  // Numbers cast from outside the usable compare types must throw rather than answer false.
  // ADD_FAILURE isn't fatal, so a value that slips through is reported and the loop still tries
  // the next one.
  for (int bad : {0, 9, -1}) {
    try {
      CompareByType(static_cast<CompareType>(bad), 1, 1);
      ADD_FAILURE() << bad;
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "Compare Type is not valid!");
    }
  }
}

// Amounts 3, 4 and 0 give totals of 3, 7 and 7. The event carries the running total, not the
// amount stored, and an amount of 0 still pushes one.
TEST(Statistics, StoresAddUpAndAnnounceTheNewTotal) {
  QuestsCore core;
  // A counter that was never stored reads as 0 instead of failing.
  EXPECT_EQ(core.Stats().GetStatisticCount(ActionType::Get, "wood"), 0);
  // Clears whatever was recorded so far, so that the list compared at the end holds just the
  // events of the three stores.
  core.Events.Names.clear();
  core.Ok("CommonModules.StatisticModule", "StoreStatitic", ActionType::Get, std::string("wood"), 3);
  core.Ok("CommonModules.StatisticModule", "StoreStatitic", ActionType::Get, std::string("wood"), 4);
  core.Ok("CommonModules.StatisticModule", "StoreStatitic", ActionType::Get, std::string("wood"), 0);
  EXPECT_EQ(core.Stats().GetStatisticCount(ActionType::Get, "wood"), 7);
  // The action type is part of the key: wood counted under Get leaves wood under Use at 0.
  EXPECT_EQ(core.Stats().GetStatisticCount(ActionType::Use, "wood"), 0);
  EXPECT_EQ(core.Events.Names, (std::vector<std::string>{"Stats 4 wood 3", "Stats 4 wood 7", "Stats 4 wood 7"}));
}

// Nothing is stored here, so the 2 can come from the world's Built value alone, both for the plain
// count and for a condition.
TEST(Statistics, BuildingsNeverStoredReadTheLiveBuiltCount) {
  QuestsCore core;
  core.World().Built = 2;
  EXPECT_EQ(core.Stats().GetStatisticCount(ActionType::Buildings, "hut"), 2);
  EXPECT_TRUE(core.Stats().CheckConditionByType(CompareType::Equal, "hut", 2, ActionType::Buildings));
}

// A marker keeps one value, not a sum: storing "2" replaces "1", after which asking for "1" is
// false again.
TEST(Statistics, TemporaryMarkersHoldTheHashOfTheLastText) {
  QuestsCore core;
  EXPECT_FALSE(core.Stats().GetTempStats(TemporaryStats::IsDeadLastTime, "1"));
  core.Ok("CommonModules.StatisticModule", "StoreTempStats", TemporaryStats::IsDeadLastTime, std::string("1"));
  EXPECT_TRUE(core.Stats().GetTempStats(TemporaryStats::IsDeadLastTime, "1"));
  // The same marker can be asked as a condition. The configured number 1 matches the stored text
  // "1", and no counter takes part.
  EXPECT_TRUE(core.Stats().CheckConditionByType(CompareType::Equal, "", 1, ActionType::IsDeadLastTime));
  core.Ok("CommonModules.StatisticModule", "StoreTempStats", TemporaryStats::IsDeadLastTime, std::string("2"));
  EXPECT_FALSE(core.Stats().GetTempStats(TemporaryStats::IsDeadLastTime, "1"));
}

TEST(Statistics, OneIdConditionsReadCountersOrLiveValues) {
  QuestsCore core;
  // The stored amounts are picked for the conditions below: 6 is a multiple of 3, and the 2 is
  // stored under Travel but asked for under IslandEntered.
  core.Ok("CommonModules.StatisticModule", "StoreStatitic", ActionType::AddEnergyByAd, std::string("energy"), 6);
  core.Ok("CommonModules.StatisticModule", "StoreStatitic", ActionType::Travel, std::string("isle"), 2);
  const StatisticModule& s = core.Stats();
  EXPECT_TRUE(s.CheckConditionByType(CompareType::MultipleOf, "energy", 3, ActionType::AddEnergyByAd));
  // IslandEntered has no store of its own here; it is answered from the Travel counter of the same
  // id.
  EXPECT_TRUE(s.CheckConditionByType(CompareType::Equal, "isle", 2, ActionType::IslandEntered));
  // TutorialCompleted isn't read from a counter either. Equal and NotEqual with the same number
  // must give opposite answers.
  EXPECT_TRUE(s.CheckConditionByType(CompareType::Equal, "anything", 7, ActionType::TutorialCompleted));
  EXPECT_FALSE(s.CheckConditionByType(CompareType::NotEqual, "anything", 7, ActionType::TutorialCompleted));
  EXPECT_TRUE(s.CheckConditionByType(CompareType::GreaterEqual, "", 1, ActionType::PlayerLevel));
  // Compared with the equipment module's own answer, so the check holds whether or not the sword
  // is worn. Equal asks for "equipped" and NotEqual for its opposite.
  EXPECT_EQ(s.CheckConditionByType(CompareType::Equal, "sword", 0, ActionType::ItemEquipped),
            core.c.Equipment().IsEquipped("sword"));
  EXPECT_NE(s.CheckConditionByType(CompareType::NotEqual, "sword", 0, ActionType::ItemEquipped),
            core.c.Equipment().IsEquipped("sword"));
  // The game's travel module answers where the player is: resting on the isle, then under way to it.
  auto& travel = static_cast<GlobalMapTravelModuleState&>(core.c.Get<GlobalMapTravelModule>()->ModuleState());
  // The state as first created places the player at home_location, before the test writes to it.
  EXPECT_TRUE(s.CheckConditionByType(CompareType::Equal, "home_location", 0, ActionType::CurrentIsland));
  // Equal From and To mean resting. Both are set because the trip is described by the pair.
  travel.From = travel.To = std::string("isle");
  EXPECT_TRUE(s.CheckConditionByType(CompareType::Equal, "isle", 0, ActionType::CurrentIsland));
  EXPECT_TRUE(s.CheckConditionByType(CompareType::NotEqual, "home", 0, ActionType::CurrentIsland));
  // From now differs from To, and the largest possible end time keeps the trip from being over at
  // any clock value.
  travel.From = std::string("home_location");
  travel.EndTime = SharedLogicTimeStamp{std::numeric_limits<int64_t>::max()};
  EXPECT_FALSE(s.CheckConditionByType(CompareType::NotEqual, "isle", 0, ActionType::CurrentIsland));
  // While resting on the isle, NotEqual "home" was true. Under way it turns false, as it does for
  // the destination, so NotEqual is not simply the negation of Equal during a trip.
  EXPECT_FALSE(s.CheckConditionByType(CompareType::NotEqual, "home", 0, ActionType::CurrentIsland));
  // A completed quest answers QuestCompleted whatever the compare type and number.
  EXPECT_FALSE(s.CheckConditionByType(CompareType::Less, "gather", 1, ActionType::QuestCompleted));
  // Completing the quest is the one thing that changes between the two checks; the compare type
  // Less and the number 1 stay the same.
  core.Ok("CommonModules.QuestModule", "SetCompleted", std::string("gather"));
  EXPECT_TRUE(s.CheckConditionByType(CompareType::Less, "gather", 1, ActionType::QuestCompleted));
}

TEST(Statistics, ConditionsThatCannotBeAskedThrowAndNoneIsAlwaysFalse) {
  QuestsCore core;
  const StatisticModule& s = core.Stats();
  // OpenRegion and the undefined 90 throw below when asked with Equal. That None gives false for
  // them shows the compare type is looked at before the action type.
  for (ActionType type : {ActionType::None, ActionType::OpenRegion, ActionType::EnterGlobalMap, ActionType::Get,
                          static_cast<ActionType>(90)}) {
    EXPECT_FALSE(s.CheckConditionByType(CompareType::None, "x", 1, type));
  }
  // Turns the outcome into text, so that a call that returns shows up as "no throw" in the
  // comparison. An exception of another type isn't caught here and fails the test by itself.
  auto message = [&](auto&& call) {
    try {
      call();
    } catch (const NotImplementedError& e) {
      return std::string(e.what());
    }
    return std::string("no throw");
  };
  EXPECT_EQ(message([&] { s.CheckConditionByType(CompareType::Equal, "x", 1, ActionType::OpenRegion); }),
            "Condition Type OpenRegion is not valid!");
  // A number with no name is printed as the number, where OpenRegion above is printed by name.
  EXPECT_EQ(message([&] { s.CheckConditionByType(CompareType::Equal, "x", 1, static_cast<ActionType>(90)); }),
            "Condition Type 90 is not valid!");
  // ItemEquipped is a valid type and answers Equal and NotEqual, so the message has to name the
  // compare type as the part that was refused.
  EXPECT_EQ(message([&] { s.CheckConditionByType(CompareType::GreaterEqual, "x", 1, ActionType::ItemEquipped); }),
            "Compare Type GreaterEqual for Condition Type ItemEquipped is not valid!");
  // The several-ids form accepts counted types only: AddEnergyByAd is refused there.
  EXPECT_EQ(message([&] {
              s.CheckConditionByType(CompareType::Equal, std::vector<std::string>{"energy"}, 0,
                                     ActionType::AddEnergyByAd);
            }),
            "Condition Type AddEnergyByAd is not valid!");
  // The same type with a single id is accepted. Nothing was stored, so its counter is 0 and Equal
  // 0 holds.
  EXPECT_TRUE(s.CheckConditionByType(CompareType::Equal, "energy", 0, ActionType::AddEnergyByAd));
}

// The counters are added first and the sum is compared once: 2 wolves and 3 bears equal 5, though
// neither counter does.
TEST(Statistics, SeveralIdsSumTheirCounters) {
  QuestsCore core;
  core.Ok("CommonModules.StatisticModule", "StoreStatitic", ActionType::Kill, std::string("wolf"), 2);
  core.Ok("CommonModules.StatisticModule", "StoreStatitic", ActionType::Kill, std::string("bear"), 3);
  const std::vector<std::string> both = {"wolf", "bear"};
  EXPECT_TRUE(core.Stats().CheckConditionByType(CompareType::Equal, both, 5, ActionType::Kill));
  // An empty list sums to 0 even though Kill counters exist; it does not stand for all ids.
  EXPECT_TRUE(core.Stats().CheckConditionByType(CompareType::Equal, std::vector<std::string>{}, 0, ActionType::Kill));
}

// No store command runs here. The pushed events alone must reach the counters through the module's
// own subscriptions.
TEST(Statistics, TheGamesEventsFeedTheCounters) {
  QuestsCore core;
  EventManager& events = core.c.Events();
  events.PushEvent(OnGetItemEvent{"stone", 3, 0});
  events.PushEvent(HarvestItemEvent{"palm", 2});
  // The fraction is cut off, not rounded: 2.9 counts as 2, under the fixed id "energy".
  events.PushEvent(SpendEnergyEvent{2.9f});
  events.PushEvent(RegisterSessionStartEvent{});
  // This event carries an id and no amount, so one find counts as 1.
  events.PushEvent(quest_item_events::QuestItemFound{"tooth"});
  const StatisticModule& s = core.Stats();
  EXPECT_EQ(s.GetStatisticCount(ActionType::Get, "stone"), 3);
  EXPECT_EQ(s.GetStatisticCount(ActionType::Harvest, "palm"), 2);
  EXPECT_EQ(s.GetStatisticCount(ActionType::SpendEnergy, "energy"), 2);
  // The id is not used for SessionCount: a single session start satisfies Equal 1 under an
  // unrelated id.
  EXPECT_TRUE(s.CheckConditionByType(CompareType::Equal, "ignored", 1, ActionType::SessionCount));
  EXPECT_EQ(s.GetStatisticCount(ActionType::QuestItemFound, "tooth"), 1);
}

// The test document with a one-time offer "once" and an offer "again" that is not.
std::shared_ptr<Definitions> OfferDefs() {
  // A local static, so the document is parsed on the first call and later calls share the same
  // definitions.
  static const std::shared_ptr<Definitions> defs = [] {
    // Builds one offer record as JSON text. The shop resource id follows from the offer's id, so
    // "once" refers to "once_pack", and the flag decides isDisposable.
    auto offer = [](const std::string& id, bool disposable) {
      using items_test::Quoted;
      return "{\"id\":" + Quoted(id) + ",\"shopResourceId\":" + Quoted(id + "_pack") + ",\"triggerId\":" + Quoted("t") +
             R"(,"possibleBuyCounter":1,"timer":60,"cooldownTimer":0,"delayTimer":0,"discount":0,"enabled":true,)"
             R"("overrideBackgroundSubstrate":)" + Quoted("") + R"(,"iconName":)" + Quoted("") +
             R"(,"isDisposable":)" + (disposable ? "true" : "false") + "}";
    };
    std::string doc = Document();
    // Drops the closing bracket of the document's outer array so that another entry can be
    // appended. This relies on that bracket being the last character, with no line break after it.
    doc.pop_back();
    // The leading comma continues the opened array, and the final "]}]" closes the Data list, the
    // entry and the outer array again.
    doc += ",{\"TypeName\":\"CommonModules.SpecialOfferConfig\",\"Data\":[" + offer("once", true) + "," +
           offer("again", false) + "]}]";
    return std::make_shared<Definitions>(Definitions::FromDocument(doc, Catalogue(), 1));
  }();
  return defs;
}

// The purchases, premium, the special offers, the home base and redirected item uses count
// too; only a one-time offer that stops counts as discarded.
TEST(Statistics, PurchasesPremiumOffersAndTheHomeBaseFeedTheCounters) {
  // The core needs the extended definitions, because whether a stopped offer counts as discarded
  // depends on its isDisposable flag.
  ItemsCore c(Library(), OfferDefs());
  EventManager& events = c.Events();
  ShopResource entry;
  entry.Id = "crate";
  // Only the entry's id is filled in; the counter is kept under it. The premium purchase below
  // lands in the same ItemBought type under its own id.
  events.PushEvent(PurchaseElementEvent{PurchaseType::Game, entry, {}});
  PremiumShopResource premium;
  premium.Id = "premium_coins";
  events.PushEvent(PremiumPurchaseEvent{premium});
  events.PushEvent(PremiumActivateEvent{"month", true});
  events.PushEvent(OnBoxContainerInteractionEvent{"chest"});
  // The 3 in the build events is not an amount: both rows below expect a count of 1 under the text
  // id.
  events.PushEvent(ApplyBuildEvent{3, "floor"});
  events.PushEvent(UpgradeBuildEvent{3, "floor_2"});
  events.PushEvent(RedirectItemUseEvent{"map"});
  events.PushEvent(SpecialOfferStartEvent{"sale"});
  events.PushEvent(SpecialOfferPurchaseEvent{"sale"});
  // The three stops cover an offer without a definition, a disposable one and one that isn't. A
  // stop must not fail on the undefined "sale".
  events.PushEvent(SpecialOfferStopEvent{"sale"});
  events.PushEvent(SpecialOfferStopEvent{"once"});
  events.PushEvent(SpecialOfferStopEvent{"again"});
  const StatisticModule& s = *c.Get<StatisticModule>();
  struct Counted {
    ActionType type;
    const char* id;
    int32_t count;
  };
  // Rows with 0 matter as much as the others: they show that the event was heard and deliberately
  // not counted.
  const Counted counted[] = {
      {ActionType::ItemBought, "crate", 1},
      {ActionType::ItemBought, "premium_coins", 1},
      {ActionType::PremiumActivation, "month", 1},
      {ActionType::Interact, "chest", 1},
      {ActionType::Build, "floor", 1},
      {ActionType::UpgradeBuildTo, "floor_2", 1},
      {ActionType::Use, "map", 1},
      {ActionType::SpecialOfferActivatedCount, "sale", 1},
      {ActionType::SpecialOfferBought, "sale", 1},
      {ActionType::DisposableOfferDiscard, "sale", 0},  // no offer of that id
      {ActionType::DisposableOfferDiscard, "once", 1},
      {ActionType::DisposableOfferDiscard, "again", 0},
  };
  for (const Counted& row : counted) {
    // The type's number and the id are added to the failure text, since the rows share one line of
    // code.
    EXPECT_EQ(s.GetStatisticCount(row.type, row.id), row.count) << static_cast<int>(row.type) << " " << row.id;
  }
}

// Mended: a nil id in the command's bytes read as the empty text and was kept under that
// text's hash; a null id has the key 0, apart from the empty text, and both keys enter the hash.
TEST(Statistics, ANullIdIsKeptUnderKeyZeroApartFromTheEmptyText) {
  QuestsCore core;
  const Nullable<std::string> none;
  // The amounts 2 and 3 differ, so two ids falling under one key would show as 5, and swapped keys
  // would show too.
  core.Ok("CommonModules.StatisticModule", "StoreStatitic", ActionType::Get, none, 2);
  core.Ok("CommonModules.StatisticModule", "StoreStatitic", ActionType::Get, std::string(), 3);
  const StatisticModule& s = core.Stats();
  EXPECT_EQ(s.GetStatisticCount(ActionType::Get, none), 2);
  EXPECT_EQ(s.GetStatisticCount(ActionType::Get, std::string()), 3);
  // A cast to a reference throws std::bad_cast if the module's state were of another type, which
  // fails the test instead of reading wrong memory.
  const auto& state = dynamic_cast<const Statistic&>(core.c.Get<StatisticModule>()->ModuleState());
  // Get (4): key 0 holds 2, the empty text's hash 0x2d2816fe holds 3.
  formats_test::ExpectGolden(state, "92 81 04 91 82 00 02 ce 2d 28 16 fe 03 80");

  // The marker is overwritten by the second store, so null and empty text are told apart in both
  // directions.
  core.Ok("CommonModules.StatisticModule", "StoreTempStats", TemporaryStats::LastIsland, none);
  EXPECT_TRUE(s.GetTempStats(TemporaryStats::LastIsland, none));
  EXPECT_FALSE(s.GetTempStats(TemporaryStats::LastIsland, std::string()));
  core.Ok("CommonModules.StatisticModule", "StoreTempStats", TemporaryStats::LastIsland, std::string());
  EXPECT_TRUE(s.GetTempStats(TemporaryStats::LastIsland, std::string()));
  EXPECT_FALSE(s.GetTempStats(TemporaryStats::LastIsland, none));
}

TEST(StatisticRecords, TheBytesOfAState) {
  Statistic state;
  StatisticElement kills;
  kills.StaticticItem.Add(1000, 2);
  state.StatisticDictionary.Add(ActionType::Kill, kills);
  // In MessagePack: 92 is an array of two members, 81 a map of one entry, 07 the key Kill, 91 the
  // element as an array of one member, 81 its map, cd 03 e8 the key 1000 as a 16-bit number, 02
  // the count, and 80 the empty second member.
  EXPECT_EQ(HexOf(state), "92 81 07 91 81 cd 03 e8 02 80");
}

}  // namespace
}  // namespace cairn::quests_test
