// The headless game inside the engine's frame loop: local play boots through the start-up chain
// over frames, opens the session on the started core (the bot playing its road, when given) and
// quits; the main job's loop gives the
// session's result, and a start-up that cannot finish ends it with the reason. The network mode
// boots through the same chain against the game-server and content-network doubles, directly or
// through the TCP relay. With no service address set the shipped game asks nothing outside. A game
// killed at each kind of moment of the bot's road starts again where it was, and a continued
// game whose inventory is full plays on.

#include "client/boot/headless_game_loop.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <functional>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/boot/config.h"
#include "client/bot/bot_clock.h"
#include "client/bot/bot_player.h"
#include "client/bot/bot_road.h"
#include "client/boot/definitions_loading.h"
#include "client/core/game_core.h"
#include "client/resources/scene_loader.h"
#include "client/resources/scene_names.h"
#include "client/ui/window_keys.h"
#include "core/commands/command_data.h"
#include "engine/loop/frame_loop.h"
#include "engine/scene/world.h"
#include "engine/ui/scene_picture.h"
#include "engine/web/web_request.h"
#include "core/logic/modules_changes_tracker.h"
#include "core/logic/shared_logic_core.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/global_map_travel_module_cmd.h"
#include "logic/commands/members/quest_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/progression/quest_module.h"
#include "net/relay/udp_net_wrapper.h"
#include "tests/support/client/bundled_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/net/content_network_double.h"
#include "tests/support/net/game_server_double.h"
#include "tests/support/source_paths.h"
#include "tests/support/temp_folder.h"

namespace cairn {
namespace {

namespace fs = std::filesystem;

class HeadlessGameLoopTest : public ::testing::Test {
 protected:
  HeadlessGameLoopTest() {
    settings.DataFolder = folder.Path();
    settings.BundledDataFolder = testsupport::BundledDataDir();
    settings.DefinitionsPath = fs::path(testsupport::BundledDefinitionsPath());
    options.Log = std::make_shared<CapturingEngineLog>();
  }

  // The game's content and its start-up chain on the harness's world, as the shipped game starts.
  void Start(engine::test::EngineHarness& engine, HeadlessRunResult& result) {
    InstallGameContent(engine.world, settings);
    engine::GameObject& bootstrap = engine.world.CreateObject("HeadlessSession");
    engine.world.KeepAcrossSceneLoads(bootstrap);
    bootstrap.AddComponent<HeadlessBootRunner>(settings, out, err, options, &result);
  }
  test::TempFolder folder{"headless-loop"};
  AppSettings settings;
  HeadlessOptions options;
  std::ostringstream out;
  std::ostringstream err;
};

TEST_F(HeadlessGameLoopTest, LocalPlayBootsThroughTheStartUpChainThenPlaysOnTheStartedCoreAndQuits) {
  HeadlessRunResult result;
  result.ExitCode = -1;
  const test::TempFolder appData("headless-app-data");
  engine::test::EngineHarness engine(
      [&](engine::ApplicationSettings& app) { app.Info.PersistentDataPath = appData.Path(); });
  Start(engine, result);
  engine.driver.Step();
  EXPECT_EQ(result.ExitCode, -1) << "the chain runs over frames";
  ASSERT_NE(GameCore::Instance(engine.world), nullptr) << "the start-up hook made the core";
  ASSERT_TRUE(engine.driver.RunUntilServed([&] { return engine.loop.HasQuit(); }, std::chrono::seconds(60)))
      << out.str() << err.str() << "loader at: " << SceneLoader::LoadingStatusText(engine.world) << ", scene "
      << SceneNames::Of(engine.world).CurrentSceneName();
  EXPECT_EQ(result.ExitCode, 0) << out.str() << err.str();
  // Nobody plays: the session opens on the game the core started, and the run ends there.
  EXPECT_NE(out.str().find("cairn: new game: "), std::string::npos) << out.str();
  EXPECT_TRUE(out.str().ends_with("cairn: the run ends with all-modules hash " + std::to_string(result.FinalHash) + "\n"))
      << out.str();
  // The desktop player schedules no notification; the run tells what a phone would (a new game:
  // the comeback reminders among them).
  EXPECT_NE(out.str().find("cairn: local notifications: none on this desktop player; a phone would schedule "),
            std::string::npos) << out.str();
  EXPECT_NE(out.str().find("\n  push_reminder_d1 at "), std::string::npos) << out.str();
  EXPECT_GT(engine.world.Time().FrameCount(), 2);
  EXPECT_EQ(SceneNames::Of(engine.world).CurrentSceneName(), SceneNames::HomeScene) << "the loading scene took the player home";
  EXPECT_EQ(engine.world.ObjectCount(), 0u);
  EXPECT_TRUE(fs::is_regular_file(appData.Path() / "save.bin")) << "in the application's data folder";
  EXPECT_FALSE(fs::exists(folder.Path() / "save.bin"));
}

// Mended: once the chain had ended, a start-up held on its way to a location still named the
// chain's last status ("Initializing game services...") as the step it stood at.
TEST_F(HeadlessGameLoopTest, TheStepAStartUpStandsAtIsTheChainsThenTheScenesItWaitsOn) {
  HeadlessRunResult result;
  const test::TempFolder appData("headless-app-data");
  engine::test::EngineHarness engine(
      [&](engine::ApplicationSettings& app) { app.Info.PersistentDataPath = appData.Path(); });
  Start(engine, result);
  // The loading scene holds while the news is open.
  SceneLoaderServices::Of(engine.world).NewsOpened = true;
  EXPECT_EQ(StartUpStep(engine.world), "its first step");
  // The chain's steps, as its status names them.
  std::set<std::string> chainSteps;
  ASSERT_TRUE(engine.driver.RunUntilServed(
      [&] {
        const GameCore* core = GameCore::Instance(engine.world);
        if (core != nullptr && !core->IsSessionStarted() && !core->StatusMessage().empty()) {
          EXPECT_EQ(StartUpStep(engine.world), core->StatusMessage());
          chainSteps.insert(core->StatusMessage());
        }
        return core != nullptr && core->IsSessionStarted() && SceneNames::Of(engine.world).IsOnSceneLoader();
      },
      std::chrono::seconds(60)))
      << out.str() << err.str();
  EXPECT_FALSE(chainSteps.empty());
  engine.driver.StepFrames(30);
  ASSERT_TRUE(SceneNames::Of(engine.world).IsOnSceneLoader()) << "held by the news";
  EXPECT_EQ(StartUpStep(engine.world).rfind("the loading scene, loading Location_Home", 0), 0u)
      << StartUpStep(engine.world);
  SceneLoaderServices::Of(engine.world).NewsOpened = false;
  ASSERT_TRUE(engine.driver.RunUntilServed([&] { return engine.loop.HasQuit(); }, std::chrono::seconds(60)));
  EXPECT_EQ(result.ExitCode, 0) << out.str() << err.str();
}

// The game as it ships, with no service address set: the probe fails at once, the services that
// need the internet wait, the session plays offline, and no request leaves the world.
TEST_F(HeadlessGameLoopTest, WithNoServiceAddressSetTheShippedGamePlaysOfflineAndAsksNothingOutside) {
  HeadlessRunResult result;
  result.ExitCode = -1;
  const test::TempFolder appData("headless-offline-data");
  engine::test::EngineHarness engine(
      [&](engine::ApplicationSettings& app) { app.Info.PersistentDataPath = appData.Path(); });
  // The bot plays as far as the first looks, its logic clock on the frames'.
  options.Bot = std::make_shared<bot::BotRun>();
  options.Bot->Road = {bot::ReachTheGame(), bot::ChooseFirstLooks()};
  options.Timer = std::make_shared<bot::FrameClockTimer>(engine.clock, 1'750'000'000'000);
  Start(engine, result);
  ASSERT_TRUE(engine.driver.RunUntilServed([&] { return engine.loop.HasQuit(); }, std::chrono::seconds(60)))
      << out.str() << err.str();
  EXPECT_EQ(result.ExitCode, 0) << out.str() << err.str();
  EXPECT_TRUE(options.Bot->Report.Finished) << options.Bot->Report.Failure;
  EXPECT_GT(options.Bot->Report.Commands, 0) << "the screens sent commands";
  std::string sent;
  for (const engine::WebRequestMessage& message : engine.web->Sent()) sent += message.Method + " " + message.Url + "\n";
  EXPECT_EQ(sent, "") << "no request at all";
  bool offline = false;
  bool timeAsked = false;
  for (const auto& line : engine.log->Lines()) {
    offline = offline || line.Text.find("[InternetService] No probe address is set: the game plays offline") != std::string::npos;
    timeAsked = timeAsked || line.Text.find("[Services] TimeService") != std::string::npos;
  }
  EXPECT_TRUE(offline);
  EXPECT_FALSE(timeAsked) << "the clock waits behind the failed probe";
}

TEST_F(HeadlessGameLoopTest, AStartUpThatCannotFinishEndsTheRunWithTheReason) {
  struct Case {
    const char* name;
    const char* definitions;  // the definitions document's text; null: the bundled one
    std::uintmax_t definitionsSize;  // the text made this long (with zero bytes); 0: as it is
    bool folderLocked;
    std::chrono::milliseconds startupLimit;
    const char* reason;
  };
  // Mended: the start-up read the definitions under the resources' 256 MiB cap, so a document
  // over its own 64 MiB loaded, and one over the cap ended with "no definitions document". Both
  // are refused with their own bound before they are read.
  const Case cases[] = {
      {"definitions that do not read", "{not json", 0, false, std::chrono::minutes(2), "cairn: the game could not start: "},
      {"definitions over their bound", "[", (std::uintmax_t{100} << 20), false, std::chrono::minutes(2),
       "cairn: the game could not start: "},
      {"definitions over the resources' cap", "[", (std::uintmax_t{300} << 20), false, std::chrono::minutes(2),
       "cairn: the game could not start: "},
      {"a data folder another game holds", nullptr, 0, true, std::chrono::minutes(2), "cannot be used: "},
      {"a start-up slower than its limit", nullptr, 0, false, std::chrono::milliseconds(0),
       "cairn: the game did not start within 0 ms; the start-up was at: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const test::TempFolder data("headless-loop-failing");
    settings.DataFolder = data.Path();
    if (c.definitions) {
      settings.DefinitionsPath = data.Path() / "broken.json";
      std::ofstream(settings.DefinitionsPath) << c.definitions;
      if (c.definitionsSize != 0) {
        fs::resize_file(settings.DefinitionsPath, c.definitionsSize);
        EXPECT_NE(CheckAppSettings(settings).find(DefinitionsTooLarge(settings.DefinitionsPath, c.definitionsSize)),
                  std::string::npos)
            << "cairn refuses it before anything starts";
      }
    }
    std::string problem;
    std::optional<FolderLock> other;
    if (c.folderLocked) other = FolderLock::TryLock(data.Path(), problem);
    std::ostringstream caught;
    options.Log = std::make_shared<CapturingEngineLog>();
    options.StartupTimeLimit = c.startupLimit;
    EXPECT_EQ(RunHeadlessGameInLoop(settings, out, caught, options).ExitCode, 1);
    EXPECT_NE(caught.str().find(c.reason), std::string::npos) << caught.str();
    // Mended: a document given with --definitions was reported as one of the app's resources.
    if (c.definitionsSize != 0) {
      EXPECT_NE(caught.str().find("definitions document " + settings.DefinitionsPath.string() + ": " +
                                  DefinitionsTooLarge(settings.DefinitionsPath, c.definitionsSize)),
                std::string::npos)
          << caught.str();
    } else if (c.definitions) {
      EXPECT_NE(caught.str().find("definitions document " + settings.DefinitionsPath.string() + ": not valid JSON"),
                std::string::npos)
          << caught.str();
    }
    EXPECT_FALSE(fs::exists(data.Path() / "save.bin"));
  }
}

TEST_F(HeadlessGameLoopTest, TheMainJobWritesAPictureOfTheUiWhenAsked) {
  settings.UiPicturePath = folder.Path() / "pictures" / "end.png";
  // Without the picture library (the main job could not load it) the picture is told as not
  // drawn, and the session plays as it would.
  ASSERT_EQ(RunHeadlessGameInLoop(settings, out, err, options).ExitCode, 0) << out.str() << err.str();
  EXPECT_FALSE(fs::exists(settings.UiPicturePath));
  EXPECT_NE(err.str().find("is not drawn: this run has no picture library"), std::string::npos) << err.str();
  options.SavePicture = [](engine::World& world, const fs::path& path) { engine::ui::SaveScenePicture(world, path); };
  ASSERT_EQ(RunHeadlessGameInLoop(settings, out, err, options).ExitCode, 0) << out.str() << err.str();
  EXPECT_TRUE(fs::is_regular_file(settings.UiPicturePath));
  EXPECT_NE(out.str().find("UI picture: " + settings.UiPicturePath.string()), std::string::npos);
  // One that cannot be written is told and leaves the session's result alone.
  settings.UiPicturePath = folder.Path() / "pictures" / "end.png" / "inside-a-file.png";
  EXPECT_EQ(RunHeadlessGameInLoop(settings, out, err, options).ExitCode, 0);
  EXPECT_NE(err.str().find("the UI picture could not be written"), std::string::npos);
}

TEST_F(HeadlessGameLoopTest, TheMainJobsLoopReturnsTheSessionsResult) {
  const HeadlessRunResult first = RunHeadlessGameInLoop(settings, out, err, options);
  ASSERT_EQ(first.ExitCode, 0) << out.str() << err.str();
  EXPECT_FALSE(first.Continued);
  const HeadlessRunResult second = RunHeadlessGameInLoop(settings, out, err, options);
  ASSERT_EQ(second.ExitCode, 0) << out.str() << err.str();
  EXPECT_TRUE(second.Continued);
  EXPECT_EQ(second.StartHash, first.FinalHash);
  // The game's application on this machine: its data folder holds the save and what the
  // application keeps there.
  EXPECT_TRUE(fs::is_regular_file(folder.Path() / "device_id"));
  EXPECT_TRUE(fs::is_regular_file(folder.Path() / "LogFile")) << "never in the folder the process runs in";
}

// The game's all-modules hash as it stands.
int32_t GameHash(engine::World& world) {
  const auto logic = GameCore::Instance(world)->GetService<SharedLogicCore>();
  return logic->GetRequiredService<IModulesChangesTracker>()->ModulesHash();
}

// Kills the process with SIGKILL, as a phone ends the game (no destructor, closing save or flush
// runs), after telling the game's hash on out.
[[noreturn]] void KillTelling(engine::World& world, std::ostream& out) {
  out << "killed at hash " << GameHash(world) << "\n" << std::flush;
  ::kill(::getpid(), SIGKILL);
  for (;;) ::pause();
}

// The step, killed once a trip of it is under way (the player on the global map, the trip's time
// running).
bot::BotStep KilledMidTrip(bot::BotStep step, std::ostream& out) {
  step.Act = [act = step.Act, &out](bot::BotContext& c) {
    const GameCore* core = GameCore::Instance(c.World());
    if (SceneNames::Of(c.World()).IsOnGlobalMap() && core != nullptr &&
        MemberOf<GlobalMapTravelModuleCmd>(core->SharedLogicCommands())->GetTimeLeftMs().Value > 0) {
      KillTelling(c.World(), out);
    }
    return act(c);
  };
  return step;
}

// Where a run is killed: a road of the bot's that kills it (its last step), or, with none, once
// the session has started and the loading scene takes the player to the location.
using KilledRoad = std::function<bot::BotRoad(std::ostream& out)>;

// Runs the game in a process of its own that kills itself with SIGKILL at the moment. Its output
// goes to outFile as it is written. True when the process died of the kill.
bool RunKilled(const AppSettings& settings, HeadlessOptions options, const KilledRoad& road, const fs::path& outFile) {
  if (!road) {
    options.RunFrames = [](engine::World& world, engine::FrameLoop& loop) -> std::string {
      while (loop.Step()) {
        const GameCore* core = GameCore::Instance(world);
        if (core != nullptr && core->IsSessionStarted() && SceneNames::Of(world).IsOnSceneLoader()) {
          ::kill(::getpid(), SIGKILL);
        }
      }
      return "the loading scene never came";
    };
  }
  const pid_t child = ::fork();
  if (child == 0) {
    std::ofstream out(outFile);
    out << std::unitbuf;
    std::ofstream err(outFile.string() + ".err");
    if (road) {
      options.Bot = std::make_shared<bot::BotRun>();
      options.Bot->Road = road(out);
    }
    (void)RunHeadlessGameInLoop(settings, out, err, options);
    ::_exit(3);  // the run ended before its moment
  }
  int status = 0;
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// The hash a killed run told last, or nothing.
std::optional<std::string> LastToldHash(const std::string& out) {
  static const std::regex told(R"(killed at hash (-?\d+)\n)");
  std::optional<std::string> last;
  for (auto it = std::sregex_iterator(out.begin(), out.end(), told); it != std::sregex_iterator(); ++it) {
    last = (*it)[1].str();
  }
  return last;
}

// The bot's road from a new game's start to ashore on an island.
bot::BotRoad ToTheIslandsMap() {
  return {bot::ReachTheGame(), bot::ChooseFirstLooks(), bot::ClearTheScreen("clear the screen"), bot::WalkOffTheIsland(),
          bot::CloseMapAnnouncements()};
}

// Mended: a game killed during a trip never started again: its save holds the player on the
// global map, and every later start waited there until its bound and named a step of the chain
// that had long ended. A game killed at each kind of moment of the bot's road starts again on
// the same data folder with every command the screens had sent, lands where its trip goes, and
// the bot plays on.
TEST_F(HeadlessGameLoopTest, AGameKilledAtAnyMomentOfItsRoadStartsAgainWhereItWasAndPlays) {
  struct Moment {
    const char* name;
    KilledRoad road;
    bool home;  // whether the start lands home, else on the island a trip went to
    // Whether the start finds the save on the global map; a trip home goes there only while it
    // is under way, which the short trip may no longer be.
    enum { No, Yes, EitherWay } onTheGlobalMap;
  };
  const Moment moments[] = {
      {"mid-scene-change, in the loading scene", nullptr, true, Moment::No},
      {"ashore on the island a trip reached",
       [](std::ostream& out) {
         bot::BotRoad road = ToTheIslandsMap();
         road.push_back(bot::SailToAnIsland());
         road.push_back(bot::GoAshore());
         road.push_back({"the run is killed", 10, [&out](bot::BotContext& c) -> bot::StepOutcome { KillTelling(c.World(), out); }});
         return road;
       },
       false, Moment::Yes},
      {"mid-trip, by raft to the island",
       [](std::ostream& out) {
         bot::BotRoad road = ToTheIslandsMap();
         road.push_back(KilledMidTrip(bot::SailToAnIsland(), out));
         return road;
       },
       false, Moment::Yes},
      {"mid-trip, home",
       [](std::ostream& out) {
         bot::BotRoad road = ToTheIslandsMap();
         for (bot::BotStep step : {bot::SailToAnIsland(), bot::GoAshore(), bot::ClearTheScreen("clear the screen ashore"),
                                   bot::WalkOffTheIsland(), bot::CloseMapAnnouncements()}) {
           road.push_back(std::move(step));
         }
         road.push_back(KilledMidTrip(bot::SailTo("Home island"), out));
         return road;
       },
       true, Moment::EitherWay},
  };
  // Every kill first, while this process runs no game and so no thread a fork would cut.
  std::deque<test::TempFolder> folders;
  std::vector<std::string> killedOut;
  for (const Moment& m : moments) {
    folders.emplace_back("headless-killed");
    AppSettings killed = settings;
    killed.DataFolder = folders.back().Path();
    const fs::path outFile = folders.back().Path() / "killed-run.txt";
    EXPECT_TRUE(RunKilled(killed, options, m.road, outFile)) << m.name;
    std::ifstream in(outFile);
    killedOut.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  for (size_t i = 0; i < std::size(moments); ++i) {
    const Moment& m = moments[i];
    SCOPED_TRACE(m.name);
    settings.DataFolder = folders[i].Path();
    ASSERT_TRUE(fs::is_regular_file(settings.DataFolder / "save.bin")) << killedOut[i];
    std::ostringstream againOut;
    std::ostringstream againErr;
    HeadlessOptions again = options;
    again.Bot = std::make_shared<bot::BotRun>();
    again.Bot->Road = {bot::ReachTheGame(), bot::ChooseFirstLooks(), bot::ClearTheScreen("clear the screen")};
    const HeadlessRunResult result = RunHeadlessGameInLoop(settings, againOut, againErr, again);
    EXPECT_EQ(result.ExitCode, 0) << again.Bot->Report.Failure << "\n" << againOut.str() << againErr.str();
    EXPECT_TRUE(result.Continued);
    if (m.road) {
      const std::optional<std::string> told = LastToldHash(killedOut[i]);
      ASSERT_TRUE(told) << killedOut[i];
      EXPECT_EQ(std::to_string(result.StartHash), *told) << "nothing the screens sent was lost";
    }
    if (m.onTheGlobalMap != Moment::EitherWay) {
      EXPECT_EQ(againOut.str().find("cairn: the saved game is on the global map, ") != std::string::npos,
                m.onTheGlobalMap == Moment::Yes)
          << againOut.str();
    }
    const std::string landed = "the loading scene took the player to ";
    const size_t at = againOut.str().find(landed);
    ASSERT_NE(at, std::string::npos) << againOut.str();
    EXPECT_EQ(againOut.str().compare(at + landed.size(), 14, "Location_Home ") == 0, m.home) << againOut.str();
    EXPECT_TRUE(again.Bot->Report.Finished) << "the bot played on";
  }
}

// A moment of the whole road at which a run is killed: the first step of that name (after the
// first `after` of them), once `when` holds there, a seeded number of frames into it; a step that
// would end before then is killed as it ends.
struct RoadMoment {
  const char* kind;
  const char* step;
  int after;  // steps of that name passed over first
  std::function<bool(bot::BotContext&)> when;
  // What the next start's road tells as it plays on from there; empty: nothing in particular.
  const char* playsOn = "";
  int maxFrames = 40;  // the most frames into the moment the seed may draw
};

// The whole road with one of its steps made to kill the run at the moment, frames into it.
bot::BotRoad WholeRoadKilledAt(const RoadMoment& moment, int frames, std::ostream& out) {
  bot::BotRoad road = bot::WholeRoad();
  int seen = 0;
  for (bot::BotStep& step : road) {
    if (step.Name != moment.step || seen++ != moment.after) continue;
    auto counted = std::make_shared<int>(0);
    step.Act = [act = step.Act, when = moment.when, frames, counted, &out](bot::BotContext& c) {
      const bool there = !when || when(c);
      if (there && ++*counted > frames) KillTelling(c.World(), out);
      bot::StepOutcome outcome = act(c);
      if (outcome.Is != bot::StepOutcome::State::Going && GameCore::Instance(c.World()) != nullptr) {
        KillTelling(c.World(), out);
      }
      return outcome;
    };
    return road;
  }
  ADD_FAILURE() << "the whole road has no step \"" << moment.step << "\"";
  return road;
}

bool TripUnderWay(bot::BotContext& c) {
  const GameCore* core = GameCore::Instance(c.World());
  return SceneNames::Of(c.World()).IsOnGlobalMap() && core != nullptr && core->IsSessionStarted() &&
         MemberOf<GlobalMapTravelModuleCmd>(core->SharedLogicCommands())->GetTimeLeftMs().Value > 0;
}

// The game server's double (with the bundled definitions) in a process of its own, so that the
// process that forks the games runs no thread a fork would cut; the player's game it holds
// outlives every game killed against it. Stopped (SIGKILL) when it goes, at the latest.
class ServerProcess {
 public:
  explicit ServerProcess(const std::string& token) {
    int up[2];
    int down[2];
    if (::pipe(up) != 0 || ::pipe(down) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      testsupport::BundledGameServer game(token);
      const std::uint16_t port = game.Defs.Store ? game.Server.EndPoint().Port : 0;
      (void)!::write(up[1], &port, sizeof port);
      // Until the test asks for the game's hash, or for ten minutes at most.
      pollfd asked{down[0], POLLIN, 0};
      char ask = 0;
      if (::poll(&asked, 1, 600'000) == 1 && ::read(down[0], &ask, 1) == 1) {
        const std::int32_t hash = game.Server.ModulesHash();
        (void)!::write(up[1], &hash, sizeof hash);
      }
      ::_exit(0);
    }
    ::close(up[1]);
    ::close(down[0]);
    from_ = up[0];
    to_ = down[1];
    std::uint16_t port = 0;
    if (pid_ > 0 && ::read(from_, &port, sizeof port) == sizeof port) port_ = port;
  }
  ~ServerProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (from_ >= 0) ::close(from_);
    if (to_ >= 0) ::close(to_);
  }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // Zero when the server did not start.
  std::uint16_t Port() const { return port_; }
  rpc::IpEndPoint EndPoint() const { return {rpc::IpAddress::V4(127, 0, 0, 1), port_}; }

  // The all-modules hash of the game the server holds now; the server then ends.
  std::optional<std::int32_t> StopTellingHash() {
    std::int32_t hash = 0;
    const bool told = ::write(to_, "h", 1) == 1 && ::read(from_, &hash, sizeof hash) == sizeof hash;
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
    return told ? std::optional(hash) : std::nullopt;
  }

 private:
  pid_t pid_ = -1;
  int from_ = -1;
  int to_ = -1;
  std::uint16_t port_ = 0;
};

// A run killed at seeded moments of each kind of the whole road, and one closed ashore on the
// Driftwood Isle, is followed by a start of the whole road on its folder (in the network mode,
// against the server its killed run played on): it continues the game at the hash the killed run
// had, goes home first where it stands elsewhere, and plays to its end.
void KilledWholeRoadsPlayOn(const AppSettings& settings, const HeadlessOptions& options, bool network) {
  const RoadMoment moments[] = {
      {"the loading scene", "reach the game", 0,
       [](bot::BotContext& c) {
         const GameCore* core = GameCore::Instance(c.World());
         return core != nullptr && core->IsSessionStarted() && SceneNames::Of(c.World()).IsOnSceneLoader();
       }},
      {"the tutorial half done", "walk to the chest the tutorial asks for", 0, nullptr, "a continued game: session 2"},
      {"mid-fight", "fight a mob", 0, nullptr, "the game stands on reef_isle_scene: home first"},
      {"on the raft", "sail to Reef Isle", 0, &TripUnderWay, "the game stands on reef_isle_scene: home first"},
      // The map with no trip under way is no place of the game's: the next start stands where the
      // player walked off, home.
      {"on the global map, no trip under way", "close the map's announcements", 0,
       [](bot::BotContext& c) { return SceneNames::Of(c.World()).IsOnGlobalMap() && !TripUnderWay(c); },
       "the loading scene took the player to Location_Home"},
      {"in a window", "buy Castaway chest for coins", 0, nullptr},
      {"ashore on the Driftwood Isle", "take in a wild pet", 0, nullptr,
       "the game stands on driftwood_isle_scene: home first"},
      // The death took the player home as it came: the next start stands there, alive.
      {"dead, the death pop-up shown", "respawn at home", 0,
       [](bot::BotContext& c) { return c.Shows(ui::window_keys::kDeadPopUp) && c.Phase() == 0; }, "", 20},
      {"mid-reload", "reach the game", 1,
       [](bot::BotContext& c) {
         const GameCore* core = GameCore::Instance(c.World());
         return c.Starts() > 1 && core != nullptr && core->IsSessionStarted();
       }},
  };
  // The frames into each moment, drawn from a seed the failure names.
  constexpr unsigned kSeed = 20270102;
  std::mt19937 draw(kSeed);
  std::uniform_int_distribution<int> framesInto(0, 40);
  struct Run {
    std::string kind;
    std::string playsOn;
    test::TempFolder folder{"headless-road-killed"};
    std::unique_ptr<ServerProcess> server;
    pid_t child = -1;
    std::string Out(const char* name) const {
      std::ifstream in(folder.Path() / name);
      return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
  };
  const std::string token = "player-7";
  std::deque<Run> runs;
  const auto addRun = [&](const char* kind, const char* playsOn) -> Run& {
    Run& run = runs.emplace_back();
    run.kind = kind;
    run.playsOn = playsOn;
    if (network) {
      run.server = std::make_unique<ServerProcess>(token);
      EXPECT_NE(run.server->Port(), 0) << "the server's double did not start";
    }
    return run;
  };
  // Every game runs in a process of its own, all of a wave side by side; this one runs none, so no
  // thread of a game is cut by a fork. The child's output goes to files of its folder.
  const auto inChild = [&options](Run& run, const char* name, const std::function<int(std::ostream&, HeadlessOptions&)>& play) {
    run.child = ::fork();
    if (run.child != 0) return;
    std::ofstream out(run.folder.Path() / name);
    out << std::unitbuf;
    HeadlessOptions played = options;
    played.Log = std::make_shared<CapturingEngineLog>();
    played.Bot = std::make_shared<bot::BotRun>();
    played.Bot->Settings.Out = &out;  // as cairn tells the bot's steps
    ::_exit(play(out, played));
  };
  const auto settingsOn = [&settings, &token](const Run& run) {
    AppSettings on = settings;
    on.DataFolder = run.folder.Path();
    if (run.server) {
      on.LoadMode = LoadModes::Network;
      on.Server = run.server->EndPoint();
      on.Account = token;
    }
    return on;
  };
  // The first wave: each moment's killed run, and a game closed as a person closes it, ashore on
  // the Driftwood Isle, its road ending there.
  for (const RoadMoment& moment : moments) {
    Run& run = addRun(moment.kind, moment.playsOn);
    const int frames = std::min(framesInto(draw), moment.maxFrames);
    inChild(run, "first.txt", [&](std::ostream& out, HeadlessOptions& played) {
      played.Bot->Road = WholeRoadKilledAt(moment, frames, out);
      std::ostringstream err;
      (void)RunHeadlessGameInLoop(settingsOn(run), out, err, played);
      out << err.str();
      return 3;  // the run ended before its moment
    });
  }
  Run& closed = addRun("closed ashore on the Driftwood Isle", "the game stands on driftwood_isle_scene: home first");
  inChild(closed, "first.txt", [&](std::ostream& out, HeadlessOptions& played) {
    for (bot::BotStep& step : bot::WholeRoad()) {
      if (step.Name == "take in a wild pet") break;
      played.Bot->Road.push_back(std::move(step));
    }
    std::ostringstream err;
    const int code = RunHeadlessGameInLoop(settingsOn(closed), out, err, played).ExitCode;
    out << err.str() << played.Bot->Report.Failure << "\n";
    return code;
  });
  for (Run& run : runs) {
    int status = 0;
    const bool ended = ::waitpid(run.child, &status, 0) == run.child;
    const bool killed = ended && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    const bool closedWell = ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    EXPECT_TRUE(&run == &closed ? closedWell : killed) << run.kind << " (seed " << kSeed << ")\n" << run.Out("first.txt");
  }
  // The second wave: the whole road on each folder, played on to its end.
  for (Run& run : runs) {
    inChild(run, "again.txt", [&](std::ostream& out, HeadlessOptions& played) {
      played.Bot->Road = bot::WholeRoad();
      std::ostringstream err;
      const HeadlessRunResult result = RunHeadlessGameInLoop(settingsOn(run), out, err, played);
      out << err.str() << played.Bot->Report.Failure << "\n"
          << "again: exit " << result.ExitCode << (played.Bot->Report.Finished ? " finished" : " unfinished")
          << (result.Continued ? " continued" : " new") << " at hash " << result.StartHash << " ending at hash "
          << result.FinalHash << "\n";
      return result.ExitCode;
    });
  }
  for (Run& run : runs) {
    SCOPED_TRACE(run.kind + " (seed " + std::to_string(kSeed) + ")");
    int status = 0;
    ASSERT_EQ(::waitpid(run.child, &status, 0), run.child);
    const std::string again = run.Out("again.txt");
    const std::string tail = again.substr(again.size() > 6000 ? again.size() - 6000 : 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << tail;
    EXPECT_NE(again.find("again: exit 0 finished continued"), std::string::npos) << tail;
    EXPECT_NE(again.find(run.playsOn), std::string::npos) << [&again] {
      // What the road told of where it stood.
      std::string said;
      static const std::regex where(R"(bot: [^\n]*(game|home first|pop-up|tutorial)[^\n]*\n)");
      for (auto it = std::sregex_iterator(again.begin(), again.end(), where); it != std::sregex_iterator(); ++it) {
        said += it->str();
      }
      return said;
    }();
    if (run.server) {
      // The server holds the game the run ended with: it accepted every command of it.
      static const std::regex ending(R"(again: exit 0 [^\n]* ending at hash (-?\d+)\n)");
      std::smatch ended;
      const std::optional<std::int32_t> held = run.server->StopTellingHash();
      ASSERT_TRUE(held);
      ASSERT_TRUE(std::regex_search(again, ended, ending)) << tail;
      EXPECT_EQ(ended[1].str(), std::to_string(*held)) << tail;
    }
    if (&run == &closed) continue;
    const std::optional<std::string> told = LastToldHash(run.Out("first.txt"));
    ASSERT_TRUE(told) << run.Out("first.txt");
    // The first start's (the run's reload starts it again later).
    static const std::regex first(R"(cairn: continuing the saved game: [^\n]*all-modules hash (-?\d+)\n)");
    std::smatch started;
    ASSERT_TRUE(std::regex_search(again, started, first)) << tail;
    EXPECT_EQ(started[1].str(), *told) << "nothing the screens sent was lost\n" << tail;
  }
}

// Mended: the continued road took the player for home: a game killed (or closed) while the player
// stood ashore on an island, lay dead, sailed, or had the tutorial half done never played on
// ("step \"sail to Driftwood Isle\" failed: no island on the map offers a trip").
TEST_F(HeadlessGameLoopTest, AWholeRoadKilledAtAnyKindOfMomentPlaysOnToItsEnd) {
  KilledWholeRoadsPlayOn(settings, options, false);
}

// The same in the network mode: each killed run played against a server that goes on holding the
// player's game, and the next start takes the server's game with the commands its log kept.
TEST_F(HeadlessGameLoopTest, AWholeRoadKilledAtAnyKindOfMomentPlaysOnToItsEndOnTheServersGame) {
  KilledWholeRoadsPlayOn(settings, options, true);
}

// Whether a game is new is the save's to say: a save deleted on a device whose tutorial is over
// starts a new game, whose road is the new game's (without the tutorial's stretch), played to its
// end. The first run quits as a person does, by the exit question, its tutorial done.
TEST_F(HeadlessGameLoopTest, AWholeRoadAfterTheSaveIsDeletedPlaysANewGameWithoutTheTutorial) {
  HeadlessOptions first = options;
  first.Bot = std::make_shared<bot::BotRun>();
  std::optional<bot::BotRoad> tutorial = bot::QuitBefore(bot::WholeRoad(), "fight a mob");
  ASSERT_TRUE(tutorial);
  first.Bot->Road = std::move(*tutorial);
  std::ostringstream firstOut;
  first.Bot->Settings.Out = &firstOut;
  ASSERT_EQ(RunHeadlessGameInLoop(settings, firstOut, err, first).ExitCode, 0) << first.Bot->Report.Failure << firstOut.str() << err.str();
  EXPECT_NE(firstOut.str().find("bot: quit by the exit question: done by the application's quit"), std::string::npos)
      << firstOut.str();
  ASSERT_TRUE(fs::remove(folder.Path() / "save.bin"));
  fs::remove(folder.Path() / "save.bin.flushed");

  HeadlessOptions again = options;
  again.Bot = std::make_shared<bot::BotRun>();
  again.Bot->Road = bot::WholeRoad();
  std::ostringstream told;
  again.Bot->Settings.Out = &told;
  const HeadlessRunResult result = RunHeadlessGameInLoop(settings, out, err, again);
  EXPECT_EQ(result.ExitCode, 0) << again.Bot->Report.Failure << "\n" << told.str() << err.str();
  EXPECT_TRUE(out.str().starts_with("cairn: definitions ") && out.str().find("cairn: new game: ") != std::string::npos &&
              out.str().find("cairn: new game: ") < out.str().find("cairn: continuing the saved game: "))
      << "a new game first, continued after the road's sign-out\n" << out.str();
  EXPECT_TRUE(again.Bot->Report.Finished);
  EXPECT_NE(told.str().find("a new game: its first session"), std::string::npos) << told.str();
  EXPECT_NE(told.str().find("no tutorial runs"), std::string::npos) << told.str();
  EXPECT_NE(told.str().find("bot: fight a mob: done in "), std::string::npos) << "the new game's road\n" << told.str();
}

// A continued game whose inventory is full plays on: the first run fills every slot of the
// player's inventory with wood, by the command a reward gives items through, and quits as a
// person does; the next start plays the continued road on that save to its end.
TEST_F(HeadlessGameLoopTest, AContinuedGameWhoseInventoryIsFullPlaysOnToItsEnd) {
  static constexpr int32_t kInventory = 0;  // the storages' index of the player's inventory
  HeadlessOptions first = options;
  first.Bot = std::make_shared<bot::BotRun>();
  std::optional<bot::BotRoad> tutorial = bot::QuitBefore(bot::WholeRoad(), "fight a mob");
  ASSERT_TRUE(tutorial);
  first.Bot->Road = std::move(*tutorial);
  first.Bot->Road.insert(first.Bot->Road.end() - 1,
                         {"fill the inventory", 10, [](bot::BotContext& c) {
                            auto& storages = MemberOf<StoragesModuleCmd>(GameCore::Instance(c.World())->SharedLogicCommands());
                            const int32_t room = storages->GetItemCountCanBeStoraged(kInventory, "wood");
                            if (room > 0) storages.Add(kInventory, "wood", room, 0, 1.0f);
                            if (storages->GetFreeStacksCount(kInventory) != 0 ||
                                storages->GetItemCountCanBeStoraged(kInventory, "wood") != 0) {
                              return bot::StepOutcome::Fail("the inventory still has room");
                            }
                            return bot::StepOutcome::Done();
                          }});
  std::ostringstream firstOut;
  first.Bot->Settings.Out = &firstOut;
  ASSERT_EQ(RunHeadlessGameInLoop(settings, firstOut, err, first).ExitCode, 0)
      << first.Bot->Report.Failure << firstOut.str() << err.str();
  ASSERT_NE(firstOut.str().find("bot: fill the inventory: done"), std::string::npos) << firstOut.str();

  HeadlessOptions again = options;
  again.Bot = std::make_shared<bot::BotRun>();
  again.Bot->Road = bot::WholeRoad();
  // The save kept the full inventory: the continued game starts with no room in it.
  auto freeAtStart = std::make_shared<std::optional<int32_t>>();
  again.Bot->Road.insert(again.Bot->Road.begin() + 1, {"look at the inventory", 10, [freeAtStart](bot::BotContext& c) {
                           auto& storages = MemberOf<StoragesModuleCmd>(GameCore::Instance(c.World())->SharedLogicCommands());
                           if (!freeAtStart->has_value()) *freeAtStart = storages->GetFreeStacksCount(kInventory);
                           return bot::StepOutcome::Done();
                         }});
  std::ostringstream told;
  again.Bot->Settings.Out = &told;
  const HeadlessRunResult result = RunHeadlessGameInLoop(settings, out, err, again);
  EXPECT_EQ(result.ExitCode, 0) << again.Bot->Report.Failure << "\n" << told.str() << err.str();
  EXPECT_EQ(*freeAtStart, std::optional<int32_t>(0));
  EXPECT_TRUE(result.Continued);
  EXPECT_TRUE(again.Bot->Report.Finished);
  EXPECT_NE(told.str().find("a continued game: session 2"), std::string::npos) << told.str();
  EXPECT_NE(told.str().find("bot: clear the screen ashore: done"), std::string::npos) << "the trip was made\n" << told.str();
}

class HeadlessNetworkTest : public HeadlessGameLoopTest {
 protected:
  HeadlessNetworkTest() {
    settings.LoadMode = LoadModes::Network;
    settings.Server = server.EndPoint();
    settings.Account = "player-7";
  }

  // The bundled data with a configuration that names the content network.
  void NameTheContentNetwork() {
    fs::copy(testsupport::BundledDataDir(), bundled.Path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::ofstream(bundled.Path() / "Config.json", std::ios::trunc) << R"({"cdnUrl": ")" << content.BaseUrl() << R"("})";
    settings.BundledDataFolder = bundled.Path();
  }
  static std::string VersionsTable(const std::string& version, const rpc::IpEndPoint& server) {
    return R"({")" + version + R"(": {"DefinitionsVersion": 5742, "GameServerIp": ")" + server.ToString() + R"("}})";
  }

  testsupport::BundledGameServer game{"player-7"};
  test::GameServerDouble& server = game.Server;
  DefinitionsLoadResult& defs = game.Defs;
  test::ContentNetworkDouble content;
  test::TempFolder bundled{"headless-bundled"};
};

// Without a content network named, the versions table is the local one with the given server:
// the chain signs in with the account's token, connects, takes the server's game, and the run
// ends once the server has confirmed every command.
TEST_F(HeadlessNetworkTest, TheNetworkModeBootsThroughTheChainAndEveryCommandIsConfirmed) {
  ASSERT_TRUE(defs.Store) << defs.Error;
  const HeadlessRunResult result = RunHeadlessGameInLoop(settings, out, err, options);
  ASSERT_EQ(result.ExitCode, 0) << out.str() << err.str();
  EXPECT_NE(out.str().find("cairn: connected to the game server " + server.EndPoint().ToString()), std::string::npos)
      << out.str();
  EXPECT_NE(out.str().find("cairn: the game server confirmed every command"), std::string::npos) << out.str();
  EXPECT_TRUE(result.Continued) << "the server's game";
  EXPECT_EQ(result.FinalHash, server.ModulesHash()) << "the server replayed the session and the core's start";
  ASSERT_FALSE(server.ConnectPayloads().empty());
  EXPECT_EQ(server.ConnectPayloads().front().AuthorizationToken, "player-7");
  EXPECT_TRUE(fs::is_regular_file(folder.Path() / "commandsQueue.dat"));
}

// The content network's table names the versions it serves: this one among them boots, one it
// does not name is refused, and the refusal's dialog waits for a choice nobody here can make.
TEST_F(HeadlessNetworkTest, TheVersionsTableComesFromTheContentNetworkTheConfigurationNames) {
  ASSERT_TRUE(defs.Store) << defs.Error;
  NameTheContentNetwork();
  content.AddFile("GameVersions.json", VersionsTable(std::string(Config::kDefaultGameVersion), server.EndPoint()));
  const HeadlessRunResult served = RunHeadlessGameInLoop(settings, out, err, options);
  EXPECT_EQ(served.ExitCode, 0) << out.str() << err.str();
  EXPECT_FALSE(content.RequestsTo("GameVersions.json").empty());

  content.AddFile("GameVersions.json", VersionsTable("0.1.0.1", server.EndPoint()));
  const size_t connects = server.ConnectPayloads().size();
  std::ostringstream refused;
  EXPECT_EQ(RunHeadlessGameInLoop(settings, out, refused, options).ExitCode, 1);
  EXPECT_NE(refused.str().find("cairn: the server refused this game: WrongGameVersion"), std::string::npos) << refused.str();
  EXPECT_NE(refused.str().find("dialog error_title_key WrongGameVersion yes=open_store_and_close_app_btn_key"),
            std::string::npos)
      << refused.str();
  EXPECT_EQ(server.ConnectPayloads().size(), connects) << "a refused version asks no game server";
}

// Mended: in the network mode too a game stopped mid-trip never started again: the server's game
// holds the player on the global map, and the start waited there until its 30 s ran out. The
// start lands the player where the trip goes and plays on, every command confirmed.
TEST_F(HeadlessNetworkTest, AGameStoppedMidTripStartsAgainOnTheServersGame) {
  ASSERT_TRUE(defs.Store) << defs.Error;
  // The bot's road as far as a trip under way, where the run fails.
  HeadlessOptions stopped = options;
  stopped.Bot = std::make_shared<bot::BotRun>();
  stopped.Bot->Road = {bot::ReachTheGame(), bot::ChooseFirstLooks(), bot::ClearTheScreen("clear the screen"),
                       bot::WalkOffTheIsland(), bot::CloseMapAnnouncements(), bot::SailToAnIsland()};
  bot::BotStep& sail = stopped.Bot->Road.back();
  sail.Act = [act = sail.Act](bot::BotContext& c) {
    const GameCore* core = GameCore::Instance(c.World());
    if (SceneNames::Of(c.World()).IsOnGlobalMap() && core != nullptr &&
        MemberOf<GlobalMapTravelModuleCmd>(core->SharedLogicCommands())->GetTimeLeftMs().Value > 0) {
      return bot::StepOutcome::Fail("the run stops");
    }
    return act(c);
  };
  std::ostringstream firstOut;
  EXPECT_EQ(RunHeadlessGameInLoop(settings, firstOut, err, stopped).ExitCode, 1) << firstOut.str() << err.str();
  ASSERT_EQ(stopped.Bot->Report.FailedStep, "sail to an island") << stopped.Bot->Report.Failure << firstOut.str();

  std::ostringstream againOut;
  std::ostringstream againErr;
  const HeadlessRunResult again = RunHeadlessGameInLoop(settings, againOut, againErr, options);
  EXPECT_EQ(again.ExitCode, 0) << againOut.str() << againErr.str();
  EXPECT_NE(againOut.str().find("cairn: the saved game is on the global map, "), std::string::npos) << againOut.str();
  EXPECT_EQ(againOut.str().find("the loading scene took the player to Location_Home in "), std::string::npos)
      << "the island the trip went to\n" << againOut.str();
  EXPECT_NE(againOut.str().find("cairn: the game server confirmed every command"), std::string::npos) << againOut.str();
  EXPECT_EQ(again.FinalHash, server.ModulesHash());
}

// A record whose game server is reached by TCP: the start-up starts the relay towards it, and the
// whole session goes through it (here to the relay's server form in front of the game server).
TEST_F(HeadlessNetworkTest, AGameServerReachedByTcpIsPlayedThroughTheRelay) {
  ASSERT_TRUE(defs.Store) << defs.Error;
  relay::UdpNetWrapper serverRelay(relay::RelayServerSettings{.Listen = {rpc::IpAddress::V4(127, 0, 0, 1), 0},
                                                              .TargetPort = server.EndPoint().Port,
                                                              .MaxFrame = relay::kDefaultMaxFrame},
                                   game.Logs.Factory().CreateLogger("Tests.ServerRelay"));
  ASSERT_TRUE(serverRelay.Start());
  NameTheContentNetwork();
  const std::string relayed = "127.0.0.1:TCP/" + std::to_string(serverRelay.TcpPort());
  content.AddFile("GameVersions.json", R"({")" + std::string(Config::kDefaultGameVersion) +
                                           R"(": {"DefinitionsVersion": 5742, "GameServerIp": ")" + relayed + R"("}})");
  const HeadlessRunResult result = RunHeadlessGameInLoop(settings, out, err, options);
  serverRelay.Close();
  ASSERT_EQ(result.ExitCode, 0) << out.str() << err.str();
  EXPECT_NE(out.str().find("cairn: the game server confirmed every command"), std::string::npos) << out.str();
  EXPECT_EQ(result.FinalHash, server.ModulesHash());
  ASSERT_FALSE(server.ConnectPayloads().empty());
  EXPECT_EQ(server.ConnectPayloads().front().AuthorizationToken, "player-7");
  const auto& lines = static_cast<CapturingEngineLog&>(*options.Log).Lines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const auto& line) {
    return line.Text.find("The relay carries the game server 127.0.0.1:" + std::to_string(serverRelay.TcpPort()) +
                          " from 127.0.0.1:") != std::string::npos;
  }));
  EXPECT_FALSE(std::any_of(lines.begin(), lines.end(), [](const auto& line) {
    return line.Text.find("dropped a datagram") != std::string::npos || line.Text.find("connect failed") != std::string::npos;
  })) << "the first connect goes through the relay already";
}

// Mended: the game plays on while the run waits for the server, and its screens send commands of
// their own through the facade (the quest tracker marks the quest it slid in as seen). The server
// applied them, but the run ended with the session's hash, which neither side held any more, and a
// second run did not start where the first said it ended. The run ends with the game's hash.
TEST_F(HeadlessNetworkTest, ACommandTheGameSendsWhileTheRunWaitsIsConfirmedAndInTheHashTheRunEndsWith) {
  ASSERT_TRUE(defs.Store) << defs.Error;
  HeadlessRunResult result;
  result.ExitCode = -1;
  engine::test::EngineHarness engine(
      [&](engine::ApplicationSettings& app) { app.Info.PersistentDataPath = folder.Path(); });
  // A person (the bot) plays on after the session opened, until the screen has sent its command:
  // without one the run would end in the frame its session opened, however fast the machine.
  bool sent = false;
  options.Bot = std::make_shared<bot::BotRun>();
  options.Bot->Road = {bot::ReachTheGame(),
                       {"play on until the screen has sent its command", 6000,
                        [&sent](bot::BotContext&) { return sent ? bot::StepOutcome::Done() : bot::StepOutcome::Going(); }}};
  Start(engine, result);
  ASSERT_TRUE(engine.driver.RunUntilServed([&] { return out.str().find("cairn: saved ") != std::string::npos; },
                                           std::chrono::seconds(60)))
      << out.str() << err.str();
  const std::int32_t opened = result.FinalHash;
  // Between two frames of the play, as the tracker does once its slide-in has played.
  GameCore* core = GameCore::Instance(engine.world);
  ASSERT_NE(core, nullptr) << "the run ended before the game sent its own command\n" << out.str() << err.str();
  MemberOf<QuestModuleCmd>(core->SharedLogicCommands())
      .SetQuestState(QuestParameterType::IsSeen, "task_trader_crab_claws", true);
  sent = true;
  ASSERT_TRUE(engine.driver.RunUntilServed([&] { return engine.loop.HasQuit(); }, std::chrono::seconds(60)))
      << out.str() << err.str();
  EXPECT_EQ(result.ExitCode, 0) << out.str() << err.str();
  EXPECT_NE(result.FinalHash, opened);
  EXPECT_EQ(result.FinalHash, server.ModulesHash()) << "the server applied the game's own command";
  EXPECT_NE(out.str().find("cairn: the game's own commands since the session leave all-modules hash " +
                           std::to_string(result.FinalHash) + "\ncairn: the game server confirmed every command\n"),
            std::string::npos)
      << out.str();
}

// A screen that sends a command in the frame the run ends, after the run has judged the queue.
// Before it sends, the server stops answering, so the command is still waiting when the game
// closes however quickly the server would have answered.
class SendsAsTheRunEnds final : public engine::Behaviour {
 public:
  SendsAsTheRunEnds(const std::ostringstream& out, test::GameServerDouble& server) : out_(&out), server_(&server) {}

 protected:
  void LateUpdate() override {
    if (sent_ || out_->str().find("cairn: the game server confirmed every command") == std::string::npos) return;
    sent_ = true;
    server_->StopAnswering();
    MemberOf<QuestModuleCmd>(GameCore::Instance(GetWorld())->SharedLogicCommands())
        .SetQuestState(QuestParameterType::IsSeen, "task_trader_crab_claws", true);
  }

 private:
  const std::ostringstream* out_;
  test::GameServerDouble* server_;
  bool sent_ = false;
};

// What the game sends in the frame the run ends is neither lost nor passed over: the run says it
// waits in commandsQueue.dat and ends with the game's hash, and the next run sends it.
TEST_F(HeadlessNetworkTest, ACommandTheGameSendsAsTheRunEndsIsToldAndTheNextRunSendsIt) {
  ASSERT_TRUE(defs.Store) << defs.Error;
  HeadlessRunResult first;
  first.ExitCode = -1;
  {
    engine::test::EngineHarness engine(
        [&](engine::ApplicationSettings& app) { app.Info.PersistentDataPath = folder.Path(); });
    Start(engine, first);
    engine::GameObject& screen = engine.world.CreateObject("Screen");
    engine.world.KeepAcrossSceneLoads(screen);
    screen.AddComponent<SendsAsTheRunEnds>(out, server);
    ASSERT_TRUE(engine.driver.RunUntilServed([&] { return engine.loop.HasQuit(); }, std::chrono::seconds(60)))
        << out.str() << err.str();
  }
  EXPECT_EQ(first.ExitCode, 0) << out.str() << err.str();
  EXPECT_NE(out.str().find("cairn: the game's own commands since the session leave all-modules hash " +
                           std::to_string(first.FinalHash) +
                           "\ncairn: the game sent 1 command as it closed; commandsQueue.dat keeps them for the next "
                           "run, which sends them\n"),
            std::string::npos)
      << out.str();
  // The server answers again, and what it held goes on: it may run the command before the next
  // run sends it again. Whether or not, the next run sends it and both end on the server's hash.
  server.Release();

  std::ostringstream next;
  const HeadlessRunResult second = RunHeadlessGameInLoop(settings, next, err, options);
  ASSERT_EQ(second.ExitCode, 0) << next.str() << err.str();
  EXPECT_EQ(second.StartHash, first.FinalHash);
  EXPECT_EQ(second.FinalHash, server.ModulesHash());
}

// A server that does not share the client's hash refuses the commands: the send job ends, the
// core shows the resynchronise dialog with the code's text, and the run ends with both.
TEST_F(HeadlessNetworkTest, AHashMismatchEndsTheRunWithTheResynchroniseDialog) {
  ASSERT_TRUE(defs.Store) << defs.Error;
  server.ForceLogicCode(CommandResultCode::HashMismatch, 100);
  EXPECT_EQ(RunHeadlessGameInLoop(settings, out, err, options).ExitCode, 1) << out.str() << err.str();
  EXPECT_NE(err.str().find("cairn: the game waits for a choice nobody here can make: dialog synchronize_fail_title "
                           "HashMismatch_desc yes=reload_app_btn_key no=write_to_support_btn_key"),
            std::string::npos)
      << err.str();
  EXPECT_EQ(err.str().find("confirmed every command"), std::string::npos);
}

}  // namespace
}  // namespace cairn
