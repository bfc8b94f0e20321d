// The SDK core service, remote configuration, the analytics service's back ends and crash
// reporting, over the SDK fakes in an Android world.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/application.h"
#include "engine/async/cancellation.h"
#include "engine/async/main_loop.h"
#include "engine/sdk/main_loop_answers.h"
#include "platform/sdk/fake_service_sdks.h"
#include "services/analytics/analytics_back_ends.h"
#include "services/analytics/analytics_service.h"
#include "services/checks/internet_service.h"
#include "services/crash/crash_handler_controllers.h"
#include "services/firebase/firebase_remote_config_service.h"
#include "services/firebase/firebase_service.h"
#include "services/firebase/service_sdks.h"
#include "services/play/time_service.h"
#include "tests/support/platform/sdk_fakes.h"
#include "tests/support/services/services_fixture.h"

namespace cairn {
namespace {

// An obviously fake key of the reporter's form.
constexpr const char* kFakeCrashKey = "0000fa4e";

// Handed to the fixture's base class, so the tests of FirebaseTest run with Android as their
// platform. FirebaseEditorTest passes the Linux editor instead, where the core service connects
// without the SDK.
void Android(engine::ApplicationSettings& s) { s.Info.Platform = engine::RuntimePlatform::Android; }

// Looks for the text anywhere within a line, so a test names just the part it cares about. One
// match or several give the same result; CountLogged() is for tests where the number matters.
bool Logged(CapturingEngineLog& log, const std::string& text) {
  const auto lines = log.Lines();
  return std::any_of(lines.begin(), lines.end(), [&](const auto& l) { return l.Text.find(text) != std::string::npos; });
}
int CountLogged(CapturingEngineLog& log, const std::string& text) {
  const auto lines = log.Lines();
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const auto& l) { return l.Text.find(text) != std::string::npos; }));
}

// Places the fakes in the world's ServiceSdks before each test body and keeps its own pointers to
// them. A test scripts a fake and reads its calls through the same object that the services use.
class FirebaseTest : public test::ServicesTest {
 protected:
  FirebaseTest() : ServicesTest(&Android) {}
  void SetUp() override {
    ServiceSdks& sdks = ServiceSdks::Of(world);
    sdks.Core = core;
    sdks.Analytics = analytics;
    sdks.EngineAnalytics = engineAnalytics;
    sdks.RemoteConfig = remote;
  }
  void TearDown() override {
    // Many of these tests provoke failures on purpose, so the logged errors are taken before the
    // base class tears down.
    engine.TakeErrors();
    ServicesTest::TearDown();
  }
  std::shared_ptr<FirebaseRemoteConfigSettings> RemoteSettings(int timeoutMs) {
    auto settings = std::make_shared<FirebaseRemoteConfigSettings>();
    settings->InitializationTimeout = timeoutMs;
    settings->DefaultValuesSettings = std::make_shared<FirebaseRemoteConfigValuesSettings>();
    // The key "offers" is there twice on purpose: the tests expect the first entry, "[1]", to win,
    // both in what the SDK is given and in what GetValue() returns.
    settings->DefaultValuesSettings->DefaultValues = {{"offers", "[1]"}, {"offers", "[2]"}, {"motd", "hello"}};
    return settings;
  }

  // Must stay above the fakes: members are initialised in the order of their declaration, and
  // three of the fakes take this object in their constructors.
  engine::MainLoopAnswers answers{engine.mainLoop};
  std::shared_ptr<sdk::FakeSdkCore> core = std::make_shared<sdk::FakeSdkCore>(answers, test::FailTheTest());
  std::shared_ptr<sdk::FakeAnalyticsSdk> analytics = std::make_shared<sdk::FakeAnalyticsSdk>(answers);
  std::shared_ptr<sdk::FakeEngineAnalytics> engineAnalytics = std::make_shared<sdk::FakeEngineAnalytics>();
  std::shared_ptr<sdk::FakeRemoteConfigSdk> remote = std::make_shared<sdk::FakeRemoteConfigSdk>(answers, test::FailTheTest());
};

// ---- the SDK core ----

TEST_F(FirebaseTest, AnAvailableCheckConnectsAppliesTheSwitchesAndLogsTheStatusTwice) {
  // The status arrives two frames after the check is asked for, so Initialize() has to wait for it
  // across frames.
  core->ScriptCheck({sdk::DependencyStatus::Available, sdk::Latency::Frames(2)});
  analytics->InstanceId = "instance-1";
  analytics->SessionId = 77;
  auto service = Add(std::make_shared<FirebaseService>());
  Load();
  int connected = 0;
  // Added before Initialize(), so that a connection made during it is counted.
  service->AddOnConnected(Handler<>::Of([&] { ++connected; }));
  EXPECT_TRUE(Finish(service->Initialize()));
  Frames(2);
  EXPECT_TRUE(service->IsConnected());
  EXPECT_EQ(service->State(), ServiceState::Success);
  EXPECT_EQ(connected, 1);
  EXPECT_EQ(core->LogLevel(), sdk::SdkLogLevel::Error);
  EXPECT_TRUE(core->IsCrashCollectionEnabled());
  EXPECT_EQ(core->CallCount("SetReportUncaughtExceptionsAsFatal"), 1u);
  EXPECT_EQ(core->CallCount("SetAnalyticsCollectionEnabled"), 1u);
  EXPECT_TRUE(Logged(*engine.log, "DependencyStatus.Available True Status: Available"));
  // A successful run logs the status twice. The failing runs in the next test log it once, so the
  // count tells the two paths apart.
  EXPECT_EQ(CountLogged(*engine.log, "DefaultName: [DEFAULT]"), 2);
  EXPECT_TRUE(Logged(*engine.log, "[FirebaseService] analyticsInstanceId instance-1, sessionId 77"));
}

TEST_F(FirebaseTest, AnUnavailableOrBrokenCheckFailsWithoutConnecting) {
  // The second round scripts no status at all, which stands for a check that breaks instead of
  // answering. Both rounds must end in the same Failed state without a call to the connected
  // handler.
  for (const std::optional<sdk::DependencyStatus> status :
       {std::optional(sdk::DependencyStatus::UnavailableUpdaterequired), std::optional<sdk::DependencyStatus>()}) {
    // The fixture is shared by both rounds, so the log is emptied for the count of one status line
    // below to hold in the second round too.
    engine.log->Clear();
    core->ScriptCheck({status});
    auto service = std::make_shared<FirebaseService>();
    entries.clear();
    Add(service);
    Load();
    int connected = 0;
    service->AddOnConnected(Handler<>::Of([&] { ++connected; }));
    EXPECT_FALSE(Finish(service->Initialize()));
    EXPECT_FALSE(service->IsConnected());
    EXPECT_EQ(service->State(), ServiceState::Failed);
    EXPECT_EQ(connected, 0);
    EXPECT_EQ(CountLogged(*engine.log, "DefaultName:"), 1);
    engine.TakeErrors();
  }
}

TEST_F(FirebaseTest, WaitsWhileAnotherThreadsCheckRuns) {
  core->ScriptCheck({sdk::DependencyStatus::Available});
  // As long as the value is not kCheckDone, the service holds its own check back: five frames pass
  // with no call. Once the value is kCheckDone, exactly one check follows.
  core->SetOtherThreadCheck(42);
  auto service = Add(std::make_shared<FirebaseService>());
  Load();
  const auto init = service->Initialize();
  Frames(5);
  EXPECT_EQ(core->CallCount("CheckAndFixDependencies"), 0u);
  core->SetOtherThreadCheck(sdk::ISdkCore::kCheckDone);
  EXPECT_TRUE(Finish(init));
  EXPECT_EQ(core->CallCount("CheckAndFixDependencies"), 1u);
}

class FirebaseEditorTest : public test::ServicesTest {
 protected:
  // Unlike FirebaseTest, this fixture puts no fakes into ServiceSdks, so the success below does
  // not rest on a scripted check.
  FirebaseEditorTest() : ServicesTest([](engine::ApplicationSettings& s) { s.Info.Platform = engine::RuntimePlatform::LinuxEditor; }) {}
};

TEST_F(FirebaseEditorTest, TheEditorConnectsWithoutTheSdk) {
  auto service = Add(std::make_shared<FirebaseService>());
  Load();
  EXPECT_TRUE(Finish(service->Initialize()));
  EXPECT_TRUE(service->IsConnected());
  EXPECT_EQ(service->State(), ServiceState::Success);
}

// ---- remote configuration ----

TEST_F(FirebaseTest, RemoteConfigurationFetchesActivatesAndFallsBackToTheFirstDefault) {
  // The core needs five frames to connect and the fetch three more, so the configuration has to
  // wait for both in turn before it can succeed.
  core->ScriptCheck({sdk::DependencyStatus::Available, sdk::Latency::Frames(5)});
  remote->ScriptFetch({true, sdk::Latency::Frames(3)});
  // "motd" differs from its default and "offers" is empty, which gives one key answered by the
  // server and one by the defaults.
  remote->Server = {{"motd", "remote hello"}, {"offers", ""}};
  auto firebase = Add(std::make_shared<FirebaseService>());
  auto config = Add(std::make_shared<FirebaseRemoteConfigService>(), {RemoteSettings(10000)});
  Load();
  // This local task hides the fixture's member of the same name for the rest of the test. It is
  // not finished here, because the configuration's own Initialize() is to do the waiting.
  const auto core = firebase->Initialize();
  EXPECT_TRUE(Finish(config->Initialize()));
  EXPECT_EQ(config->State(), ServiceState::Success);
  EXPECT_EQ(remote->Defaults().at("offers"), "[1]");
  EXPECT_EQ(remote->Calls().at(1), (sdk::SdkCall{"Fetch", "0"}));
  EXPECT_EQ(config->GetValue("motd")->StringValue(), "remote hello");
  EXPECT_EQ(config->GetValue("offers")->StringValue(), "[1]");  // empty remotely: the first default
  EXPECT_EQ(config->GetValue("unknown"), nullptr);
  // GetValue() asks the SDK anew at each call: the same key gave "remote hello" above, and now
  // that reading it fails it gives the default "hello" and logs the reason.
  remote->Broken = {"motd"};
  EXPECT_EQ(config->GetValue("motd")->StringValue(), "hello");
  EXPECT_TRUE(Logged(*engine.log, "[FirebaseRemoteConfigService] Failed to get value for key 'motd': remote value unavailable"));
  EXPECT_TRUE(Logged(*engine.log, "[FirebaseRemoteConfigService] Initialized"));
}

// Mended: both used to raise out of the initialisation, which ended the services manager's pass.
TEST_F(FirebaseTest, WithoutTheSdkCoreRemoteConfigurationFailsAndTheServicesAfterItComeUp) {
  // No core service is added, so the configuration finds none and fails. The clock is added after
  // it to show that the pass goes on to the next service.
  auto config = Add(std::make_shared<FirebaseRemoteConfigService>(), {RemoteSettings(10000)});
  auto after = Add(std::make_shared<TimeService>(std::make_shared<LocalTimeServiceBehaviour>()));
  Load();
  const auto pass = manager->InitializeServices();
  engine.driver.RunUntil([&] { return pass.IsCompleted(); }, 600);
  // The status is checked as well as the states, because an exception out of a service's
  // initialisation would end the pass as something other than RanToCompletion.
  EXPECT_EQ(pass.Status(), async::TaskStatus::RanToCompletion);
  EXPECT_EQ(config->State(), ServiceState::Failed);
  EXPECT_EQ(after->State(), ServiceState::Success);
  EXPECT_TRUE(Logged(*engine.log, "[FirebaseRemoteConfigService] No SDK core service"));
  // The defaults answer even though the initialisation failed, so callers get a value without
  // asking for the state first.
  EXPECT_EQ(config->GetValue("motd")->StringValue(), "hello");
}

TEST_F(FirebaseTest, ACoreThatNeverConnectsTimesOutAfterTenSecondsAndTheDefaultsAnswer) {
  // The last argument keeps the check unanswered until AnswerPending() is called, so the core
  // stays unconnected for as long as the test wants.
  core->ScriptCheck({sdk::DependencyStatus::Available, sdk::Latency::AtOnce(), /*Never=*/true});
  auto firebase = Add(std::make_shared<FirebaseService>());
  auto config = Add(std::make_shared<FirebaseRemoteConfigService>(), {RemoteSettings(FirebaseRemoteConfigSettings::kDefaultTimeoutMs)});
  auto after = Add(std::make_shared<InternetService>(), {std::make_shared<InternetSettings>()});
  Load();
  const auto coreInit = firebase->Initialize();
  const auto init = config->Initialize();
  // 99 steps of 0.1 s make 9.9 s, just short of the ten-second limit; the three steps further down
  // bring the total to 10.2 s, just past it.
  engine.driver.StepFrames(99, 0.1F);
  EXPECT_FALSE(init.IsCompleted());
  engine.driver.StepFrames(3, 0.1F);
  ASSERT_TRUE(init.IsCompleted());
  EXPECT_EQ(init.Status(), async::TaskStatus::RanToCompletion);
  EXPECT_FALSE(init.Result());
  EXPECT_EQ(config->State(), ServiceState::Failed);
  EXPECT_TRUE(Logged(*engine.log, "[FirebaseRemoteConfigService] Connect timeout"));
  // The wait for the core comes before the fetch, so a connect time-out leaves the server unasked.
  EXPECT_EQ(remote->CallCount("Fetch"), 0u);
  EXPECT_EQ(config->GetValue("motd")->StringValue(), "hello");
  core->AnswerPending(sdk::DependencyStatus::Available);  // the core's own wait ends too
  EXPECT_TRUE(Finish(coreInit));
}

TEST_F(FirebaseTest, AFetchThatOutlastsTheTimeOutFails) {
  core->ScriptCheck({sdk::DependencyStatus::Available});
  remote->ScriptFetch({true, sdk::Latency::AtOnce(), /*Never=*/true});
  auto firebase = Add(std::make_shared<FirebaseService>());
  // A limit of 1000 ms keeps the run short: the 30 steps of 0.1 s below cover 3 s, three times the
  // limit.
  auto config = Add(std::make_shared<FirebaseRemoteConfigService>(), {RemoteSettings(1000)});
  Load();
  // The core is connected before the configuration starts, so the time-out falls on the fetch and
  // gives the fetch error instead of "Connect timeout".
  EXPECT_TRUE(Finish(firebase->Initialize()));
  const auto init = config->Initialize();
  engine.driver.StepFrames(30, 0.1F);
  ASSERT_TRUE(init.IsCompleted());
  EXPECT_FALSE(init.Result());
  EXPECT_EQ(config->State(), ServiceState::Failed);
  // The time-out ends a wait of the poll: its cancellation's text is the failure.
  EXPECT_TRUE(Logged(*engine.log, std::string("[FirebaseRemoteConfigService] Fetch error: ") + async::OperationCanceledError().what()));
  remote->AnswerPending(true);  // the late answer finds the service done
  Frames(2);
  EXPECT_EQ(config->State(), ServiceState::Failed);
}

// ---- the analytics service ----

TEST_F(FirebaseTest, TheCompositeHoldsTheSdkAndTheEngineInOrderAndTheAttributionStubOnlyWithItsSettings) {
  auto plain = std::make_shared<AnalyticsService>();
  Add(plain, {std::make_shared<FirebaseAnalyticsSettings>()});
  Load();
  auto names = [](const AnalyticsService& s) {
    std::vector<std::string> out;
    // The cast to a reference throws std::bad_cast if the behaviour is not the composite, so the
    // helper checks the type too. The names come out in the order in which the composite holds its
    // parts.
    for (const auto& b : dynamic_cast<const CompositeAnalyticsBehaviour&>(s.Behaviour()).Behaviours()) out.emplace_back(b->Name());
    return out;
  };
  EXPECT_EQ(names(*plain), (std::vector<std::string>{"FirebaseAnalyticsBehaviour", "EngineAnalyticsBehaviour"}));
  // The plain service's entry is removed, so that the second Load() sees only the service with the
  // additional settings.
  entries.clear();
  auto attributed = std::make_shared<AnalyticsService>();
  Add(attributed, {std::make_shared<FirebaseAnalyticsSettings>(), std::make_shared<AppsFlyerSettings>()});
  Load();
  EXPECT_EQ(names(*attributed),
            (std::vector<std::string>{"FirebaseAnalyticsBehaviour", "EngineAnalyticsBehaviour", "AppsFlyerBehaviour"}));
}

TEST_F(FirebaseTest, EventsReachTheSdkOnlyOnceTheCoreIsConnectedAndWithoutSpaces) {
  core->ScriptCheck({sdk::DependencyStatus::Available});
  auto firebase = Add(std::make_shared<FirebaseService>());
  auto service = Add(std::make_shared<AnalyticsService>(), {std::make_shared<FirebaseAnalyticsSettings>()});
  Load();
  // The analytics service is started before the core on purpose. It still succeeds and only logs
  // that the core is not ready.
  EXPECT_TRUE(Finish(service->Initialize()));
  EXPECT_TRUE(Logged(*engine.log, "FirebaseAnalytics Init while FirebaseService Not Init"));
  service->SendAnalyticsEvent("level done", {AnalyticsParam("level", std::int64_t{3})});
  EXPECT_TRUE(analytics->Events.empty());
  // The two back ends are independent: the engine's gets the event while the SDK's is still shut,
  // and it receives the integer 3 as the text "3".
  ASSERT_EQ(engineAnalytics->Events.size(), 1u);
  EXPECT_EQ(engineAnalytics->Events[0].Parameters, (std::vector<std::pair<std::string, std::string>>{{"level", "3"}}));

  EXPECT_TRUE(Finish(firebase->Initialize()));
  service->SendAnalyticsEvent("level done", {AnalyticsParam("level", std::int64_t{4})});
  // The count is one and not two: the event sent before the connection was dropped, not stored for
  // later.
  ASSERT_EQ(analytics->Events.size(), 1u);
  EXPECT_EQ(analytics->Events[0].Name, "leveldone");
  IAnalyticsBehaviour& behaviour = service->Behaviour();
  // ChangeType::None makes no SDK event, so the count stays at one. The same call with Spent sends
  // "spend_virtual_currency", with the currency's name as the key and the amount as its value.
  behaviour.CurrencyAccrual(5, "coins", ChangeType::None, "shop");
  EXPECT_EQ(analytics->Events.size(), 1u);
  behaviour.CurrencyAccrual(5, "coins", ChangeType::Spent, "shop");
  EXPECT_EQ(analytics->Events.back(), (sdk::FakeAnalyticsSdk::Event{"spend_virtual_currency", {{"coins", std::int64_t{5}}}}));
  behaviour.LevelUp(6, {});
  EXPECT_EQ(analytics->Events.back(), (sdk::FakeAnalyticsSdk::Event{"level_up", {{"level", std::int64_t{6}}}}));
  EXPECT_EQ(engineAnalytics->Events.back().Name, "Game");
  // A repeated name is the engine's error and reaches the caller.
  EXPECT_THROW(service->SendAnalyticsEvent("twice", {AnalyticsParam("a", std::int64_t{1}), AnalyticsParam("a", std::int64_t{2})}),
               std::invalid_argument);
}

// A record whose fields are its parameters; the area is left without a value.
struct ChestOpened final : IAnalyticsEvent {
  std::string Name() const override { return "chest opened"; }
  // ParamsOf() leaves out a field that holds std::monostate, so these four fields give three
  // parameters, the rest in the order listed here.
  std::vector<std::pair<std::string, AnalyticsValue>> Fields() const override {
    return {{"ChestId", std::string("oak")}, {"Area", std::monostate{}}, {"Count", std::int64_t{2}}, {"Rare", true}};
  }
};

TEST_F(FirebaseTest, ARecordEventReachesNoBackEndAndAReadyEventReachesThemAll) {
  core->ScriptCheck({sdk::DependencyStatus::Available});
  auto firebase = Add(std::make_shared<FirebaseService>());
  auto service = Add(std::make_shared<AnalyticsService>(), {std::make_shared<FirebaseAnalyticsSettings>()});
  Load();
  EXPECT_TRUE(Finish(firebase->Initialize()));
  EXPECT_TRUE(Finish(service->Initialize()));

  const std::vector<AnalyticsParam> params = AnalyticsService::ParamsOf(ChestOpened{});
  std::vector<std::string> texts;
  // Joins name and value into one text, so a single comparison covers the order, the left-out
  // field and the spelling of each value; the boolean becomes "True" with a capital letter.
  for (const AnalyticsParam& p : params) texts.push_back(p.Name() + "=" + AnalyticsValueText(p.Value));
  EXPECT_EQ(texts, (std::vector<std::string>{"ChestId=oak", "Count=2", "Rare=True"}));
  // With both services up, a record passed in as it is still leaves both back ends empty. The same
  // parameters wrapped in a CompleteAnalyticsEvent below reach both.
  service->ProcessAnalyticsEvent(ChestOpened{});
  EXPECT_TRUE(analytics->Events.empty());
  EXPECT_TRUE(engineAnalytics->Events.empty());

  service->ProcessTempAnalyticsEvent(CompleteAnalyticsEvent("chest opened", params));
  ASSERT_EQ(analytics->Events.size(), 1u);
  // On this path the values arrive as text, the count as "2", whereas LevelUp() in the test above
  // hands the SDK an integer. The space in the name is removed for the SDK, while the engine's
  // back end keeps it.
  EXPECT_EQ(analytics->Events[0], (sdk::FakeAnalyticsSdk::Event{
                                      "chestopened", {{"ChestId", std::string("oak")}, {"Count", std::string("2")}, {"Rare", std::string("True")}}}));
  ASSERT_EQ(engineAnalytics->Events.size(), 1u);
  EXPECT_EQ(engineAnalytics->Events[0].Name, "chest opened");
}

TEST_F(FirebaseTest, TheDummyKeepsItsCurrenciesInAPreference) {
  DummyAnalyticsBehaviour dummy(world);
  Load();
  dummy.CurrencyAccrual(10, "gold", ChangeType::Earned, "quest");
  dummy.CurrencyAccrual(3, "gold", ChangeType::Spent, "shop");
  // Earned adds and Spent subtracts: 10 - 3 = 7. The sum is written to the preference as JSON,
  // with no separate call to save it.
  EXPECT_EQ(world.App().Prefs().GetString("DummyAnalyticsCurrencies"), R"({"gold":7})");
  EXPECT_TRUE(Logged(*engine.log, DummyAnalyticsBehaviour::Prefix() + " : gold 3 Spent"));
  // A second object starts without the first one's sums, so the 7 it shows after Initialize() must
  // have been read from the preference.
  DummyAnalyticsBehaviour again(world);
  static_cast<void>(again.Initialize(*manager));
  EXPECT_EQ(again.Currencies.at("gold"), 7);
}

// ---- crash reporting ----

class CrashReportingTest : public ::testing::Test {
 protected:
  // Builds a new engine world for the given platform, build kind and key. The reporter has to be
  // in ServiceSdks before Init() runs, because Init() already starts the session on it.
  void Start(engine::RuntimePlatform platform, bool debug, const std::string& key) {
    harness = std::make_unique<engine::test::EngineHarness>([&](engine::ApplicationSettings& s) {
      s.Info.Platform = platform;
      s.Info.IsDebugBuild = debug;
      s.Info.Identifier = "com.cairn.test";
    });
    ServiceSdks::Of(harness->world).CrashReporter = reporter;
    CrashHandlerControllers::Init(harness->world, key);
  }
  void TearDown() override {
    // The harness exists only once Start() has run, hence the check for null.
    if (harness) harness->TakeErrors();
  }
  std::shared_ptr<sdk::FakeCrashReporter> reporter = std::make_shared<sdk::FakeCrashReporter>();
  std::unique_ptr<engine::test::EngineHarness> harness;
};

TEST_F(CrashReportingTest, OnAnAndroidReleaseOnlyExceptionLinesAreReportedWithTheStackCut) {
  Start(engine::RuntimePlatform::Android, false, kFakeCrashKey);
  EXPECT_EQ(reporter->Calls().at(0), (sdk::SdkCall{"StartSession", std::string("com.cairn.test ") + kFakeCrashKey}));
  EXPECT_EQ(reporter->Calls().at(1).Name, "Flush");
  ICrashHandler& handler = *CrashHandlerControllers::Handler(harness->world);
  // At 1000 characters the trace is well over the limit of 200, while the second trace, 50 long,
  // must pass uncut.
  const std::string longTrace(1000, 's');
  CrashHandlerControllers::Application_logMessageReceived(handler, "boom", longTrace, engine::LogMessageType::Exception);
  CrashHandlerControllers::Application_logMessageReceived(handler, "short", std::string(50, 't'), engine::LogMessageType::Exception);
  CrashHandlerControllers::Application_logMessageReceived(handler, "warn", "w", engine::LogMessageType::Warning);
  CrashHandlerControllers::Application_logMessageReceived(handler, "err", "e", engine::LogMessageType::Error);
  // Entries 0 and 1 are the session's start and the flush, so the exceptions are found at 2 and 3.
  // The warning and the error line add no call.
  const auto calls = reporter->Calls();
  ASSERT_EQ(reporter->CallCount("LogException"), 2u);
  EXPECT_EQ(calls[2].Detail, "boom|" + std::string(200, 's'));
  EXPECT_EQ(calls[3].Detail, "short|" + std::string(50, 't'));
  // Through the engine's log as well, from another thread.
  std::thread([&] { harness->world.Log().LogException("thrown"); }).join();
  // The thread has been joined and no frame has run since, so the reporter was called while the
  // line was being logged, on the thread that logged it.
  EXPECT_EQ(reporter->CallCount("LogException"), 3u);
}

// Mended: the cut took 200 bytes, which could split a character's UTF-8 sequence in two.
TEST(CrashStackCutTest, TheCutKeepsTwoHundredWholeCharacters) {
  // 199 single-byte characters put whatever follows in the 200th place, the last one kept. With
  // the two-byte character the result is 201 bytes long, with the four-byte one 203.
  const std::string a199(199, 'a');
  struct Case {
    const char* name;
    std::string trace;
    std::string sent;
  };
  const std::vector<Case> cases = {
      {"a two-byte character the 200th", a199 + "\xC3\xA9" + "tail", a199 + "\xC3\xA9"},
      {"a four-byte character the 200th", a199 + "\xF0\x9F\x8C\xB4" + "tail", a199 + "\xF0\x9F\x8C\xB4"},
      {"two hundred three-byte characters", [] {
         std::string text;
         // 210 characters of three bytes make 630 bytes; the expected text below has 200 of them,
         // 600 bytes, so the limit counts characters.
         for (int i = 0; i < 210; ++i) text += "\xE2\x80\x94";
         return text;
       }(),
       [] {
         std::string text;
         for (int i = 0; i < 200; ++i) text += "\xE2\x80\x94";
         return text;
       }()},
      {"a malformed byte counts as one", a199 + "\xFF" + "tail", a199 + "\xFF"},
      {"a sequence cut short by the trace's end", a199 + "\xE2\x80", a199 + "\xE2\x80"},
      {"shorter than the limit", "at Main()", "at Main()"},
  };
  // The sequence cut short shows how broken input is counted: its two bytes are both kept after
  // 199 characters, so they count as one character together. Counted singly, the second would be
  // the 201st and be cut.
  for (const Case& c : cases) EXPECT_EQ(CrashHandlerControllers::CutStackTrace(c.trace), c.sent) << c.name;
}

TEST_F(CrashReportingTest, ItsOwnFailuresAreSwallowed) {
  Start(engine::RuntimePlatform::Android, false, kFakeCrashKey);
  // Set after Start(), so the session begins normally and only the report of the exception throws.
  reporter->Throws = true;
  const std::size_t lines = harness->log->Lines().size();
  harness->world.Log().LogException("thrown");
  // The call count shows that the reporter was reached and threw. Without it, the unchanged log
  // could also mean that nothing had been reported.
  EXPECT_EQ(reporter->CallCount("LogException"), 1u);
  EXPECT_EQ(harness->log->Lines().size(), lines + 1);  // the line itself, nothing of the reporter
}

TEST_F(CrashReportingTest, DebugBuildsOtherPlatformsAndBuildsWithoutAKeyReportNothing) {
  struct Case {
    engine::RuntimePlatform Platform;
    bool Debug;
    std::string Key;
  };
  // Each case breaks one condition of the Android release above: a debug build, another platform,
  // an empty key, and a key of eight characters that are not all hexadecimal digits.
  for (const Case& c : {Case{engine::RuntimePlatform::Android, true, kFakeCrashKey},
                        Case{engine::RuntimePlatform::LinuxPlayer, false, kFakeCrashKey},
                        Case{engine::RuntimePlatform::Android, false, ""}, Case{engine::RuntimePlatform::Android, false, "not-hex!"}}) {
    // A fresh reporter has to come before Start(), which hands the current one to the new world;
    // that way each case begins with an empty list of calls.
    reporter = std::make_shared<sdk::FakeCrashReporter>();
    Start(c.Platform, c.Debug, c.Key);
    harness->world.Log().LogException("thrown");
    EXPECT_TRUE(reporter->Calls().empty()) << c.Key;
    // A pointer cast gives null for any other type, so this shows that the mock handler was
    // installed in place of the reporting one.
    EXPECT_NE(dynamic_cast<CrashHandlerMock*>(CrashHandlerControllers::Handler(harness->world)), nullptr);
    // The next Start() replaces the harness and TearDown() sees only the last one, so the errors
    // are taken in each round.
    harness->TakeErrors();
  }
  EXPECT_TRUE(CrashHandlerControllers::IsApiKey(kFakeCrashKey));
  // The length counts as well as the digits: these seven hexadecimal digits are refused, while the
  // fake key with its eight is accepted.
  EXPECT_FALSE(CrashHandlerControllers::IsApiKey("0000fa4"));
}

}  // namespace
}  // namespace cairn
