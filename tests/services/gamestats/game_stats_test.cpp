// Game statistics: the catalogue's validation messages (one table), the lookup and the reserved
// words; the builder's rules; the service's queue (threshold, chunks, upload interval, drops,
// immediate events), its checks against the catalogue, the flush driver, and the device
// behaviour over the games platform's fake.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/services/game_engine_event_listener.h"
#include "services/gamestats/game_stats_service.h"
#include "tests/support/services/games_platform_fixture.h"

namespace cairn {
namespace {

using sdk::FakeAnswer;
using sdk::GamesCall;

// Drives the statistics code from its catalogue outwards to the fake games platform. OneEvent
// gives the catalogue tests a valid base, which a case then alters; the service tests start from
// the same base with two more events that go at once. A record passes from the builder through the
// catalogue check into the queue, and from there in chunks to the behaviour's Submit, with an
// Upload after it when the interval allows. Service and test share one RecordingBehaviour, so a
// test steers it with ready and refuse and reads back what arrived, while it moves time itself
// through the engine driver.
GameStatsConfig OneEvent() {
  GameStatsConfig config;
  config.Events = {{"kills", "", {{"count_of", GameStatValueType::Long, true}, {"boss", GameStatValueType::Bool, false}}}};
  GameStatDefinition stat;
  stat.StatId = "total_kills";
  stat.Event = GameStatEventRef("kills");
  stat.PropertyKey = "count_of";
  stat.Aggregation = GameStatAggregation::Sum;
  stat.DisplayName = "Kills";
  stat.Description = "All kills";
  stat.IconFileName = "kills.png";
  config.Stats = {stat};
  return config;
}

std::vector<std::string> Errors(const GameStatsConfig& config) {
  std::vector<std::string> errors;
  config.Validate(errors);
  return errors;
}

// A case applies its change to a fresh valid catalogue and names the full list of messages it
// expects. The list is compared whole, so one message too many or another order fails as well.
// Positions count from zero: a nameless event added after 'kills' is #1, a keyless property added
// after 'count_of' and 'boss' is #2.
TEST(GameStatsCatalogueTest, ValidationReportsEachProblemWithItsMessage) {
  struct Case {
    const char* name;
    std::function<void(GameStatsConfig&)> change;
    std::vector<std::string> errors;
  };
  // The first row shows that the base itself is valid, so the messages of the other rows come from
  // their change. Reserved words match whatever their case or surrounding blanks, but the message
  // quotes the key as it was written: ' COUNT '.
  const std::vector<Case> cases{
      {"well formed", [](GameStatsConfig&) {}, {}},
      {"empty", [](GameStatsConfig& c) { c = GameStatsConfig(); }, {"No events declared: there is nothing to send"}},
      {"threshold equal to capacity", [](GameStatsConfig& c) { c.MaxPendingEvents = c.FlushThreshold = 20; }, {}},
      {"capacity below threshold",
       [](GameStatsConfig& c) {
         c.FlushThreshold = 20;
         c.MaxPendingEvents = 19;
       },
       {"Flush Threshold (20) is greater than Max Pending Events (19)"}},
      {"nameless event", [](GameStatsConfig& c) { c.Events.push_back({}); }, {"Event #1 has no name"}},
      {"long name", [](GameStatsConfig& c) { c.Events.push_back({std::string(101, 'e')}); },
       {"Event '" + std::string(101, 'e') + "' name is longer than 100"}},
      {"duplicate event", [](GameStatsConfig& c) { c.Events.push_back({"kills"}); }, {"Duplicate event 'kills'"}},
      {"too many properties",
       [](GameStatsConfig& c) {
         // Filled after the push, through back(): 'p0' to 'p25' make 26 properties, one over the
         // limit, and give a single message.
         c.Events.push_back({"wide"});
         for (int i = 0; i < 26; ++i) c.Events.back().Properties.push_back({"p" + std::to_string(i)});
       },
       {"Event 'wide' declares more than 25 properties"}},
      {"property without key", [](GameStatsConfig& c) { c.Events[0].Properties.push_back({}); },
       {"Event 'kills': property #2 has no key"}},
      {"long key", [](GameStatsConfig& c) { c.Events[0].Properties.push_back({std::string(101, 'k')}); },
       {"Event 'kills': property key '" + std::string(101, 'k') + "' is longer than 100"}},
      {"duplicate key", [](GameStatsConfig& c) { c.Events[0].Properties.push_back({"boss"}); },
       {"Event 'kills': duplicate property key 'boss'"}},
      {"confirmed reserved word", [](GameStatsConfig& c) { c.Events[0].Properties.push_back({" COUNT "}); },
       {"Event 'kills': property key ' COUNT ' is a reserved keyword (rejected by Play Console). Rename it"}},
      {"suspected reserved word", [](GameStatsConfig& c) { c.Events[0].Properties.push_back({"Select"}); },
       {"Event 'kills': property key 'Select' is a reserved keyword (likely rejected by Play Console). Rename it"}},
      {"progress without its property", [](GameStatsConfig& c) { c.Events.push_back({"progressUpdate"}); },
       {"Reserved event 'progressUpdate' must declare property 'currentProgress'"}},
      {"progress of the wrong type",
       [](GameStatsConfig& c) { c.Events.push_back({"progressUpdate", "", {{"currentProgress", GameStatValueType::Double}}}); },
       {"'currentProgress' must be Long or String, got Double"}},
      {"stat presentation missing",
       [](GameStatsConfig& c) {
         // With no id to quote, the messages name the stat by its position, event and property; a
         // stat that has one is called by it.
         c.Stats[0].StatId.clear();
         c.Stats[0].DisplayName = " ";
         c.Stats[0].Description.clear();
         c.Stats[0].IconFileName.clear();
         // One below the range, which starts at 1. OneEvent leaves the number alone, and the
         // repeated stat in the next row shows that it defaults to 1.
         c.Stats[0].SequenceNumber = 0;
       },
       {"Stat #0 (kills/count_of): Stat Id is required", "Stat #0 (kills/count_of): Stat Display Name is required",
        "Stat #0 (kills/count_of): Stat Description is required", "Stat #0 (kills/count_of): Icon File Name is required",
        "Stat #0 (kills/count_of): Sequence Number must be 1 or greater"}},
      {"stat id and sequence repeated", [](GameStatsConfig& c) { c.Stats.push_back(c.Stats[0]); },
       {"Stat 'total_kills': duplicate Stat Id 'total_kills'", "Stat 'total_kills': duplicate Sequence Number 1"}},
      {"stat of an unknown event",
       [](GameStatsConfig& c) {
         // The key is cleared as well, yet one message comes back: with no event to look in, the
         // check of the key is not reached.
         c.Stats[0].Event = GameStatEventRef("nope");
         c.Stats[0].PropertyKey.clear();
       },
       {"Stat 'total_kills': event 'nope' is not declared"}},
      {"stat fed by progress",
       [](GameStatsConfig& c) {
         // Event and property are declared as the reserved event demands, so the one objection
         // left is the use of that event for a stat.
         c.Events.push_back({"progressUpdate", "", {{"currentProgress", GameStatValueType::Long}}});
         c.Stats[0].Event = GameStatEventRef("progressUpdate");
         c.Stats[0].PropertyKey = "currentProgress";
       },
       {"Stat 'total_kills': 'progressUpdate' cannot feed a repetitive stat"}},
      {"stat without a key", [](GameStatsConfig& c) { c.Stats[0].PropertyKey.clear(); },
       {"Stat 'total_kills': Property Key is required, even for Count"}},
      {"stat of an undeclared key", [](GameStatsConfig& c) { c.Stats[0].PropertyKey = "gone"; },
       {"Stat 'total_kills': event 'kills' has no property 'gone'"}},
      {"sum of a bool", [](GameStatsConfig& c) { c.Stats[0].PropertyKey = "boss"; },
       {"Stat 'total_kills': Sum needs a numeric property, 'boss' is Bool"}},
      {"count of a bool",
       [](GameStatsConfig& c) {
         // Count takes a property of this type, while Sum refuses the same one in the row above.
         c.Stats[0].PropertyKey = "boss";
         c.Stats[0].Aggregation = GameStatAggregation::Count;
       },
       {}},
      {"filter property without operator", [](GameStatsConfig& c) { c.Stats[0].FilterProperty = "boss"; },
       {"Stat 'total_kills': filter property is set but the operator is None"}},
      {"filter operator without property",
       [](GameStatsConfig& c) { c.Stats[0].FilterOperator = GameStatFilterOperator::Equal; },
       {"Stat 'total_kills': filter operator is set without a property"}},
      {"filter on an undeclared property with no value",
       [](GameStatsConfig& c) {
         // Both problems of the filter are reported, the undeclared property first. An unknown
         // property does not end the filter's checks the way an unknown event ends those of the
         // key.
         c.Stats[0].FilterOperator = GameStatFilterOperator::Greater;
         c.Stats[0].FilterProperty = "gone";
       },
       {"Stat 'total_kills': filter reads 'gone', which event 'kills' does not declare",
        "Stat 'total_kills': filter has no value to compare with"}},
      {"competitive without limits", [](GameStatsConfig& c) { c.Stats[0].IsCompetitive = true; },
       {"Stat 'total_kills' is competitive and needs Min/Max limits (max must exceed min)"}},
  };
  for (const Case& c : cases) {
    GameStatsConfig config = OneEvent();
    c.change(config);
    EXPECT_EQ(Errors(config), c.errors) << c.name;
  }
}

// BuildLookup carries on past entries that Validate rejects: it skips the nameless event and the
// second 'kills', and reports both in catalogue order. The empty description proves that the first
// 'kills' stayed.
TEST(GameStatsCatalogueTest, TheLookupKeepsTheFirstOfANameAndTheBundledCatalogueIsValid) {
  GameStatsConfig config = OneEvent();
  config.Events.push_back({});
  config.Events.push_back({"kills", "later"});
  std::vector<std::string> reports;
  const auto lookup = config.BuildLookup([&](const std::string& line) { reports.push_back(line); });
  ASSERT_EQ(lookup.size(), 1u);
  EXPECT_TRUE(lookup.at("kills")->Description.empty());
  EXPECT_EQ(reports, (std::vector<std::string>{"event #1 has no name and is ignored",
                                               "duplicate event 'kills' in catalog, the later one is ignored"}));
  // Confirmed words and suspected ones are told apart: 'Select' is reserved but not confirmed,
  // which is why Validate words its two messages differently.
  EXPECT_TRUE(GameStatsReservedWords::IsConfirmedReserved(" COUNT "));
  EXPECT_FALSE(GameStatsReservedWords::IsConfirmedReserved("Select"));
  EXPECT_TRUE(GameStatsReservedWords::IsReserved("Select"));
  EXPECT_FALSE(GameStatsReservedWords::IsReserved(""));
  EXPECT_EQ(Errors(BundledGameStatsConfig()), std::vector<std::string>{});
}

// The first error is held and nothing more is stored after it, so 'ok' is missing although it is
// valid. Calls can thus be chained without a check between them.
TEST(GameStatsBuilderTest, TheFirstErrorSticksAndAKeyAddedAgainIsReplacedInPlace) {
  const GameStatEventBuilder failed =
      GameStatEventBuilder(nullptr, "e").With("name", static_cast<const char*>(nullptr)).With("", 1).With("ok", 2);
  EXPECT_EQ(failed.Error(), "property 'name' has null string value");
  EXPECT_TRUE(failed.Properties().empty());

  const GameStatEventBuilder replaced = GameStatEventBuilder(nullptr, "e").With("a", 1).With("b", true).With("a", 9);
  ASSERT_EQ(replaced.Properties().size(), 2u);
  EXPECT_EQ(replaced.Properties()[0].ToString(), "a=9");
  EXPECT_EQ(replaced.Properties()[1].ToString(), "b=True");

  GameStatEventBuilder wide(nullptr, "e");
  for (int i = 0; i < 25; ++i) wide = wide.With("k" + std::to_string(i), i);
  EXPECT_TRUE(wide.Error().empty());
  // 'k0' to 'k24' already fill the limit of 25. 'k3' replaces one of them and is accepted, 'k25'
  // would be the 26th and is not, so the limit applies to new keys.
  EXPECT_TRUE(wide.With("k3", 0).Error().empty());
  EXPECT_EQ(wide.With("k25", 0).Error(), "more than 25 properties");
  EXPECT_EQ(GameStatEventBuilder(nullptr, "e").With(std::string(101, 'x'), 1).Error(),
            "property key '" + std::string(101, 'x') + "' is longer than 100");
  EXPECT_EQ(GameStatEventBuilder(nullptr, "e").With("t", std::string(1025, 't')).Error(),
            "property 't' string value is longer than 1024");
  EXPECT_EQ(GameStatEventBuilder(nullptr, "e").WithEnum("kind", std::nullopt).Error(),
            "property 'kind' has null enum value");
  // A builder without a service still collects and checks properties, as the lines above rely on;
  // Record then answers with an error instead of using the null.
  EXPECT_EQ(GameStatEventBuilder(nullptr, "e").Record().Error(), "GameStatEventBuilder is not initialized");
  const GameStatRecord record{"e", {GameStatValue::Double("d", 1.5), GameStatValue::String("s", "x")}};
  EXPECT_EQ(record.ToString(), "e {d=1.5, s=\"x\"}");
}

// Takes every chunk; refuses while told to.
class RecordingBehaviour final : public IGameStatsBehaviour {
 public:
  std::string Name() const override { return "Recording"; }
  bool IsReady() const override { return ready; }
  void Inject(ServicesManager&) override {}
  async::Task<bool> Initialize() override { co_return true; }
  // A refusal returns before anything is noted, so chunks and submitted hold accepted batches
  // only.
  Callback<> Submit(const std::vector<GameStatRecord>& batch) override {
    if (refuse) return Callback<>(false, "refused");
    chunks.push_back(batch.size());
    for (const GameStatRecord& record : batch) submitted.push_back(record.ToString());
    return Callback<>::Success;
  }
  Callback<> Upload() override {
    ++uploads;
    return Callback<>::Success;
  }
  // Tests switch these two in mid-run. While ready is false the service keeps its records and does
  // not call Submit; with refuse set, Submit is called and answers with an error.
  bool ready = true;
  bool refuse = false;
  std::vector<std::size_t> chunks;
  std::vector<std::string> submitted;
  int uploads = 0;
};

// Runs the service over the recording behaviour unless a test brings its own. 'kills' is the
// ordinary event that waits in the queue; 'now' and 'progressUpdate' go at once.
class GameStatsServiceTest : public test::GamesPlatformTest {
 protected:
  std::shared_ptr<GameStatsService> Start(std::shared_ptr<IGameStatsBehaviour> use = nullptr,
                                          const std::function<void(GameStatsConfig&)>& tune = nullptr) {
    GameStatsConfig config = OneEvent();
    config.Events.push_back({"now", "", {}, true});
    config.Events.push_back({"progressUpdate", "", {{"currentProgress", GameStatValueType::Long, true}}});
    // Runs once the events are in, so a test can change the whole catalogue, and before the copy
    // that the service gets.
    if (tune) tune(config);
    auto service = Add(std::make_shared<GameStatsService>(std::make_shared<GameStatsConfig>(config),
                                                          use ? use : behaviour));
    Load();
    EXPECT_TRUE(Finish(service->Initialize()));
    return service;
  }
  // Sets 'count_of' because the catalogue requires it: a bare Record of 'kills' is refused.
  Callback<> Kill(GameStatsService& service, std::int64_t n = 1) {
    return service.New(GameStatEventRef("kills")).With("count_of", n).Record();
  }
  std::vector<std::string> Warnings() const {
    std::vector<std::string> lines;
    for (const auto& line : engine.log->Lines())
      if (line.Channel == EngineLogChannel::Warning) lines.push_back(line.Text);
    return lines;
  }
  std::shared_ptr<RecordingBehaviour> behaviour = std::make_shared<RecordingBehaviour>();
};

TEST_F(GameStatsServiceTest, TheTwentiethRecordSendsInChunksOfThirtyAndUploadsAtMostEveryThirtySeconds) {
  auto service = Start();
  // One short of the threshold of 20, so they wait; the next record sends all twenty as one chunk
  // and uploads.
  for (int i = 0; i < 19; ++i) EXPECT_TRUE(Kill(*service).IsSuccess());
  EXPECT_EQ(service->PendingCount(), 19u);
  EXPECT_TRUE(Kill(*service).IsSuccess());
  EXPECT_EQ(behaviour->chunks, std::vector<std::size_t>{20});
  EXPECT_EQ(behaviour->uploads, 1);

  // Not ready: 75 records wait, then go as 30, 30 and 15; the upload is held back within 30 s.
  behaviour->ready = false;
  // The threshold is passed, but nothing is handed over and the 75 stay queued, well under the
  // default capacity of 200.
  for (int i = 0; i < 75; ++i) Kill(*service);
  EXPECT_EQ(service->Flush(false).Error(), "Recording is not ready, 75 events kept in queue");
  behaviour->ready = true;
  // Submitting and uploading are separate steps: the three chunks go although no time has passed
  // since the first upload, and the upload alone is held back.
  EXPECT_TRUE(service->Flush(false).IsSuccess());
  EXPECT_EQ(behaviour->chunks, (std::vector<std::size_t>{20, 30, 30, 15}));
  EXPECT_EQ(behaviour->uploads, 1);
  // The queue is empty by now, so force overrides both the interval and the lack of records.
  EXPECT_TRUE(service->Flush(true).IsSuccess());
  EXPECT_EQ(behaviour->uploads, 2);
  // No time has passed since the forced upload, so this puts the next flush one second beyond the
  // interval.
  engine.driver.Advance(31);
  for (int i = 0; i < 20; ++i) Kill(*service);
  EXPECT_EQ(behaviour->uploads, 3);

  // A refused chunk stays queued with the rest.
  behaviour->refuse = true;
  // The twentieth record sets off a flush by itself, and the refusal leaves all 20 where they
  // were.
  for (int i = 0; i < 20; ++i) Kill(*service);
  EXPECT_EQ(service->PendingCount(), 20u);
  EXPECT_EQ(service->Flush(false).Error(), "refused");
}

TEST_F(GameStatsServiceTest, AFullQueueDropsTheOldestAndWarnsAtTheFirstAndEveryFiftiethDrop) {
  behaviour->ready = false;
  auto service = Start();
  // Fills the queue to its capacity without a drop, and without a warning about the behaviour not
  // being ready.
  for (int i = 0; i < 200; ++i) Kill(*service, i);
  EXPECT_EQ(Warnings().size(), 0u);
  // A hundred more push out the records numbered 0 to 99, so number 100 is now the oldest.
  for (int i = 200; i < 300; ++i) Kill(*service, i);
  EXPECT_EQ(service->PendingCount(), 200u);
  EXPECT_EQ(service->DroppedCount(), 100);
  EXPECT_EQ(service->Pending().front().ToString(), "kills {count_of=100}");
  // A hundred drops give three lines, at 1, 50 and 100, so a long wait does not flood the log.
  std::vector<std::string> drops;
  for (const std::string& line : Warnings())
    if (line.find("queue is full") != std::string::npos) drops.push_back(line);
  EXPECT_EQ(drops, (std::vector<std::string>{
                       "[GameStatsService] queue is full (200), dropping oldest events. Dropped so far: 1",
                       "[GameStatsService] queue is full (200), dropping oldest events. Dropped so far: 50",
                       "[GameStatsService] queue is full (200), dropping oldest events. Dropped so far: 100"}));
}

// Mended: a record sent at once that a failed flush left queued was dropped like an ordinary one,
// and with only such records queued the oldest of them went.
TEST_F(GameStatsServiceTest, ARecordSentAtOnceStaysQueuedThroughAFullQueue) {
  behaviour->ready = false;
  auto service = Start(nullptr, [](GameStatsConfig& config) { config.MaxPendingEvents = 3; });
  // Success means that the record was accepted, not sent: the flush finds the behaviour not ready.
  EXPECT_TRUE(service->New(GameStatEventRef("kills")).With("count_of", 7).RecordAndFlush().IsSuccess());
  // With room for three: 7, 0 and 1 fill the queue, 2 pushes out 0, and 3 pushes out 1. That
  // leaves 7, 2 and 3 after two drops; 7 is the oldest but was sent at once, so it is passed over.
  for (int i = 0; i < 4; ++i) Kill(*service, i);
  std::vector<std::string> queued;
  for (const GameStatRecord& record : service->Pending()) queued.push_back(record.ToString());
  EXPECT_EQ(queued, (std::vector<std::string>{"kills {count_of=7}", "kills {count_of=2}", "kills {count_of=3}"}));
  EXPECT_EQ(service->DroppedCount(), 2);

  behaviour->ready = true;
  ASSERT_TRUE(service->Flush(false).IsSuccess());
  behaviour->ready = false;
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(service->RecordProgress(i).IsSuccess());
  // The queue is full of records it must keep, so this one is dropped on arrival and counted as
  // the third.
  Kill(*service, 10);
  queued.clear();
  for (const GameStatRecord& record : service->Pending()) queued.push_back(record.ToString());
  EXPECT_EQ(queued, (std::vector<std::string>{"progressUpdate {currentProgress=0}", "progressUpdate {currentProgress=1}",
                                              "progressUpdate {currentProgress=2}"}))
      << "with only records sent at once queued, the new ordinary one is the oldest ordinary one";
  EXPECT_EQ(service->DroppedCount(), 3);
}

// Mended: the seconds left were written with a fixed decimal ("30.0") where the log's form has
// at most one and none for a whole number.
TEST_F(GameStatsServiceTest, AHeldBackUploadTellsTheSecondsLeftWithAtMostOneDecimal) {
  auto service = Start(nullptr, [](GameStatsConfig& config) { config.VerboseLog = true; });
  EXPECT_TRUE(service->Flush(true).IsSuccess());
  Kill(*service);
  EXPECT_TRUE(service->Flush(false).IsSuccess());
  // The forced upload started the 30 seconds. With none gone the line says 30; after 12.5 it says
  // 17.5.
  engine.driver.Advance(12.5);
  Kill(*service);
  EXPECT_TRUE(service->Flush(false).IsSuccess());
  // Only the upload is held back. Both records were submitted, each by its own flush.
  EXPECT_EQ(behaviour->chunks, (std::vector<std::size_t>{1, 1}));
  EXPECT_EQ(behaviour->uploads, 1);
  std::vector<std::string> held;
  for (const auto& line : engine.log->Lines())
    if (line.Text.find("upload throttled") != std::string::npos) held.push_back(line.Text);
  EXPECT_EQ(held, (std::vector<std::string>{"[GameStatsService] upload throttled, 30 s left of the min interval",
                                            "[GameStatsService] upload throttled, 17.5 s left of the min interval"}));
}

// Mended: the driver started its timer and its listener in a world that was quitting.
TEST_F(GameStatsServiceTest, TheDriverDoesNotStartInAWorldThatQuits) {
  world.Quit();
  Frames(1);
  ASSERT_TRUE(world.IsQuitting());
  auto service = Start();
  // The service starts and has its driver, but the driver stays idle. Find answers null instead of
  // making a listener, so asking does not change the result.
  ASSERT_NE(service->FlushDriver(), nullptr);
  EXPECT_FALSE(service->FlushDriver()->IsRunning());
  EXPECT_EQ(GameEngineEventListener::Find(world), nullptr);
}

TEST_F(GameStatsServiceTest, RecordsAreCheckedAgainstTheCatalogueAndNeverThrow) {
  GameStatsService idle;
  EXPECT_EQ(idle.Record(GameStatEventRef("kills")).Error(), "GameStatsService is not initialized (state Null)");
  auto service = Start();
  EXPECT_EQ(service->Record(GameStatEventRef("")).Error(), "Game stat event name is empty");
  EXPECT_EQ(service->Record(GameStatEventRef("nope")).Error(),
            "Unknown game stat event 'nope'. Add it to the catalog and regenerate the constants");
  EXPECT_EQ(service->Record(GameStatEventRef("kills")).Error(), "'kills': required property 'count_of' is missing");
  EXPECT_EQ(service->New(GameStatEventRef("kills")).With("count_of", 1.5).Record().Error(),
            "'kills': property 'count_of' is declared as Long, got Double");
  // The error held by the builder comes out at Record, with the event's name in front.
  EXPECT_EQ(service->New(GameStatEventRef("kills")).With("name", static_cast<const char*>(nullptr)).Record().Error(),
            "'kills': property 'name' has null string value");
  // An undeclared property costs a warning, not the record, unlike a wrong type or a missing
  // required property. The count of 1 also shows that the refused records above were not queued.
  EXPECT_TRUE(service->New(GameStatEventRef("kills")).With("count_of", 1).With("extra", 2).Record().IsSuccess());
  EXPECT_EQ(service->PendingCount(), 1u);
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_EQ(Warnings()[0],
            "[GameStatsService] 'kills': property 'extra' is not declared in the catalog, the backend will reject this event");
  // An event that goes at once takes the queue with it.
  EXPECT_TRUE(service->Record(GameStatEventRef("now")).IsSuccess());
  EXPECT_EQ(behaviour->chunks, std::vector<std::size_t>{2});
  // A second upload with no time gone since the first: records sent at once are not held to the
  // interval.
  EXPECT_TRUE(service->RecordProgress(7).IsSuccess());
  EXPECT_EQ(behaviour->submitted.back(), "progressUpdate {currentProgress=7}");
  EXPECT_EQ(behaviour->uploads, 2);
}

TEST_F(GameStatsServiceTest, TheDriverFlushesEveryMinuteWithRecordsAndForcesOnPause) {
  auto service = Start();
  Kill(*service);
  // One second short of the driver's minute. A single record is far below the threshold, so it is
  // the driver that sends it later.
  engine.driver.RunFor(59);
  EXPECT_TRUE(behaviour->chunks.empty());
  engine.driver.RunFor(2);
  EXPECT_EQ(behaviour->chunks, std::vector<std::size_t>{1});
  EXPECT_EQ(behaviour->uploads, 1);
  // A pause with nothing queued still asks for an upload: it is forced.
  GameEngineEventListener::Instance(world).ApplicationPause(true);
  // The last upload was only a second or so ago, so an unforced flush would have been held back.
  EXPECT_EQ(behaviour->uploads, 2);
  GameEngineEventListener::Instance(world).ApplicationPause(false);
  EXPECT_EQ(behaviour->uploads, 2);
}

TEST_F(GameStatsServiceTest, TheDeviceBehaviourHandsRecordsToThePlatformOnlyWhileSignedIn) {
  auto device = std::make_shared<GooglePlayGamesGameStats>();
  games = Add(std::make_shared<GooglePlayGamesService>());
  GooglePlayGameStatsBootstrap::Register(world);
  auto service = Start(device);
  Finish(games->Initialize());
  EXPECT_EQ(service->RecordProgress(3).Error(), "");  // queued: not signed in yet
  // Force lifts the upload interval, not the need for a ready behaviour, and the record stays
  // queued.
  EXPECT_EQ(service->Flush(true).Error(), "GooglePlayGames (GPGS) is not ready, 1 events kept in queue");
  EXPECT_TRUE(platform->RecordedEvents().empty());

  platform->SetSignedIn(true);
  platform->Script(GamesCall::RequestEventsUpload, FakeAnswer::Success());
  // Takes the waiting progress record along, so two events reach the cloud, the older one first.
  EXPECT_TRUE(service->New(GameStatEventRef("kills")).With("count_of", 2).With("boss", true).RecordAndFlush().IsSuccess());
  Frames(2);
  const std::vector<sdk::PlayerEvent> uploaded = gamesCloud->UploadedEvents(platform->Player().Id);
  ASSERT_EQ(uploaded.size(), 2u);
  EXPECT_EQ(uploaded[0].Name, "progressUpdate");
  EXPECT_EQ(uploaded[1].Name, "kills");
  ASSERT_EQ(uploaded[1].Properties.size(), 2u);
  // Properties arrive in the order With added them and keep their types, an integer and then a
  // boolean.
  EXPECT_EQ(uploaded[1].Properties[0].Integer, 2);
  EXPECT_EQ(uploaded[1].Properties[1].Type, sdk::PlayerEventProperty::Kind::Boolean);
  EXPECT_TRUE(uploaded[1].Properties[1].Boolean);
  // Once uploaded, the events are in the cloud's list and no longer in the platform's own.
  EXPECT_TRUE(platform->RecordedEvents().empty());
}

}  // namespace
}  // namespace cairn
