// The start-up chain over scripted sub-tasks: its steps with their progress keys and status
// texts, the retries of failed steps and their pauses, the end on a final failure, the
// after-sign-in back-off, the version check by the table's order, the A/B override and the
// relay of a version record that asks for it.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "client/boot/initialize_game_task.h"
#include "core/events/lifetime.h"
#include "net/contract/network_manager.h"
#include "tests/support/client/fake_social_manager.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using engine::test::EngineTest;
using Trace = std::vector<std::string>;

// The default version table holds this one entry, and the version check accepts a table only when
// this text is in it. It has to equal the version the test app reports, or the tests that expect a
// full start-up end in a refusal instead.
constexpr const char* kRunningVersion = "0.56.3.3231";

// The results of the later steps, as the chain registers them.
struct FakeNetwork {};
// Empty, but a type of its own like its neighbours: game data asks for its parts by type, so two
// steps sharing one fake type could not be told apart.
struct FakeResources {};
struct FakeDefinitions {};
struct FakeExecutor {};
struct FakeLogic {};
struct FakeCommands {};
// Each default-built core makes its own four parts, while a copy shares them. That sharing lets a
// test compare the definitions in the game data with those in the logic task's result by pointer.
struct FakeCore {
  std::shared_ptr<FakeDefinitions> Definitions = std::make_shared<FakeDefinitions>();
  std::shared_ptr<FakeExecutor> CmdExecutor = std::make_shared<FakeExecutor>();
  std::shared_ptr<FakeLogic> LogicCore = std::make_shared<FakeLogic>();
  std::shared_ptr<FakeCommands> Commands = std::make_shared<FakeCommands>();
};
// Stands for the object built at the end of the chain. The inject list repeats the constructor's
// parameters in the same order, so a change to one must be made to the other. The command executor
// is registered by the chain but not asked for here.
struct FakeGameData {
  using CairnInject = di::Inject<std::shared_ptr<auth::ISocialManager>, std::shared_ptr<cairn::Config>,
                                 std::shared_ptr<InGameEventManager>, std::shared_ptr<FakeDefinitions>,
                                 std::shared_ptr<FakeLogic>, std::shared_ptr<FakeCommands>,
                                 std::shared_ptr<FakeNetwork>, std::shared_ptr<FakeResources>>;
  FakeGameData(std::shared_ptr<auth::ISocialManager> social, std::shared_ptr<cairn::Config> config,
               std::shared_ptr<InGameEventManager> events, std::shared_ptr<FakeDefinitions> defs,
               std::shared_ptr<FakeLogic> logic, std::shared_ptr<FakeCommands> commands,
               std::shared_ptr<FakeNetwork> network, std::shared_ptr<FakeResources> resources)
      : Social(std::move(social)), Config(std::move(config)), Events(std::move(events)), Defs(std::move(defs)),
        Logic(std::move(logic)), Commands(std::move(commands)), Network(std::move(network)),
        Resources(std::move(resources)) {}
  std::shared_ptr<auth::ISocialManager> Social;
  // The type is qualified because the member takes the same name: inside this class a plain Config
  // would change its meaning after this declaration.
  std::shared_ptr<cairn::Config> Config;
  std::shared_ptr<InGameEventManager> Events;
  std::shared_ptr<FakeDefinitions> Defs;
  std::shared_ptr<FakeLogic> Logic;
  std::shared_ptr<FakeCommands> Commands;
  std::shared_ptr<FakeNetwork> Network;
  std::shared_ptr<FakeResources> Resources;
};
// The chain is a template over these names, so its real sequencing runs here while every product
// of its later steps is a fake.
struct FakeTypes {
  using NetworkManager = FakeNetwork;
  using ResourceManager = FakeResources;
  using CoreResult = FakeCore;
  using Definitions = FakeDefinitions;
  using CommandExecutor = FakeExecutor;
  using LogicCore = FakeLogic;
  using Commands = FakeCommands;
  using GameData = FakeGameData;
};
using Chain = InitializeGameTask<FakeTypes>;

// One run's outcome: a value, or a failure (final or not).
template <class T>
struct Outcome {
  // Implicit on purpose: in a script such as {{social}} the outer braces are the list of runs and
  // the inner ones a single successful outcome.
  Outcome(T value) : Value(std::move(value)) {}  // NOLINT: a script lists values as they are
  // Value stays empty here, and that emptiness is what marks the run as a failure when the script
  // is played.
  Outcome(std::string failure, bool final) : Failure(std::move(failure)), Final(final) {}
  std::optional<T> Value;
  std::string Failure;
  bool Final = false;
};
// A failure the chain may retry; the sub-task reports it as a plain runtime error.
template <class T>
Outcome<T> Fails(std::string why) {
  return Outcome<T>(std::move(why), false);
}
// A failure that no retry can mend; the sub-task reports it as a FinalStartupError, which ends the
// chain at once.
template <class T>
Outcome<T> FailsForGood(std::string why) {
  return Outcome<T>(std::move(why), true);
}

// A sub-task that follows its script, one outcome a run (the last one again once it runs out),
// and notes in the trace when it runs, with what the chain shows then.
template <class T>
class ScriptedTask final : public GameTask<T> {
 public:
  // The trace is kept by pointer and must outlive the task. A non-empty own status is what the
  // chain shows while this sub-task runs, as the logic step's text does.
  ScriptedTask(engine::World& world, std::string name, std::vector<Outcome<T>> script, Trace& trace,
               std::string ownStatus = {})
      : GameTask<T>(world), name_(std::move(name)), script_(std::move(script)), trace_(&trace) {
    this->SetStatusMessage(std::move(ownStatus));
  }
  // A new script, and the runs forgotten.
  void Script(std::vector<Outcome<T>> script) {
    script_ = std::move(script);
    runTimes.clear();
  }
  // Set by RunChain once the chain exists; while it is null the trace shows empty brackets.
  const ITaskInfo* chain = nullptr;
  std::vector<double> runTimes;

 protected:
  async::Task<T> OnRun() override {
    // Noted before the outcome is picked: the pick below counts this run too, so the size is at
    // least one there.
    runTimes.push_back(this->World().Time().Time());
    trace_->push_back("run " + name_ + " [" + (chain ? chain->GetStatusMessage() : "") + "]");
    // With three outcomes, run 1 takes index 0, run 3 takes index 2, and run 5 takes index 2
    // again. The script must hold at least one outcome, because an empty one would make the index
    // wrap below zero.
    const Outcome<T>& next = script_[std::min(runTimes.size(), script_.size()) - 1];
    // The task comes back already finished, so a run takes no game time and the gaps between run
    // times are the chain's own pauses.
    if (next.Value) return async::FromResult(*next.Value);
    // Failures travel inside the returned task, not as a throw out of OnRun. The exception's type
    // is the only thing that tells the chain whether to try again.
    if (next.Final) return async::FromException<T>(std::make_exception_ptr(FinalStartupError(next.Failure)));
    return async::FromException<T>(std::make_exception_ptr(std::runtime_error(next.Failure)));
  }

 private:
  std::string name_;
  std::vector<Outcome<T>> script_;
  Trace* trace_;
};

// The identity of a signed-in player: its after-sign-in step says no as often as it is told to.
class FakeIdentity final : public auth::ProviderIdentity {
 public:
  FakeIdentity(EngineLog& log, Trace& trace, engine::World& world)
      : ProviderIdentity(auth::IdentityServices{nullptr, &log, nullptr}, auth::AccountConfig{}),
        trace_(&trace),
        world_(&world) {}
  // How many calls of the after-sign-in step still answer no; zero or less means the next one
  // succeeds.
  int refusals = 0;
  std::shared_ptr<auth::AbTestConfiguration> ab;
  bool abFails = false;
  std::vector<double> afterAuthTimes;

  async::Task<bool> OnAfterAuth(auth::IStatusHolder& status) override {
    afterAuthTimes.push_back(world_->Time().Time());
    // Reads the text from the status holder handed in, not from the chain pointer. The cast to a
    // reference throws if that holder is not also a task info, so the chain has to pass an object
    // that is both.
    trace_->push_back("after sign-in [" + dynamic_cast<ITaskInfo&>(status).GetStatusMessage() + "]");
    // Compared first, then lowered: starting from 3, the calls see 3, 2 and 1 and answer no, and
    // the fourth sees 0 and answers yes. Later calls go below zero and keep answering yes.
    return async::FromResult(refusals-- <= 0);
  }
  // Not a coroutine, so the throw leaves the call itself before any task exists; the chain has to
  // cope with that as well as with a failed task. The chain pointer is read unchecked and must be
  // set before the run.
  async::Task<std::shared_ptr<auth::AbTestConfiguration>> GetAbTestConfiguration() override {
    trace_->push_back("A/B [" + chain->GetStatusMessage() + "]");
    if (abFails) throw std::runtime_error("the A/B service is down");
    return async::FromResult(ab);
  }
  const ITaskInfo* chain = nullptr;

 private:
  Trace* trace_;
  engine::World* world_;
};

// Notes the start-up's events in the trace.
class EventNotes {
 public:
  explicit EventNotes(Trace& trace) : trace_(&trace) {}
  void OnProgress(const InitializeProgressEvent& e) { trace_->push_back("progress " + e.Step); }
  void OnConnection(const SendConnectionInfoEvent& e) { trace_->push_back("connection " + e.ConnectionInfo); }
  // The newest version is optional in the event; an absent one is written as "none", so the
  // expected traces can state it.
  void OnVersion(const OnLoadGameVersionEvent& e) {
    trace_->push_back("version served, newest " + e.LastAvailableGameVersion.value_or("none"));
  }
  void OnRefused(const contract::GameIncompatibleWithServerEvent& e) {
    // Any reason other than ServerWorks is written as WrongGameVersion, so a new reason would need
    // its own text here to be told apart.
    trace_->push_back(std::string("refused ") + (e.Error == contract::GameIncompatibleReason::ServerWorks ? "ServerWorks" : "WrongGameVersion") +
                      ", newest " + e.LastAvailableGameVersion.value_or("none"));
  }
  void Subscribe(InGameEventManager& events) {
    events.SubscribeTo(BindEventHandler<&EventNotes::OnProgress>(this));
    events.SubscribeTo(BindEventHandler<&EventNotes::OnConnection>(this));
    events.SubscribeTo(BindEventHandler<&EventNotes::OnVersion>(this));
    events.SubscribeTo(BindEventHandler<&EventNotes::OnRefused>(this));
  }
  const Lifetime& GetLifetime() const { return lifetime_; }

 private:
  Trace* trace_;
  Lifetime lifetime_;
};

// The chain wants a behaviour to be hosted by; this one adds nothing of its own.
class Host final : public engine::Behaviour {};

// Keeps the order given, which matters because the version check takes the last entry as the
// newest. Each version gets its own record, but copies of the table share those records.
// Definitions 5 and bundle NA2 are the starting values that the A/B tests compare against.
GameVersionsTable TableOf(std::vector<std::string> versions) {
  GameVersionsTable table;
  for (std::string& version : versions) {
    auto info = std::make_shared<GameVersionInfo>();
    info->DefinitionsVersion = 5;
    info->BundleManifest = "NA2";
    info->GameServerIp = "";
    table.emplace_back(std::move(version), std::move(info));
  }
  return table;
}

// Holds one scripted sub-task for each step, with defaults that all succeed. A test changes the
// scripts it cares about, calls RunChain, and then reads the shared trace, the run times and the
// outcome.
class InitializeGameTaskTest : public EngineTest {
 protected:
  InitializeGameTaskTest() {
    app.Resources().AddText("Config", "{}");
    config = Config::Load(app, ConfigSettings{LoadModes::ProviderNetwork, {}, {}}, world.Log());
    // Subscribed once here and not in RunChain, so a test that runs the chain several times still
    // sees each event noted once.
    notes.Subscribe(*events);
    identity->chain = nullptr;
  }

  // The chain over the scripts set so far; runs it to its end.
  void RunChain(int frameLimit = 2000, float frameSeconds = engine::test::kFrameSeconds) {
    InitializeGameParts<FakeTypes> parts;
    parts.Config = config;
    parts.EventManager = events;
    parts.AuthTask = &auth;
    parts.LoadGameVersionsTask = &versions;
    parts.InitializeNetworkTask = &network;
    parts.InitializeResourceManager = &resources;
    parts.InitCommandsTask = &logic;
    // Handed over at each call, so a test must set or clear the relay starter before running the
    // chain.
    parts.StartRelay = startRelay;
    chain = std::make_unique<Chain>(world, host, std::move(parts));
    // Replacing the chain destroyed the previous one, so every pointer to it is renewed before
    // anything runs and reads a status through it.
    for (const ITaskInfo** seen : {&auth.chain, &versions.chain, &network.chain, &resources.chain, &logic.chain}) {
      *seen = chain.get();
    }
    identity->chain = chain.get();
    // Both callbacks are in place before Run, so an outcome reached without waiting is not missed.
    chain->SubscribeOnComplete([this](const std::shared_ptr<FakeGameData>& data) {
      trace.push_back("completed");
      gameData = data;
    });
    chain->SubscribeOnFail([this](const std::exception_ptr& error) {
      try {
        // The chain wraps its failure, and the wrapper's text goes to the trace. The cause inside
        // is kept, because the tests ask of it whether the failure was final.
        std::rethrow_exception(error);
      } catch (const HandledTaskFailure& e) {
        trace.push_back(std::string("failed: ") + e.what());
        failure = e.Cause();
      }
    });
    static_cast<void>(chain->Run());
    // Stops at the frame limit even if the chain is still going, so each test checks the status
    // itself.
    RunUntil([&] { return chain->Status() != TaskStatus::InProgress; }, frameLimit, frameSeconds);
  }

  std::vector<std::string> PlainLines() const {
    std::vector<std::string> out;
    for (const auto& line : engine.log->Lines()) {
      if (line.Channel == EngineLogChannel::Plain) out.push_back(line.Text);
    }
    return out;
  }

  // Declared ahead of the notes, the identity and the sub-tasks, which all take its address.
  // Members are built in declaration order, so the identity likewise has to precede the social
  // manager, and that one the sign-in script.
  Trace trace;
  Host& host = world.CreateObject("~GameCore").AddComponent<Host>();
  std::shared_ptr<InGameEventManager> events = std::make_shared<InGameEventManager>(world.MainThread(), world.LogPtr());
  EventNotes notes{trace};
  std::shared_ptr<Config> config;
  std::shared_ptr<FakeIdentity> identity = std::make_shared<FakeIdentity>(world.Log(), trace, world);
  std::shared_ptr<auth::ISocialManager> social = std::make_shared<testsupport::FakeSocialManager>(identity);
  ScriptedTask<std::shared_ptr<auth::ISocialManager>> auth{world, "sign-in", {{social}}, trace};
  ScriptedTask<GameVersionsTable> versions{world, "versions", {{TableOf({kRunningVersion})}}, trace};
  ScriptedTask<std::shared_ptr<FakeNetwork>> network{world, "network", {{std::make_shared<FakeNetwork>()}}, trace};
  ScriptedTask<std::shared_ptr<FakeResources>> resources{
      world, "resources", {{std::make_shared<FakeResources>()}}, trace};
  ScriptedTask<FakeCore> logic{world, "logic", {{FakeCore{}}}, trace, "Initializing logic core..."};
  RelayStarter startRelay;
  std::unique_ptr<Chain> chain;
  std::shared_ptr<FakeGameData> gameData;
  std::exception_ptr failure;
};

TEST_F(InitializeGameTaskTest, TheStepsRunInOrderWithTheirProgressKeysAndStatusTexts) {
  // The number in "defs.7" becomes the definitions version, so the record should go from 5 and NA2
  // to 7 and NA3.
  identity->ab = std::make_shared<auth::AbTestConfiguration>(auth::AbTestConfiguration{"NA3", "defs.7"});
  RunChain();
  EXPECT_EQ(trace, (Trace{
                       "connection WiFi",
                       "progress ServerAuth",
                       "run sign-in [Authentication...]",
                       "progress ConfigLoading",
                       "run versions [Config loading...]",
                       "version served, newest 0.56.3.3231",
                       "progress CachedCommands",
                       "after sign-in [Offline/Online syncing...]",
                       "A/B [A/B testing...]",
                       "progress UdpNetworkInitializing",
                       "run network [Upd network...]",
                       "progress ResourcesInitializing",
                       "run resources [Resources initialization...]",
                       "progress LogicCoreInitializing",
                       "run logic [Initializing logic core...]",
                       "progress InitializeDone",
                       "completed",
                   }));
  EXPECT_EQ(chain->Status(), TaskStatus::Done);
  EXPECT_EQ(chain->GetStatusMessage(), "Resources initialization...") << "the last text of the chain's own stays";

  // The game data holds what the steps made.
  ASSERT_NE(gameData, nullptr);
  // These compare pointers: the game data must hold the very objects the steps returned, not equal
  // copies.
  EXPECT_EQ(gameData->Social, social);
  EXPECT_EQ(gameData->Config, config);
  EXPECT_EQ(gameData->Events, events);
  EXPECT_EQ(gameData->Network, network.TaskResult());
  EXPECT_EQ(gameData->Resources, resources.TaskResult());
  EXPECT_EQ(gameData->Defs, logic.TaskResult().Definitions);

  // The version check stored the record, and the A/B configuration overrode two of its fields.
  ASSERT_NE(config->GameVersionInfo(), nullptr);
  EXPECT_EQ(config->GameVersionInfo()->BundleManifest, "NA3");
  EXPECT_EQ(config->GameVersionInfo()->DefinitionsVersion, 7);

  std::vector<std::string> lines = PlainLines();
  // Status lines are left out because the bracketed texts in the trace cover them; what remains
  // must match in wording and order.
  std::erase_if(lines, [](const std::string& line) { return line.starts_with("Set status "); });
  EXPECT_EQ(lines, (std::vector<std::string>{"gameVersions loaded", "ab test config overrided", "ISocialManager added",
                                             "network adding", "network added", "before init resources",
                                             "res manager added", "core loaded", "definitions added",
                                             "cms executor added", "core added", "commands added",
                                             "service provide built"}));
}

TEST_F(InitializeGameTaskTest, AFailedStepIsRunAgainAtOnceThenEverySecond) {
  auth.Script({Fails<std::shared_ptr<auth::ISocialManager>>("offline"),
               Fails<std::shared_ptr<auth::ISocialManager>>("still offline"), {social}});
  RunChain();
  EXPECT_EQ(chain->Status(), TaskStatus::Done);
  ASSERT_EQ(auth.runTimes.size(), 3u);
  ASSERT_EQ(versions.runTimes.size(), 1u);
  const double frame = engine::test::kFrameSeconds;
  // Exact equality holds because game time moves only with frames, and none passes between the
  // first failure and its retry.
  EXPECT_EQ(auth.runTimes[1], auth.runTimes[0]) << "no pause before the first retry";
  EXPECT_GE(auth.runTimes[2] - auth.runTimes[1], 1.0);
  // A pause ends on a frame, so it may overrun the second by a little; the slack is counted in
  // frames.
  EXPECT_LT(auth.runTimes[2] - auth.runTimes[1], 1.0 + 2 * frame);
  EXPECT_GE(versions.runTimes[0] - auth.runTimes[2], 1.0) << "a second after the successful retry too, then a frame";
  EXPECT_LT(versions.runTimes[0] - auth.runTimes[2], 1.0 + 3 * frame);
  // Each failure logged by the sub-task and by the chain's safe run.
  EXPECT_EQ(TakeErrors().size(), 4u);
}

TEST_F(InitializeGameTaskTest, AFailureRetryingCannotChangeEndsTheChainThroughItsFailureCallback) {
  struct Case {
    const char* name;
    std::vector<Outcome<std::shared_ptr<FakeNetwork>>> script;
    std::size_t runs;
  };
  const std::vector<Case> cases = {
      {"at once", {FailsForGood<std::shared_ptr<FakeNetwork>>("the definitions do not build")}, 1},
      {"on a retry",
       {Fails<std::shared_ptr<FakeNetwork>>("offline"), FailsForGood<std::shared_ptr<FakeNetwork>>("the definitions do not build")},
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    trace.clear();
    // Setting the script also forgets the network's runs, so each case counts from zero. The
    // resources step keeps its script, so its runs are cleared by hand.
    network.Script(c.script);
    resources.runTimes.clear();
    RunChain();
    EXPECT_EQ(chain->Status(), TaskStatus::Failed);
    EXPECT_EQ(network.runTimes.size(), c.runs);
    EXPECT_EQ(resources.runTimes.size(), 0u) << "nothing after the failed step runs";
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back(), "failed: Handled fail in InitializeGameTask e: the definitions do not build");
    EXPECT_TRUE(IsFinalStartupError(failure));
    // Taken here so that one case's errors do not carry over to the next.
    static_cast<void>(TakeErrors());
  }
}

TEST_F(InitializeGameTaskTest, TheAfterSignInStepIsRetriedWithAGrowingPause) {
  // Three refusals make four calls, with three pauses between them.
  identity->refusals = 3;
  RunChain();
  EXPECT_EQ(chain->Status(), TaskStatus::Done);
  ASSERT_EQ(identity->afterAuthTimes.size(), 4u);
  const double frame = engine::test::kFrameSeconds;
  const std::vector<double> waits = {0.0, 0.5, 1.0};
  for (std::size_t i = 0; i < waits.size(); ++i) {
    const double waited = identity->afterAuthTimes[i + 1] - identity->afterAuthTimes[i];
    EXPECT_GE(waited, waits[i]) << i;
    EXPECT_LE(waited, waits[i] + 2 * frame) << i;
  }
  std::vector<int64_t> backOff;
  // The pause grows by 500 ms a retry and stops at 2000: retry 4 reaches the cap, and retry 5
  // stays there instead of going to 2500.
  for (int retry = 0; retry < 6; ++retry) backOff.push_back(CachedCommandsBackOff(retry).count());
  EXPECT_EQ(backOff, (std::vector<int64_t>{0, 500, 1000, 1500, 2000, 2000}));
}

TEST_F(InitializeGameTaskTest, TheVersionCheckGoesByTheTablesOrder) {
  struct Case {
    const char* name;
    GameVersionsTable table;
    bool serverWorks;
    bool accepted;
    std::string heard;
  };
  const std::vector<Case> cases = {
      {"served, the newest last", TableOf({"0.56.2.3100", kRunningVersion}), false, true,
       "version served, newest 0.56.3.3231"},
      {"served, an older one last", TableOf({kRunningVersion, "0.56.2.3100"}), false, true,
       "version served, newest 0.56.2.3100"},
      {"not in the table", TableOf({"0.56.2.3100", "0.57.0.4000"}), false, false,
       "refused WrongGameVersion, newest 0.57.0.4000"},
      {"an empty table", {}, false, false, "refused WrongGameVersion, newest none"},
      {"closed for works", TableOf({kRunningVersion}), true, false, "refused ServerWorks, newest none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    trace.clear();
    // The copy shares its records with the case's table, so the flags set below reach both; each
    // case has its own table, so none spill over.
    GameVersionsTable table = c.table;
    for (auto& [version, info] : table) {
      info->ServerWorks = c.serverWorks;
      info->CanUpdate = true;
    }
    // An accepted version is stored in the config, so a config shared between cases would still
    // hold a record when a later one is refused.
    const std::shared_ptr<Config> fresh = Config::Load(app, ConfigSettings{LoadModes::ProviderNetwork, {}, {}}, world.Log());
    EXPECT_EQ(CheckGameVersion(table, *fresh, *events), c.accepted);
    EXPECT_EQ(trace, Trace{c.heard});
    EXPECT_EQ(fresh->GameVersionInfo() != nullptr, c.accepted);
  }
}

TEST_F(InitializeGameTaskTest, ARefusedVersionEndsTheChainWithoutGameDataAfterAnHour) {
  versions.Script({{TableOf({"0.50.0.1000"})}});
  // The hour is 14400 frames of a quarter second; the limit of 20000 leaves room to see the chain
  // end by itself.
  RunChain(20000, 0.25f);
  // A refusal counts as done, not failed, so callers have to look at the missing game data to
  // notice it.
  EXPECT_EQ(chain->Status(), TaskStatus::Done);
  EXPECT_EQ(gameData, nullptr);
  EXPECT_EQ(chain->GetStatusMessage(), "Game version check failed!");
  EXPECT_GE(world.Time().Time(), 3600.0);
  EXPECT_TRUE(network.runTimes.empty());
  EXPECT_NE(std::find(trace.begin(), trace.end(), "refused WrongGameVersion, newest 0.50.0.1000"), trace.end());
}

TEST_F(InitializeGameTaskTest, AFailedAbRequestFailsTheChain) {
  // The first pass makes the request itself throw; in the second it succeeds, but its definitions
  // text carries no number to read.
  for (auto ab : {std::optional<auth::AbTestConfiguration>(), std::optional(auth::AbTestConfiguration{"NA3", "defs"})}) {
    trace.clear();
    identity->abFails = !ab.has_value();
    identity->ab = ab ? std::make_shared<auth::AbTestConfiguration>(*ab) : nullptr;
    RunChain();
    EXPECT_EQ(chain->Status(), TaskStatus::Failed);
    EXPECT_FALSE(IsFinalStartupError(failure));
    EXPECT_TRUE(network.runTimes.empty());
    static_cast<void>(TakeErrors());
  }
  // The second pass did offer NA3, so the bundle must not be overridden when the definitions part
  // cannot be read.
  EXPECT_EQ(config->GameVersionInfo()->BundleManifest, "NA2") << "a definition text without a number changes nothing";
}

TEST_F(InitializeGameTaskTest, ARecordThatAsksForTheRelayStartsIt) {
  GameVersionsTable relayed = TableOf({kRunningVersion});
  relayed[0].second->GameServerIp = "10.0.0.1:TCP/7777/";
  versions.Script({{relayed}});
  std::vector<rpc::IpEndPoint> started;
  startRelay = [&](const rpc::IpEndPoint& server) { started.push_back(server); };
  RunChain();
  EXPECT_EQ(chain->Status(), TaskStatus::Done);
  EXPECT_EQ(started, (std::vector<rpc::IpEndPoint>{{rpc::IpAddress::V4(10, 0, 0, 1), 7777}}));

  // The versions script repeats its last table, so the record still asks for a relay, now with
  // nothing to start it.
  startRelay = nullptr;
  RunChain();
  EXPECT_EQ(chain->Status(), TaskStatus::Failed) << "no relay in this build";
  static_cast<void>(TakeErrors());

  // The closing slash is optional. The rejected forms below lack the port, lack the protocol, and
  // have a word for the port.
  EXPECT_EQ(RelayServerEndPoint("10.0.0.1:TCP/7777"), (rpc::IpEndPoint{rpc::IpAddress::V4(10, 0, 0, 1), 7777}));
  for (const char* bad : {"10.0.0.1:TCP", "10.0.0.1/7777", "10.0.0.1:TCP/port/"}) {
    EXPECT_THROW(RelayServerEndPoint(bad), std::invalid_argument) << bad;
  }
}

// A plain test without the fixture, since the mapping needs neither a world nor a chain.
TEST(InitializeGameTaskParts, TheConnectionKind) {
  EXPECT_EQ(ConnectionInfoOf(engine::NetworkReachability::ReachableViaCarrierDataNetwork), "Mobile");
  EXPECT_EQ(ConnectionInfoOf(engine::NetworkReachability::ReachableViaLocalAreaNetwork), "WiFi");
  EXPECT_EQ(ConnectionInfoOf(engine::NetworkReachability::NotReachable), "None");
}

}  // namespace
}  // namespace cairn
