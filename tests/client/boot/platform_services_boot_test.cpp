// The build's platform services brought up by the game's architecture manager against the
// content network's double (the time endpoint, given as the game's setting, and the version
// document over real HTTP) and the games platform's fake: probe, version check, time sync,
// activation, sign-in, cloud saves, achievements and game statistics in order; and an offline
// start that comes up once the endpoint answers. Clock checks read the engine's fake clock only.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/boot/app_settings.h"
#include "client/boot/architecture_manager.h"
#include "engine/async/main_loop.h"
#include "engine/sdk/main_loop_answers.h"
#include "engine/time/wall_time_text.h"
#include "engine/web/curl_web_transport.h"
#include "platform/sdk/fake_games_platform.h"
#include "services/checks/check_version_service.h"
#include "services/checks/internet_service.h"
#include "services/play/authentication_service.h"
#include "services/play/cloud_service.h"
#include "services/play/google_play_games_service.h"
#include "services/play/time_service.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/net/content_network_double.h"
#include "tests/support/platform/sdk_fakes.h"

namespace cairn {
namespace {

using namespace std::chrono_literals;
using Message = std::pair<std::string, ServiceState>;

// Finds no variable under any name, so nothing set on the machine that runs the test can reach the
// settings parsed in Boot.
std::optional<std::string> NoEnvironment(std::string_view) { return std::nullopt; }

// Holds one start of the services: the constructor prepares the served files, the fakes and the
// settings and subscribes to the state messages, Start then creates the manager, and Await drives
// a single task to its end. The constructor's body may use every member, since all of them are
// initialized before it runs.
struct Boot {
  Boot() {
    // The time text goes inside double quotes, so the body is a JSON string and not bare text.
    network.AddFile("api/datetime", "\"" + engine::FormatRoundTrip(served) + "\"");
    // The minimum 1.2.0 lies below the 1.2.10 the harness gives the app, which lets the version
    // check end in Success. Raising it above 1.2.10 would change the outcome both tests expect.
    network.AddFile("min_version.json", R"({"items":[{"key":"minversionandroid","value":"1.2.0"}]})");
    // Every platform call succeeds, but one frame later, so the services get their answers from
    // the main loop and not inside the call.
    platform->ScriptAll(sdk::FakeAnswer::Success(sdk::Latency::Frames(1)));
    GooglePlayGamesService::SetPlatform(engine.world, platform);
    engine.host->PingAnswers["1.1.1.1"] = 15;
    // The time server as a person sets it, on the command line.
    const std::string_view args[] = {"--time-server", timeServer};
    const AppSettingsResult parsed = ParseAppSettings(args, {}, &NoEnvironment);
    // EXPECT and not ASSERT, because a fatal assertion returns from its function and cannot stand
    // in a constructor. The body therefore goes on after a failed parse, and the next statement
    // falls back to default addresses instead of reading empty settings.
    EXPECT_TRUE(parsed.Settings) << parsed.Error;
    RegisterArchitectureResources(engine.world, parsed.Settings ? parsed.Settings->Services : ServiceAddresses{});
    // Subscribed before Start creates the manager, so the very first message, InternetService's
    // Initialization, is recorded too. The handler keeps a pointer to this Boot.
    ServicesManager::OnInitializationMessage(engine.world).Add(
        Handler<InitializationCheckService>::Of([this](InitializationCheckService message) {
          messages.emplace_back(message.ServiceName, message.Status);
          if (message.ServiceName == "TimeService" && message.Status == ServiceState::Initialization)
            timeAsked = engine.wallClock->UtcNow();
        }));
  }
  // Runs before any member is destroyed, so the world's objects go while the network, the fakes
  // and the message list they may still reach are alive.
  ~Boot() { engine.world.DestroyAllObjects(); }

  // Edits the settings on the loaded template and only then instantiates it, so the new manager
  // comes up with the double's address for the version document. The world owns the manager; the
  // reference holds until its objects are destroyed.
  ArchitectureManager& Start() {
    engine::GameObject* original = engine.world.App().Resources().Load<engine::GameObject>(kArchitectureTemplate);
    const auto& settings = original->GetComponent<ArchitectureManager>()->servicesSettings->Settings();
    // The address stops at an open query value, which the service has to fill in; the first test
    // checks that r arrives non-empty.
    settings->GetServiceSettingsBaseOnType<CheckVersionServiceSettings>()->_checkUrl = network.UrlOf("min_version.json?r=");
    return *engine.world.Instantiate(*original).GetComponent<ArchitectureManager>();
  }
  // The fakes answer through the engine's main loop, so a task can finish only while the driver
  // runs; this drives it until then, for at most 60 s, and hands back the result.
  template <class T>
  T Await(const async::Task<T>& task) {
    EXPECT_TRUE(engine.driver.RunUntilServed([&] { return task.IsCompleted(); }, 60s));
    return task.Result();
  }

  // Members are initialized in the order written here: timeServer asks network for its address,
  // and served, gamesCloud and answers read the engine, so each must stay below what it uses.
  test::ContentNetworkDouble network;
  const std::string timeServer = network.UrlOf("api/datetime");
  engine::test::EngineHarness engine{[](engine::ApplicationSettings& app) {
    app.Web = std::make_shared<engine::CurlWebTransport>();
    app.Info.Version = "1.2.10";
  }};
  // The time the double serves, 10 s behind the device's clock at the start, whenever asked.
  const engine::WallTime served = engine.wallClock->UtcNow() - 10s;
  // The device's clock as the time service sent its request.
  engine::WallTime timeAsked{};
  std::shared_ptr<sdk::FakeGamesCloud> gamesCloud =
      std::make_shared<sdk::FakeGamesCloud>(engine::PlatformClockOf(*engine.wallClock));
  engine::MainLoopAnswers answers{engine.mainLoop};
  std::shared_ptr<sdk::FakeGamesPlatform> platform =
      std::make_shared<sdk::FakeGamesPlatform>(gamesCloud, answers, test::FailTheTest());
  std::vector<Message> messages;
};

TEST(PlatformServicesBootTest, TheServicesComeUpInOrderAndANamedSaveMakesItsRoundTrip) {
  Boot boot;
  ArchitectureManager& core = boot.Start();
  ASSERT_TRUE(boot.engine.driver.RunUntilServed([&] { return core.Services()->IsInitialzied(); }, 60s));
  // The whole list is compared, so a missing, repeated or interleaved message fails: each of the
  // ten services must report Success before the next reports Initialization.
  EXPECT_EQ(boot.messages,
            (std::vector<Message>{{"InternetService", ServiceState::Initialization},
                                  {"InternetService", ServiceState::Success},
                                  {"CheckVersionService", ServiceState::Initialization},
                                  {"CheckVersionService", ServiceState::Success},
                                  {"TimeService", ServiceState::Initialization},
                                  {"TimeService", ServiceState::Success},
                                  {"GooglePlayGamesService", ServiceState::Initialization},
                                  {"GooglePlayGamesService", ServiceState::Success},
                                  {"AuthenticationService", ServiceState::Initialization},
                                  {"AuthenticationService", ServiceState::Success},
                                  {"CloudService", ServiceState::Initialization},
                                  {"CloudService", ServiceState::Success},
                                  {"AchievementService", ServiceState::Initialization},
                                  {"AchievementService", ServiceState::Success},
                                  {"GameStatsService", ServiceState::Initialization},
                                  {"GameStatsService", ServiceState::Success},
                                  {"ApplicationReview", ServiceState::Initialization},
                                  {"ApplicationReview", ServiceState::Success},
                                  {"NotificationService", ServiceState::Initialization},
                                  {"NotificationService", ServiceState::Success}}));
  std::vector<std::string> logged;
  // Keeps only lines with the marker and cuts off whatever precedes it, so the comparisons below
  // don't depend on a line's prefix.
  for (const auto& line : boot.engine.log->Lines())
    if (line.Text.find("[Services] ") != std::string::npos) logged.push_back(line.Text.substr(line.Text.find("[Services] ")));
  ASSERT_EQ(logged.size(), boot.messages.size()) << "each state is logged";
  // Service number k, counted from 0, logs at 2k and 2k + 1: index 1 is the first one's Success,
  // index 9 the fifth's.
  EXPECT_EQ(logged[1], "[Services] InternetService Success");
  EXPECT_EQ(logged[9], "[Services] AuthenticationService Success");
  ASSERT_EQ(boot.network.RequestsTo("min_version.json").size(), 1u);
  EXPECT_FALSE(boot.network.RequestsTo("min_version.json")[0].QueryValue("r").empty());

  ServicesManager& services = *core.Services();
  const auto time = services.GetService<TimeService>();
  EXPECT_GE(boot.network.RequestsTo("api/datetime").size(), 2u) << "the probe's, then the time service's";
  // All on the engine's clock, however long the double took in real time: the served reading
  // plus what passed since the request left, 5 s behind; the frames step whole milliseconds.
  const std::int64_t sinceAsked = Utils::ToEpochTime(boot.engine.wallClock->UtcNow()) - Utils::ToEpochTime(boot.timeAsked);
  // In milliseconds. With 12:00:00 served, the request sent at 12:00:11 and the check made at
  // 12:00:14, 3000 have passed, so 12:00:03 less 5 s gives 11:59:58.
  EXPECT_NEAR(static_cast<double>(time->GetTimestamp()),
              static_cast<double>(Utils::ToEpochTime(boot.served) + sinceAsked - 5000), 100.0);

  const auto auth = services.GetService<AuthenticationService>();
  ASSERT_TRUE(boot.Await(auth->ConnectAsync(SignInInteractivity::CanPromptOnce)).Data());
  const auto cloud = services.GetService<CloudService>();
  const Callback<CloudSave> saved = boot.Await(cloud->Save("camp", CloudResult::FromText("day 3"), false));
  ASSERT_TRUE(saved.IsSuccess()) << saved.Error();
  std::vector<CloudSave> saves;
  // Fetch fills the vector passed to it, which therefore has to outlive the task; Await finishes
  // the task before saves is read.
  ASSERT_TRUE(boot.Await(cloud->Fetch(saves)).IsSuccess());
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].Name, "camp");
  EXPECT_EQ(saves[0].Time, saved.Data().Time);
  EXPECT_EQ(boot.Await(cloud->Load(saves[0])).Data().DataString(), "day 3");
  EXPECT_TRUE(boot.Await(cloud->Delete(saves[0])).IsSuccess());
  // Asks the fake cloud itself and not the service, so the delete must have reached the store.
  EXPECT_TRUE(boot.gamesCloud->Names("player-1").empty());
}

TEST(PlatformServicesBootTest, AnOfflineStartProbesAgainAndTheLaterServicesComeUpOnceTheEndpointAnswers) {
  Boot boot;
  // As good as stopped: every connection closes before an answer.
  for (const char* path : {"api/datetime", "min_version.json"})
    boot.network.SetScript(path, test::ContentNetworkDouble::Script::Dropped());
  ArchitectureManager& core = boot.Start();
  // Three requests would show only the first probe; the sixth shows that the manager probed again
  // by itself.
  ASSERT_TRUE(boot.engine.driver.RunUntilServed(
      [&] { return boot.network.RequestsTo("api/datetime").size() >= 6; }, 20s))
      << "the first probe's three attempts, then a re-probe's";
  // Both services are fetched while offline and read again after the recovery, so these same
  // instances must move from Null to Success.
  const auto version = core.Services()->GetService<CheckVersionService>();
  const auto time = core.Services()->GetService<TimeService>();
  EXPECT_EQ(version->State(), ServiceState::Null) << "its request failed: no decision";
  EXPECT_EQ(time->State(), ServiceState::Null) << "never reached while the probe fails";
  // An empty script replaces the dropped one, and the files added in Boot's constructor are served
  // again. Nothing restarts the manager, so the recovery has to come from its own next probe.
  for (const char* path : {"api/datetime", "min_version.json"}) boot.network.SetScript(path, {});
  ASSERT_TRUE(boot.engine.driver.RunUntilServed([&] { return core.Services()->IsInitialzied(); }, 30s));
  EXPECT_EQ(version->State(), ServiceState::Success);
  EXPECT_EQ(time->State(), ServiceState::Success);
  EXPECT_EQ(core.Services()->GetService<CloudService>()->State(), ServiceState::Success);
}

}  // namespace
}  // namespace cairn
