// Achievements: the saved records, the default state, the trackers of every task type, stage
// rewards, saved entries that no longer fit their definitions, and extra-mob kills.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "achievements_core.h"
#include "core/events/event_errors.h"
#include "core/random/argument_errors.h"
#include "logic/building/building_module.h"
#include "logic/building/building_state.h"
#include "logic/commerce/unique_trade_module.h"
#include "logic/crafting/broken_factories_module.h"
#include "logic/crafting/work_benches_module.h"
#include "logic/crafting/in_hand_craft_module.h"
#include "logic/crafting/work_bench_events.h"
#include "logic/items/mail_storage_module.h"
#include "logic/locations/island_object_defs.h"
#include "logic/locations/island_objects_interaction_resolver_module.h"
#include "logic/locations/location_objects_module.h"
#include "logic/locations/travel_events.h"
#include "logic/progression/collectable_items_module.h"
#include "logic/progression/statistic_module.h"
#include "logic/survival/experience_module.h"
#include "tests/core/formats/format_test_util.h"

namespace cairn::achievements_test {
namespace {

using formats_test::HexOf;
constexpr std::string_view kModule = "CommonModules.AchievementModule";

// Raises a location-mob kill by pushing the registration event directly, without a command. Left
// at their defaults, weapon and type describe a kill with no weapon at all.
void KillAt(EventManager& events, const std::string& mob, const std::vector<std::string>& tags,
            const std::string& weapon = "", ItemType type = ItemType::None) {
  // The list is static so the configs outlive this call, and it holds unique_ptr so that growing
  // the vector moves the pointers and not the configs. Storing EnemyConfig by value would let a
  // later push_back invalidate the address an earlier event handed out.
  static std::vector<std::unique_ptr<EnemyConfig>> configs;  // the event points at its config
  configs.push_back(std::make_unique<EnemyConfig>());
  configs.back()->Id = mob;
  configs.back()->Tags = tags;
  events.PushEvent(OnMobDeathRegistrationEvent{weapon, type, configs.back().get()});
}

TEST(AchievementRecords, StagesWriteAsArraysOfTheirFields) {
  AchievementStageData stage;
  stage.Counter = -1;
  // In MessagePack 92 opens an array of two, ff is the one-byte form of -1, and c2 is false, so
  // the counter is signed and comes before the claimed flag.
  EXPECT_EQ(HexOf(stage), "92 ff c2");
  AchievementsModuleState state;
  state.AchievementsData.push_back({WithIdItemHashName(5), {{3, true}}});
  // Read from the outside in: 91 is the state with its one field, 91 the list with one entry, 92
  // 05 an entry with id 5, 91 its list of one stage, and 92 03 c3 that stage with counter 3 and
  // its reward claimed.
  EXPECT_EQ(HexOf(state), "91 91 92 05 91 92 03 c3");
}

TEST(AchievementRecords, ANewGameHasOneEntryPerAchievementInDefinitionOrder) {
  // The ids run b, a, c on purpose: a state sorted by name would start with a, so the checks on
  // data[0] and data[2] prove that the order comes from the definitions.
  const auto defs = Defs({AchievementRecord("b", {"t1", "t2"}), AchievementRecord("a", {}), AchievementRecord("c", {"t3"})},
                         {TaskRecord({.Id = "t1"}), TaskRecord({.Id = "t2"}), TaskRecord({.Id = "t3"})});
  AchievementsCore core(defs);
  const auto& data = core.State().AchievementsData;
  ASSERT_EQ(data.size(), 3u);
  EXPECT_EQ(data[0].AchievementId, WithIdItemHashName("b"));
  EXPECT_EQ(data[0].StageData.size(), 2u);
  EXPECT_TRUE(data[1].StageData.empty()) << "an achievement without stages";
  EXPECT_EQ(data[2].AchievementId, WithIdItemHashName("c"));
  for (const auto& entry : data)
    for (const auto& stage : entry.StageData) {
      EXPECT_EQ(stage.Counter, 0);
      EXPECT_FALSE(stage.RewardClaimed);
    }
  const auto* task = defs->Get<AchievementsTaskDef>("t1");
  // TaskRow offers no third parameter, so this pins what the definition holds when a test gives
  // none: an empty list.
  EXPECT_TRUE(task->Param3.empty());
  EXPECT_EQ(task->GetDescriptionTextKey(), "t1_desc");
  EXPECT_EQ(core.Wrapper("b").Def().GetTitleTextKey(), "b_title");
}

// One stage of the given task, and what the game does before the counter is read.
struct TrackerCase {
  std::string Name;
  // The id has to be "t", because the test builds an achievement whose single stage is "t" and
  // expects the announcement to carry that name.
  TaskRow Task;
  std::function<void(AchievementsCore&)> Play;
  // The value expected in stage 0 once Play has returned. It may pass the task's Count, as in the
  // collectable case, where 5 arrive for a Count of 2.
  int Counter;
  bool Completed;  // the completion was announced
};

std::vector<TrackerCase> TrackerCases() {
  // Both lambdas capture by value. The factory name is a reference parameter and this helper is a
  // local, while the cases are played after the function has returned, so a capture by reference
  // would dangle.
  auto speedUp = [](bool ok, const std::string& factory) {
    return [=](AchievementsCore& core) {
      core.c.Events().PushEvent(work_bench_events::SpeedUpCraftEvent{nullptr, factory, 5, ok});
    };
  };
  return {
      {"kill: empty filters count location and extra mobs",
       {.Id = "t", .Type = 0, .Count = 3},
       [](AchievementsCore& core) {
         // One kill of each sort: the wolf arrives as a location event and the imp through the
         // extra-mob command. With no filters both count, which gives 2 of 3 and no completion.
         KillAt(core.c.Events(), "wolf", {});
         core.Run(std::string_view("CommonModules.AddMobModule"), "OnKillAddMob", std::string("imp"),
                  std::string("spear"), ItemType::Trident);
       },
       2, false},
      {"kill: a weapon family counts its members only",
       {.Id = "t", .Type = 0, .Count = 5, .Param2 = {"Swords"}},
       [](AchievementsCore& core) {
         // Both weapons are one-handed, so the family has to tell sword from axe: the blade counts
         // and the axe does not.
         KillAt(core.c.Events(), "wolf", {}, "blade", ItemType::OnehandedSword);
         KillAt(core.c.Events(), "wolf", {}, "axe", ItemType::OnehandedAxe);
       },
       1, false},
      {"kill: a weapon id counts kills by that item",
       {.Id = "t", .Type = 0, .Count = 5, .Param2 = {"blade"}},
       [](AchievementsCore& core) {
         // The two weapons share a type and differ in id, so a tracker that fell back on the type
         // would count 2 here.
         KillAt(core.c.Events(), "wolf", {}, "blade", ItemType::OnehandedSword);
         KillAt(core.c.Events(), "wolf", {}, "knife", ItemType::OnehandedSword);
       },
       1, false},
      {"kill: a location mob matches by tag, an extra mob only by id",
       {.Id = "t", .Type = 0, .Count = 5, .Param1 = {"beast"}},
       [](AchievementsCore& core) {
         // The wolf counts through its tag. The extra mob "beast_spawn" does not, since its id is
         // compared whole and not by prefix, and "beast" does, which makes 1 + 0 + 1 = 2.
         KillAt(core.c.Events(), "wolf", {"beast"});
         core.c.Events().PushEvent(OnAddMobKilledEvent{"beast_spawn", ItemType::None, ""});
         core.c.Events().PushEvent(OnAddMobKilledEvent{"beast", ItemType::None, ""});
       },
       2, false},
      {"kill: the completing kill is the last counted",
       {.Id = "t", .Type = 0, .Count = 1},
       [](AchievementsCore& core) {
         // The first kill reaches the Count of 1 and announces the completion. The second must
         // neither raise the counter to 2 nor announce again.
         KillAt(core.c.Events(), "wolf", {});
         KillAt(core.c.Events(), "wolf", {});
       },
       1, true},
      {"speed-up: only successful ones count", {.Id = "t", .Type = 1, .Count = 2, .Param1 = {"forge"}},
       [=](AchievementsCore& core) {
         // Three speed-ups and one that counts: the first failed, the second succeeded at the
         // listed forge, and the third succeeded at an oven the filter leaves out.
         speedUp(false, "forge")(core);
         speedUp(true, "forge")(core);
         speedUp(true, "oven")(core);
       },
       1, false},
      {"level: the counter is the new level",
       {.Id = "t", .Type = 2, .Count = 3},
       [](AchievementsCore& core) { core.c.Events().PushEvent(LevelUpEvent{3}); }, 3, true},
      {"harvest: adds the harvested count",
       {.Id = "t", .Type = 3, .Count = 10, .Param1 = {"berry"}},
       [](AchievementsCore& core) {
         // The counter grows by the amount in the event and not by one per event, so four berries
         // give 4. The apples carry the same amount, which would show as 8 if the filter let them
         // through.
         core.c.Events().PushEvent(HarvestItemEvent{"berry", 4});
         core.c.Events().PushEvent(HarvestItemEvent{"apple", 4});
       },
       4, false},
      {"collectable: one event may overshoot",
       {.Id = "t", .Type = 5, .Count = 2},
       [](AchievementsCore& core) { core.c.Events().PushEvent(CollectableItemsUpdateEvent{"shell", 5}); }, 5, true},
      {"talk: one per opening",
       {.Id = "t", .Type = 6, .Count = 2},
       [](AchievementsCore& core) { core.c.Events().PushEvent<OnDidavuOpenEvent>(); }, 1, false},
      {"repair: a listed trade completes",
       {.Id = "t", .Type = 7, .Count = 2, .Param1 = {"trade_a", "trade_b"}},
       [](AchievementsCore& core) {
         // The event carries the hash of the trade's id while the task lists ids as text, so the
         // two can match only when both go through the same hash. Matching the second listed trade
         // shows that the list is not read just at its first entry.
         core.c.Events().PushEvent(CompleteUniqueTrade{WithIdItemHashName("trade_b").Value});
         core.c.Events().PushEvent(CompleteUniqueTrade{WithIdItemHashName("other").Value});
       },
       1, false},
      {"craft: without a product filter each bench craft counts 1; \"Craft\" alone takes none",
       {.Id = "t", .Type = 8, .Count = 5},
       [](AchievementsCore& core) {
         // The event names its factory and no product. With an empty filter that is enough to
         // count, once per event.
         work_bench_events::CraftCompleteEvent bench;
         bench.FactoryId = "forge";
         core.c.Events().PushEvent(bench);
         core.c.Events().PushEvent(bench);
       },
       2, false},
      {"craft: \"Craft\" names in-hand crafts, so a bench craft does not count",
       {.Id = "t", .Type = 8, .Count = 5, .Param1 = {"Craft"}},
       [](AchievementsCore& core) {
         // The same event as in the case above. The filter alone differs, and it turns a count
         // into 0.
         work_bench_events::CraftCompleteEvent bench;
         bench.FactoryId = "forge";
         core.c.Events().PushEvent(bench);
       },
       0, false},
      {"travel: the listed islands",
       {.Id = "t", .Type = 9, .Count = 2, .Param1 = {"isle"}},
       [](AchievementsCore& core) {
         // A repeated arrival at the same island counts again: the two visits to isle reach the
         // Count of 2, and home between them adds nothing.
         core.c.Events().PushEvent(IslandReachedEvent{"isle"});
         core.c.Events().PushEvent(IslandReachedEvent{"home"});
         core.c.Events().PushEvent(IslandReachedEvent{"isle"});
       },
       2, true},
      {"upgrade: the listed buildings",
       {.Id = "t", .Type = 11, .Count = 2, .Param1 = {"wall_2"}},
       [](AchievementsCore& core) {
         // The filter is met by the building id in the second argument, so wall_2 counts and
         // roof_2 does not.
         core.c.Events().PushEvent(UpgradeBuildEvent{7, "wall_2"});
         core.c.Events().PushEvent(UpgradeBuildEvent{8, "roof_2"});
       },
       1, false},
      {"kill from start: counts the kills since",
       {.Id = "t", .Type = 10, .Count = 2, .Param1 = {"wolf"}},
       [](AchievementsCore& core) {
         // A new game has no earlier wolf kills, so the counter shows just this one. The bear is
         // outside the filter.
         KillAt(core.c.Events(), "wolf", {});
         KillAt(core.c.Events(), "bear", {});
       },
       1, false},
  };
}

TEST(AchievementTrackers, EachTaskTypeCountsWhatItsFiltersLetThrough) {
  for (const TrackerCase& test : TrackerCases()) {
    SCOPED_TRACE(test.Name);
    // A new core for each case keeps counters and recorded events from leaking into the next one.
    AchievementsCore core(Defs({AchievementRecord("a", {"t"})}, {TaskRecord(test.Task)}));
    test.Play(core);
    EXPECT_EQ(core.Stage("a", 0).Counter, test.Counter);
    // The announcement names the task "t" and not the achievement "a", and it numbers the stage 1
    // although its index in the state is 0.
    const std::vector<std::string> completed = {"Complete t 1"};
    // The whole list is compared, so a case that does not complete also fails on any other
    // achievement event, such as an update.
    EXPECT_EQ(core.Events.Names, test.Completed ? completed : std::vector<std::string>{});
  }
}

TEST(AchievementTrackers, AStageSetCompleteStillCountsItsNextEventAndThenStops) {
  AchievementsCore core(Defs({AchievementRecord("a", {"t"})}, {TaskRecord({.Id = "t", .Type = 9, .Count = 3})}));
  // The command raises the counter to the Count of 3 and reports an update, but announces no
  // completion and leaves the tracker listening.
  ASSERT_EQ(core.Run(kModule, "CompleteCurrent", std::string("a")), CommandResultCode::Success);
  EXPECT_EQ(core.Events.Names, (std::vector<std::string>{"Update"})) << "no completion yet";
  core.c.Events().PushEvent(IslandReachedEvent{"isle"});
  core.c.Events().PushEvent(IslandReachedEvent{"isle"});
  // The first arrival takes the counter from 3 to 4 and brings the late completion. The tracker
  // then stops, so the second arrival changes nothing; without the stop the counter would be 5.
  EXPECT_EQ(core.Stage("a", 0).Counter, 4);
  EXPECT_EQ(core.Events.Names, (std::vector<std::string>{"Update", "Complete t 1"}));
}

TEST(AchievementTrackers, ATaskOfAnotherTypeOrNoTrackerIsRefused) {
  AchievementsModuleState state;
  // One entry with one stage, so that the reference {&state, 0, 0} used below names a stage that
  // exists.
  state.AchievementsData.push_back({WithIdItemHashName(1), {{}}});
  AchievementsTaskDef task;
  task.Id = "t";
  task.TaskType = AchievementTaskTypes::Craft;
  const auto defs = Defs({}, {});
  AchievementsCore core(defs);
  di::IServiceProvider& services = *core.c.Core;
  // The builder is put together by hand here, since the test needs to pass it a task that did not
  // come from loaded definitions.
  AchievementTaskTrackerBuilder builder(AchievementTrackerServices{
      .Definitions = defs.get(),
      .Events = &core.c.Events(),
      .Statistics = di::LazyDependency<StatisticModule>(services),
      .Experience = di::LazyDependency<IExperienceModule>(services),
      .WorkBenches = di::LazyDependency<WorkBenchesModule>(services),
      .BrokenFactories = di::LazyDependency<BrokenFactoriesModule>(services),
      .Building = di::LazyDependency<BuildingModule>(services),
      .UniqueTrades = di::LazyDependency<UniqueTradeModule>(services)});
  // A value with no tracker behind it. The builder must refuse it with an error rather than return
  // an empty tracker.
  task.TaskType = static_cast<AchievementTaskTypes>(40);
  EXPECT_THROW(builder.Get(task, {&state, 0, 0}), NotImplementedError);
  // A tracker that tells its base class it serves travel tasks. The base constructor compares that
  // with the task's own type, so handing it a craft task must fail before the tracker exists.
  struct WrongType : AchievementTaskTracker {
    WrongType(const AchievementsTaskDef& d, AchievementStageRef s) : AchievementTaskTracker(d, s, AchievementTaskTypes::Travel) {}
    AchievementTaskTypes Type() const override { return AchievementTaskTypes::Travel; }
  };
  task.TaskType = AchievementTaskTypes::Craft;
  // A try block stands here in place of EXPECT_THROW because the parameter name inside the error
  // is checked too.
  try {
    WrongType tracker(task, {&state, 0, 0});
    FAIL() << "a craft task was taken by the travel tracker";
  } catch (const ArgumentOutOfRangeError& e) {
    // The leading space belongs to the expected text: the comparison is exact.
    EXPECT_EQ(e.ParamName(), " def must be Travel Type");
  }
}

TEST(AchievementTrackers, KillsFromStartAreRecountedFromTheStatisticsOnEveryStart) {
  const auto defs = Defs({AchievementRecord("a", {"t"})},
                         {TaskRecord({.Id = "t", .Type = 10, .Count = 5, .Param1 = {"wolf", "bear"}})});
  AchievementsCore core(defs);
  // The kills go through the command and not a bare event, because the command stores them in the
  // statistics, and the recount on the next start reads from there.
  core.Run(std::string_view("CommonModules.AddMobModule"), "OnKillAddMob", std::string("wolf"), std::string(""),
           ItemType::None);
  core.Run(std::string_view("CommonModules.AddMobModule"), "OnKillAddMob", std::string("bear"), std::string(""),
           ItemType::None);
  // The two listed mobs are added together, 1 wolf + 1 bear = 2, in one counter.
  EXPECT_EQ(core.Stage("a", 0).Counter, 2);
  core.State().AchievementsData[0].StageData[0].Counter = 0;  // whatever was saved, the start recounts
  // The save carries a counter of 0 next to statistics that hold two kills. A result of 2 can
  // therefore come from the statistics alone.
  AchievementsCore loaded(defs, core.Save());
  EXPECT_EQ(loaded.Stage("a", 0).Counter, 2);
}

TEST(AchievementTrackers, ALevelStageReachedWhenBuiltAnnouncesAtTheNextLevelUp) {
  const auto defs = Defs({AchievementRecord("a", {"t"})}, {TaskRecord({.Id = "t", .Type = 2, .Count = 1})});
  AchievementsCore core(defs);
  // The level is read from the module instead of being written here, so the test does not depend
  // on the level a new game starts with. It needs at least 1 to have reached the stage's Count.
  const int32_t level = core.c.Get<ExperienceModule>()->GetLvl();
  ASSERT_GE(level, 1);
  // The counter already stands at the current level, which meets the Count of 1, yet the recorder
  // has heard nothing.
  EXPECT_EQ(core.Stage("a", 0).Counter, level);
  EXPECT_TRUE(core.Events.Names.empty());
  // The next level-up makes the tracker look at its counter again, and the completion that was
  // already due is announced then.
  core.c.Events().PushEvent(LevelUpEvent{level + 1});
  EXPECT_EQ(core.Events.Names, (std::vector<std::string>{"Complete t 1"}));
}

TEST(Achievements, AReachedStagePaysOnceToTheMail) {
  // Both stages count island arrivals, with Counts of 1 and 2, so one arrival completes the first
  // and leaves the second halfway.
  AchievementsCore core(Defs({AchievementRecord("a", {"t1", "t2"})},
                             {TaskRecord({.Id = "t1", .Type = 9, .Count = 1, .Rewards = "{\"stone\":3,\"rope\":1}"}),
                              TaskRecord({.Id = "t2", .Type = 9, .Count = 2, .Rewards = "{\"sand\":1}"})}));
  MailStorageModule& mail = *core.c.Get<MailStorageModule>();
  // Not reached, no wrapper, an index beyond the stages: nothing.
  for (int stage : {0, 1, 5, -1}) core.Run(kModule, "GetReward", std::string("a"), stage);
  core.Run(kModule, "GetReward", std::string("ghost"), 0);
  EXPECT_TRUE(mail.GetAllItems().empty());
  EXPECT_TRUE(core.Events.Names.empty());

  core.c.Events().PushEvent(IslandReachedEvent{"isle"});
  // Starts at -1 so that the 0 checked below must have been written by the call.
  int32_t stage = -1;
  EXPECT_TRUE(core.Wrapper("a").CanGetAnyReward(stage));
  EXPECT_EQ(stage, 0);
  EXPECT_EQ(core.Stage("a", 1).Counter, 1) << "the second stage counts alongside";
  // The second call finds the reward claimed. Were it paid again, the mail would hold 6 stone and
  // the event list would have another Update and Take.
  core.Run(kModule, "GetReward", std::string("a"), 0);
  core.Run(kModule, "GetReward", std::string("a"), 0);
  EXPECT_EQ(mail.Count(GameItemHashName("stone")), 3);
  EXPECT_EQ(mail.Count(GameItemHashName("rope")), 1);
  // The order is part of the check: the completion comes when the stage is reached, the update and
  // the take when the reward is collected.
  EXPECT_EQ(core.Events.Names, (std::vector<std::string>{"Complete t1 1", "Update", "Take t1 1"}));
  EXPECT_TRUE(core.Stage("a", 0).RewardClaimed);
  // The current stage moves on when a reward is claimed, here from 0 to 1, although stage 1 is not
  // reached yet.
  EXPECT_EQ(core.Wrapper("a").GetCurrStageData().first, 1);
  EXPECT_EQ(core.Wrapper("a").GetRewardTakenCount(), 1);
  EXPECT_FALSE(core.Wrapper("a").IsCompleted());

  // The second arrival brings the second stage to 2 of 2. The first stage has stopped counting and
  // is not touched.
  core.c.Events().PushEvent(IslandReachedEvent{"isle"});
  core.Run(kModule, "GetReward", std::string("a"), 1);
  const auto [index, last] = core.Wrapper("a").GetCurrStageData();
  // With both rewards claimed there is no current stage, so the index is -1, while the tracker
  // returned beside it is the last one and not null. A caller has to test the index.
  EXPECT_EQ(index, -1);
  EXPECT_EQ(last, core.Wrapper("a").TaskTracker().back().get());
  EXPECT_TRUE(core.Wrapper("a").IsCompleted());
  EXPECT_EQ(core.Wrapper("a").GetCompletedCount(), 2);
}

TEST(Achievements, SavedEntriesAreKeptAndGivenTheStagesTheirDefinitionsAdd) {
  AchievementsCore first(Defs({AchievementRecord("a", {"t1"}), AchievementRecord("gone", {"t1"})},
                              {TaskRecord({.Id = "t1", .Type = 9, .Count = 1})}));
  // The copy lands at index 2, behind "a" and "gone".
  first.State().AchievementsData.push_back(first.State().AchievementsData[0]);  // a repeated entry
  // A counter of 9 marks the copy, so the checks after loading can tell it from the first entry.
  first.State().AchievementsData[2].StageData[0].Counter = 9;
  // New definitions: "a" gains a stage, "gone" is removed, "fresh" is new.
  AchievementsCore loaded(Defs({AchievementRecord("a", {"t1", "t2"}), AchievementRecord("fresh", {"t2"})},
                               {TaskRecord({.Id = "t1", .Type = 9, .Count = 1}),
                                TaskRecord({.Id = "t2", .Type = 9, .Count = 2})},
                               2),
                          first.Save());
  const auto& data = loaded.State().AchievementsData;
  // Three saved entries, a, gone and the repeated a, stay in their places, and fresh is added
  // behind them.
  ASSERT_EQ(data.size(), 4u);
  EXPECT_EQ(data[0].StageData.size(), 2u) << "a zero stage appended";
  EXPECT_EQ(data[1].AchievementId, WithIdItemHashName("gone")) << "kept, without a wrapper";
  EXPECT_EQ(data[2].StageData.size(), 1u) << "the repeated entry is left as it was";
  EXPECT_EQ(data[2].StageData[0].Counter, 9);
  EXPECT_EQ(data[3].AchievementId, WithIdItemHashName("fresh")) << "appended by the definitions change";
  // Two wrappers for four entries: neither gone nor the repeated a gets one.
  EXPECT_EQ(loaded.Module().GetData().size(), 2u);
  loaded.c.Events().PushEvent(IslandReachedEvent{"isle"});
  loaded.c.Events().PushEvent(IslandReachedEvent{"isle"});
  // The stage added to "a" during the load is tracked like one from a new game: two arrivals give
  // 2.
  EXPECT_EQ(loaded.Stage("a", 1).Counter, 2);
  EXPECT_EQ(loaded.Stage("fresh", 0).Counter, 2);
}

TEST(AddMob, AKillIsStoredBeforeItIsAnnounced) {
  AchievementsCore core(Defs({}, {}));
  std::vector<int32_t> seen;
  struct Listener {
    StatisticModule* stats;
    std::vector<int32_t>* seen;
    Lifetime lifetime;
    const Lifetime& GetLifetime() const { return lifetime; }
    // The statistic is read inside the handler, at the moment of the announcement. If the kill
    // were stored afterwards, the list would be 0, 1 and not 1, 2.
    void On(const OnAddMobKilledEvent& e) { seen->push_back(stats->GetStatisticCount(ActionType::Kill, e.Id)); }
  } listener{core.c.Get<StatisticModule>().get(), &seen, {}};
  // The handler is bound to the address of the local listener, so the listener has to stay where
  // it is while the commands below run.
  core.c.Events().SubscribeTo(BindEventHandler<&Listener::On>(&listener));
  for (int i = 0; i < 2; ++i)
    core.Run(std::string_view("CommonModules.AddMobModule"), "OnKillAddMob", std::string("imp"), std::string(""),
             ItemType::None);
  EXPECT_EQ(seen, (std::vector<int32_t>{1, 2}));
}

TEST(AchievementDefinitions, TheLoadRefusesAStageWithoutATask) {
  // The message is checked as well as the type, because it has to name both the achievement and
  // the stage that has no task.
  try {
    CheckAchievementDefinitions(*Defs({AchievementRecord("a", {"t1", "missing"})}, {TaskRecord({.Id = "t1"})}));
    FAIL() << "accepted";
  } catch (const DefinitionsError& e) {
    EXPECT_NE(std::string(e.what()).find("AchievementsDef 'a': stage 'missing'"), std::string::npos) << e.what();
  }
  // A task type outside the known ones is refused at load even when no achievement uses the task.
  EXPECT_THROW(CheckAchievementDefinitions(*Defs({}, {TaskRecord({.Id = "t1", .Type = 12})})), DefinitionsError);
  // The same kind of data with nothing missing passes, so the refusals above come from what was
  // wrong in them.
  EXPECT_NO_THROW(CheckAchievementDefinitions(*Defs({AchievementRecord("a", {"t1"})}, {TaskRecord({.Id = "t1"})})));
}

}  // namespace
}  // namespace cairn::achievements_test
