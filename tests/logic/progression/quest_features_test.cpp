// Quest items dropped by mobs, weekly quest periods, and the tutorial's records and quests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/event_errors.h"
#include "logic/locations/global_map_travel_module.h"
#include "logic/locations/island_object_defs.h"
#include "logic/locations/location_objects_module.h"
#include "logic/locations/location_defs.h"
#include "logic/progression/daily_quests_module.h"
#include "logic/progression/quest_items_module.h"
#include "logic/progression/quest_module.h"
#include "logic/progression/quest_state.h"
#include "logic/progression/quest_trader_module.h"
#include "logic/progression/statistic_module.h"
#include "logic/progression/tutorial_quest_module.h"
#include "logic/progression/weekly_quests_module.h"
#include "quests_core.h"
#include "tests/support/logic/location_record.h"
#include "tests/core/formats/format_test_util.h"

namespace cairn::quests_test {
namespace {

using formats_test::HexOf;

void Kill(QuestsCore& core, const std::string& mob) {
  EnemyConfig config;
  config.Id = mob;
  core.c.Events().PushEvent(OnMobDeathRegistrationEvent{"", ItemType::None, &config});
}

TEST(QuestItems, EachItemDropsOnceAndFoundItemsDoNotStopTheRest) {
  QuestsCore core;
  QuestItemsModule& items = *core.c.Get<QuestItemsModule>();
  Kill(core, "bear");  // tooth (chance 1) is found; never (chance below every roll) is not
  EXPECT_TRUE(items.ItemFound("tooth"));
  EXPECT_FALSE(items.ItemFound("never"));
  core.Events.Names.clear();
  // The wolf's list is tooth, claw: tooth is found already, and claw still drops.
  Kill(core, "wolf");
  EXPECT_EQ(core.Events.Names, (std::vector<std::string>{"Stats 42 claw 1", "Found claw"}));
  core.Events.Names.clear();
  Kill(core, "wolf");
  Kill(core, "fox");
  EXPECT_TRUE(core.Events.Names.empty());
  EXPECT_EQ(core.Stats().GetStatisticCount(ActionType::QuestItemFound, "tooth"), 1);
}

TEST(QuestItems, TheStateIsTheFoundIdsInOrder) {
  QuestItemModuleState state;
  state.OpenedItems.push_back(QuestItemHashName(3));
  state.OpenedItems.push_back(QuestItemHashName(300));
  EXPECT_EQ(HexOf(state), "91 92 03 cd 01 2c");
}

constexpr std::string_view kWeekly = "CommonModules.WeeklyQuestsModule";

int64_t Start(WeeklyQuestsModule& weekly) {
  return static_cast<WeeklyQuestsModuleState&>(weekly.ModuleState()).StartWeeklyQuestTimeStamp.Value;
}

TEST(WeeklyQuests, TheFirstCheckStartsAPeriodOfAWeek) {
  QuestsCore core;
  WeeklyQuestsModule& weekly = *core.c.Get<WeeklyQuestsModule>();
  EXPECT_EQ(*weekly.GetMainWeeklyQuestId(), "weekly_main");
  core.Ok(kWeekly, "ValidateTemporaryQuests");
  const int64_t start = Start(weekly);
  EXPECT_GT(start, 0) << "the first check starts the first period";
  EXPECT_EQ(weekly.GetRenewTime(QuestType::Weekly).Value, start + WeeklyQuestsModule::kWeek);
  EXPECT_FALSE(WeeklyQuestsModule::IsTemporaryQuestType(QuestType::Endless));
  EXPECT_THROW(weekly.GetTimeToRenew(QuestType::Endless), NotImplementedError);
  static_cast<DailyQuestsModuleState&>(core.c.Get<DailyQuestsModule>()->ModuleState()).LastRenewTimestamp =
      core.c.Timer->Now + 5 - DailyQuestsModule::kDay;
  EXPECT_EQ(weekly.GetTimeToRenew(QuestType::Daily).Value, 5) << "outside a command: the timer's time";
}

// A week of logic time after the period's start the next check pays what was done, renews every
// weekly quest and takes it again; a check within the week changes nothing.
TEST(WeeklyQuests, AWeekOfLogicTimeRenewsAndRetakesTheWeeklyQuests) {
  QuestsCore core;
  WeeklyQuestsModule& weekly = *core.c.Get<WeeklyQuestsModule>();
  core.Ok(kWeekly, "ValidateTemporaryQuests");
  const int64_t start = Start(weekly);
  core.Ok("CommonModules.StatisticModule", "StoreStatitic", ActionType::Get, std::string("fiber"), int32_t{1});
  auto flag = [&](QuestParameterType type, const char* id) { return core.Quests().GetQuestState(type, std::string(id)); };
  ASSERT_TRUE(flag(QuestParameterType::IsCompleted, "weekly_a")) << "one fiber of one";
  ASSERT_FALSE(flag(QuestParameterType::IsCompleted, "weekly_b")) << "one fiber of a hundred";

  // The next command runs 1 s before the week is out, then as it ends (each one 1 s on, and the
  // clock never behind a command).
  auto commandAt = [&](int64_t at) {
    core.c.time = at - 1000;
    core.c.Timer->Now = at;
  };
  commandAt(start + WeeklyQuestsModule::kWeek - 1000);
  core.Ok(kWeekly, "ValidateTemporaryQuests");
  EXPECT_EQ(Start(weekly), start);
  EXPECT_TRUE(flag(QuestParameterType::IsCompleted, "weekly_a")) << "within the week";

  commandAt(start + WeeklyQuestsModule::kWeek);
  core.Ok(kWeekly, "ValidateTemporaryQuests");
  EXPECT_EQ(Start(weekly), start + WeeklyQuestsModule::kWeek);
  EXPECT_EQ(weekly.GetRenewTime(QuestType::Weekly).Value, start + 2 * WeeklyQuestsModule::kWeek);
  for (const char* id : {"weekly_a", "weekly_main", "weekly_b"}) {
    EXPECT_TRUE(flag(QuestParameterType::IsTaken, id)) << id;
    EXPECT_FALSE(flag(QuestParameterType::IsRewardTaken, id)) << id;
    EXPECT_EQ(core.Quests().GetLastRenewTimeStamp(id).Value, start + WeeklyQuestsModule::kWeek) << id;
  }
  EXPECT_EQ(core.Stats().GetStatisticCount(ActionType::CompleteQuestNTimes, "weekly_b"), 0);
}

TEST(TutorialQuests, TakesTheRunningGiantQuests) {
  QuestsCore core;
  TutorialQuestModule& tutorial = *core.c.Get<TutorialQuestModule>();
  EXPECT_FALSE(tutorial.IsRunningGiantQuestsTaken());
  tutorial.TakeRunningGiantQuests();
  EXPECT_TRUE(tutorial.IsRunningGiantQuestsTaken());
  EXPECT_TRUE(core.Quests().GetQuestState(QuestParameterType::IsTaken, std::string("quest_running_gigant_2")));
}

TEST(TutorialRecords, FlagsAreIntegersAndAnEmptyExceptionListMeansTheStepItself) {
  auto step = [](const std::string& id, const std::string& exceptions, int pointer) {
    return "{\"id\":" + Text(id) + ",\"neededId\":[],\"startsTutorials\":[\"b\"],\"skipsTutorials\":[],"
           "\"exceptionCase\":" + exceptions + ",\"completeCondition\":17,\"analyticTutorialId\":" + Text("") +
           ",\"pointerStatus\":" + std::to_string(pointer) + ",\"glowStatus\":0,\"textStatus\":1,\"isActive\":1}";
  };
  const std::string settings =
      "{\"isActive\":3,\"tutorialPrefixKey\":" + Text("click_") + ",\"weaponId\":" + Text("axe") +
      ",\"motoResourceId\":" + Text("fuel") + ",\"cannibalsQuestId\":" + Text("c") +
      ",\"travelLocationQuestId\":" + Text("t") + ",\"treesCutDownQuestId\":" + Text("tr") +
      ",\"travelHomeQuestId\":" + Text("h") + ",\"motorbikeTargetId\":" + Text("m") +
      ",\"firstChestOnCaravanId\":" + Text("first") + ",\"lastChestOnCaravanId\":" + Text("last") +
      ",\"homeChestId\":" + Text("home") + "}";
  const std::string doc = "[" + Collection("CommonModules.TutorialItem", {step("a", "[]", 2), step("b", "[\"x\",\"y\"]", 0)}) +
                          "," + Collection("CommonModules.TutorialSettings", {settings}) + "]";
  const Definitions defs = Definitions::FromDocument(doc, Catalogue(), 1);
  const TutorialItem& a = *defs.Get<TutorialItem>("a");
  const TutorialItem& b = *defs.Get<TutorialItem>("b");
  EXPECT_EQ(a.ExceptionCase, (List<std::string>{"a"}));
  EXPECT_EQ(b.ExceptionCase, (List<std::string>{"x", "y"}));
  EXPECT_TRUE(a.PointerStatus);
  EXPECT_FALSE(b.PointerStatus);
  EXPECT_TRUE(a.TextStatus && a.IsActive && !a.GlowStatus);
  EXPECT_EQ(a.CompleteCondition, CompleteConditions::CutTree);
  const TutorialSettings& s = defs.Get<TutorialSettings>();
  EXPECT_TRUE(s.IsActive);
  EXPECT_EQ(s.FirstChestOnCaravanId, "first");
  EXPECT_EQ(s.HomeChestId, "home");
}

}  // namespace
}  // namespace cairn::quests_test

namespace cairn::quests_test {
namespace {

// An island whose trader shows up with the probability.
std::string IslandRecord(const std::string& id, const std::string& probability) {
  testsupport::LocationSpec spec;
  spec.Id = id;
  spec.Type = "RegularIsland";
  std::string record = testsupport::LocationRecord(spec);
  const std::string from = "\"questTraderProbability\":0,";
  return record.replace(record.find(from), from.size(), "\"questTraderProbability\":" + probability + ",");
}

// A quest only the trader gives.
std::string TraderQuestRecord(const QuestRow& row) {
  std::string record = QuestRecord(row);
  const std::string from = "\"isQuestTraderQuest\":false";
  return record.replace(record.find(from), from.size(), "\"isQuestTraderQuest\":true");
}

std::string Offer(const std::string& quest) {
  return "{\"questId\":" + Text(quest) + ",\"weight\":1,\"locationId\":" + Text("lucky") + "}";
}

// The test document with two more islands: "lucky" always shows the trader, "empty" never.
// The trader of "lucky" offers a hunt beside a quest the game does not have, and the chain's
// talk and way home are no quests either.
std::shared_ptr<Definitions> TraderDefs() {
  static const std::shared_ptr<Definitions> defs = [] {
    std::string doc = Document({}, {ConditionRecord("trader_hunt", kKill, {"wolf"}, 1)},
                               {TraderQuestRecord({.Id = "trader_hunt", .FromStart = true})});
    doc.pop_back();
    doc += "," + testsupport::LocationCollection(IslandRecord("lucky", "1") + "," + IslandRecord("empty", "0")) + "," +
           Collection("CommonModules.QuestTraderQuests", {Offer("ghost"), Offer("trader_hunt")}) + "]";
    return std::make_shared<Definitions>(Definitions::FromDocument(doc, Catalogue(), 1));
  }();
  return defs;
}

OnEnterLocationEvent Enter(const std::string& id) {
  OnEnterLocationEvent e;
  e.ID = id;
  return e;
}

// The player rests on "lucky".
void RestOnLucky(ItemsCore& c) {
  auto& travel = static_cast<GlobalMapTravelModuleState&>(c.Get<GlobalMapTravelModule>()->ModuleState());
  travel.From = std::string("lucky");
  travel.To = std::string("lucky");
}

// "lucky" as it was generated: its object table.
void GenerateLucky(ItemsCore& c, const Definitions& defs, const LocationState& island) {
  auto& objects = static_cast<LocationObjectsModuleState&>(c.Get<LocationObjectsModule>()->ModuleState());
  objects.Info.emplace();
  objects.Info->Add(defs.Get<Location>("lucky")->SceneName, Nullable<LocationState>(island));
}

TEST(QuestTrader, ShowsUpOnFirstEntryByChanceAndResetsOnLeaving) {
  ItemsCore c(Library(), TraderDefs());
  QuestTraderModule& trader = *c.Get<QuestTraderModule>();
  RestOnLucky(c);
  EXPECT_EQ(trader.GetQuestTraderState(), QuestTraderModule::CheckQuestTraderResult::NotActive);
  c.Events().PushEvent(Enter("lucky"));
  EXPECT_TRUE(trader.IsTraderOnLocation());
  EXPECT_TRUE(trader.NeedShowLeaveLocationNotification());
  EXPECT_EQ(trader.GetQuestTraderState(), QuestTraderModule::CheckQuestTraderResult::CanTakeQuest);
  // The island has no object table: no quest can be given, and the trader goes.
  EXPECT_EQ(c.Run<bool>("CommonModules.QuestTraderModule", "TryTakeQuest").ResultCode, CommandResultCode::Success);
  EXPECT_FALSE(trader.IsTraderOnLocation());
  // A second entry without leaving rolls nothing; leaving clears the location, so it rolls again.
  c.Events().PushEvent(Enter("lucky"));
  EXPECT_FALSE(trader.IsTraderOnLocation());
  const Location* lucky = TraderDefs()->Get<Location>("lucky");
  c.Events().PushEvent(LocationsGeneratorModule::OnLeaveLocationEvent{lucky});
  c.Events().PushEvent(Enter("lucky"));
  EXPECT_TRUE(trader.IsTraderOnLocation());
  EXPECT_EQ(trader.GetTalkToQuestTraderQuestId(), "talk");
  EXPECT_EQ(trader.GetTravelToHomeQuestTraderQuestId(), "home");
  EXPECT_TRUE(trader.GetAvailableTraderSpawnPoints().empty());
}

// Mended: the offer of no quest was read through a null record, and completing the drawn quest
// renewed a talk quest the game does not have, which threw inside the command that completed it.
TEST(QuestTrader, OffersOfNoQuestAreSkippedAndAChainOfNoQuestsGivesNothing) {
  ItemsCore t(Library(), TraderDefs());
  QuestTraderModule& trader = *t.Get<QuestTraderModule>();
  QuestModule& quests = *t.Get<QuestModule>();
  RestOnLucky(t);
  t.Events().PushEvent(Enter("lucky"));
  LocationState island;
  island.Objects.emplace();
  GenerateLucky(t, *TraderDefs(), island);

  const auto taken = t.Run<bool>("CommonModules.QuestTraderModule", "TryTakeQuest");
  ASSERT_EQ(taken.ResultCode, CommandResultCode::Success);
  EXPECT_TRUE(taken.Result);
  EXPECT_EQ(trader.GetTakenQuestId(), "trader_hunt");
  ASSERT_EQ(t.Run("CommonModules.StatisticModule", "StoreStatitic", ActionType::Kill, std::string("wolf"), 1).ResultCode,
            CommandResultCode::Success);
  EXPECT_TRUE(quests.GetQuestState(QuestParameterType::IsCompleted, std::string("trader_hunt")));
  EXPECT_EQ(trader.GetQuestTraderState(), QuestTraderModule::CheckQuestTraderResult::QuestTaken) << "no talk to pass";
}

// The trader's quests on "lucky": a hunt and a harvest to draw from, then the chain's talk and
// travel home; all are the trader's, so none is taken on its own.
std::shared_ptr<Definitions> TraderQuestDefs() {
  static const std::shared_ptr<Definitions> defs = [] {
    std::string doc = Document(
        {}, {ConditionRecord("trader_hunt", kKill, {"wolf"}, 1), ConditionRecord("trader_harvest", 3, {"palm"}, 1),
             ConditionRecord("talk", kGet, {"shell"}, 1), ConditionRecord("home", kGet, {"rope"}, 1)});
    const std::string quests = "\"TypeName\":\"CommonModules.QuestConfig\",\"Data\":[";
    doc.insert(doc.find(quests) + quests.size(),
               TraderQuestRecord({.Id = "trader_hunt", .FromStart = true}) + "," +
                   TraderQuestRecord({.Id = "trader_harvest", .FromStart = true}) + "," +
                   TraderQuestRecord({.Id = "talk", .FromStart = true}) + "," +
                   TraderQuestRecord({.Id = "home", .FromStart = true}) + ",");
    doc.pop_back();
    doc += "," + testsupport::LocationCollection(IslandRecord("lucky", "1")) + "," +
           Collection("CommonModules.QuestTraderQuests", {Offer("trader_hunt"), Offer("trader_harvest")}) + "]";
    return std::make_shared<Definitions>(Definitions::FromDocument(doc, Catalogue(), 1));
  }();
  return defs;
}

// The island's object table holds a dead mob: the hunt cannot be done there, so the harvest is
// drawn whatever the roll; completing it gives the talk, and the talk the way home.
TEST(QuestTrader, PicksAQuestTheIslandCanStillGiveAndChainsTheTalkAndTheWayHome) {
  ItemsCore t(Library(), TraderQuestDefs());
  QuestTraderModule& trader = *t.Get<QuestTraderModule>();
  QuestModule& quests = *t.Get<QuestModule>();
  RestOnLucky(t);
  t.Events().PushEvent(Enter("lucky"));
  ASSERT_EQ(trader.GetQuestTraderState(), QuestTraderModule::CheckQuestTraderResult::CanTakeQuest);
  // The objects the island was generated with, the crab killed already.
  LocationState island;
  island.Objects.emplace();
  LocationMobObjectState crab;
  crab.Id = 1;
  crab.IsAlive = false;
  island.Objects->Add(1, Poly<LocationObjectState>(crab));
  GenerateLucky(t, *TraderQuestDefs(), island);
  for (const char* id : {"trader_hunt", "trader_harvest", "talk", "home"})
    EXPECT_FALSE(quests.GetQuestState(QuestParameterType::IsTaken, std::string(id))) << id << " is the trader's to give";

  const auto taken = t.Run<bool>("CommonModules.QuestTraderModule", "TryTakeQuest");
  ASSERT_EQ(taken.ResultCode, CommandResultCode::Success);
  EXPECT_TRUE(taken.Result);
  EXPECT_EQ(trader.GetTakenQuestId(), "trader_harvest");
  EXPECT_TRUE(quests.GetQuestState(QuestParameterType::IsTaken, std::string("trader_harvest")));
  EXPECT_FALSE(quests.GetQuestState(QuestParameterType::IsTaken, std::string("trader_hunt")));
  EXPECT_EQ(trader.GetQuestTraderState(), QuestTraderModule::CheckQuestTraderResult::QuestTaken);

  const auto store = [&](ActionType type, const std::string& id) {
    ASSERT_EQ(t.Run("CommonModules.StatisticModule", "StoreStatitic", type, id, 1).ResultCode,
              CommandResultCode::Success);
  };
  store(ActionType::Harvest, "palm");
  EXPECT_TRUE(quests.GetQuestState(QuestParameterType::IsCompleted, std::string("trader_harvest")));
  EXPECT_TRUE(quests.GetQuestState(QuestParameterType::IsTaken, std::string("talk"))) << "the chain goes on with the talk";
  EXPECT_EQ(trader.GetQuestTraderState(), QuestTraderModule::CheckQuestTraderResult::CanPassQuest);
  EXPECT_FALSE(quests.GetQuestState(QuestParameterType::IsTaken, std::string("home")));
  store(ActionType::Get, "shell");
  EXPECT_TRUE(quests.GetQuestState(QuestParameterType::IsCompleted, std::string("talk")));
  EXPECT_TRUE(quests.GetQuestState(QuestParameterType::IsTaken, std::string("home"))) << "then with the way home";
  // Passed once the talk is rewarded at the trader and the drawn quest's reward is taken.
  for (const char* quest : {"talk", "trader_harvest"}) {
    EXPECT_NE(trader.GetQuestTraderState(), QuestTraderModule::CheckQuestTraderResult::QuestPassed) << quest;
    ASSERT_EQ(t.Run("CommonModules.QuestModule", "CollectReward", std::string(quest), false).ResultCode,
              CommandResultCode::Success);
  }
  EXPECT_EQ(trader.GetQuestTraderState(), QuestTraderModule::CheckQuestTraderResult::QuestPassed);
}

TEST(QuestTraderRecords, TheStateIsAnArrayOfFive) {
  QuestTraderModuleState state;
  state.LocationId = LocationItemHashName(7);
  state.IsTraderOnLocation = true;
  state.TakenQuestId = QuestHashName(300);
  EXPECT_EQ(HexOf(state), "95 07 c3 c2 c0 cd 01 2c");
}

}  // namespace
}  // namespace cairn::quests_test
