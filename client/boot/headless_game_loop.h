#pragma once
// The headless game inside the engine's frame loop, as the main job runs it. The world's
// application is the game's on this machine (ApplicationSettingsFor): the save lives in its data
// folder, beside the preferences it saves as it quits, and the bundled data are among its
// resources.
//
// Local play boots as the client does (HeadlessBootRunner): the start-up hook makes the game
// core (client/core/game_core.h), whose start-up chain runs over the frames; once the core has
// started the session and the loading scene has taken the player to the location the save holds
// (a save on the global map first lands where its trip goes), the headless session
// (headless_session.h) tells the game as loaded and saves, and the bot plays its road through the
// screens (client/bot/bot_player.h, headless or in the window) until it quits; the run ends
// telling the all-modules hash it leaves. A start-up that fails ends the run with exit code 1 and the reason; so does one that
// reaches no location within its bound (told with the step it stood at, the chain's or the
// scenes'), and a dialog that waits for a person's choice, printed with its keys.
//
// The network mode (a server given) boots through the same chain in its Network mode: the start
// screen's stand-in (headless_start_screen.h) signs in as the account says, the versions table is
// the content network's when the configuration names one, else the local one with the given
// server, and the chain connects, synchronises the clock and takes the server's saved game, all
// within NetworkStartLimit. The session then plays on the online executor, and the run ends once
// the server has confirmed every command (within NetworkConfirmLimit), the bot's road's after it
// is played; the bot's logic clock never passes the time synchronised with the server. A refusal for good, a
// refused token or a failed sign-in ends the run at once with the reason.
//
// The game plays on while the run waits for the server: its screens send commands of their own
// through the facade (the HUD's quest tracker marks the quest it slid in as seen), which the server
// confirms with the rest. The wait is judged after the frame's updates and animations, so what
// they send is waited for too, and the run ends with the game's hash: when the game's own commands
// changed it, the run says so with the hash it ends with (the result's
// FinalHash). What the game sent as it closed, after the last check, is told as waiting in
// commandsQueue.dat for the next run, which sends it.
//
// Without a bot or a window nobody plays: the run opens the session and quits.
//
// With a UI picture path set, the runner draws the world's UI to that PNG once the session has
// played (engine/ui/ui_picture.h).

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "client/boot/app_settings.h"
#include "client/boot/headless_session.h"
#include "core/events/client_events.h"
#include "core/events/lifetime.h"
#include "engine/scene/component.h"

namespace cairn {

class GameCore;
class LocalExecutorsFactory;
class NetworkCommandExecutorFactory;
class SharedLogicCore;
class WithServerCommandExecutor;
namespace contract {
struct GameIncompatibleWithServerEvent;
}  // namespace contract

// Keeps the data folder locked for the run, makes the game core in its first frame, and plays
// the session once the core has started it; the world needs the game core's resources
// (RegisterGameCoreResources) and the bundled ones.
class HeadlessBootRunner final : public engine::Behaviour {
 public:
  // The network mode's bounds: the start-up (sign-in, versions, connect, clock, saved game, core)
  // and the end (the server's confirmation of every command).
  static constexpr std::chrono::seconds NetworkStartLimit{30};
  static constexpr std::chrono::seconds NetworkConfirmLimit{30};

  // What the run keeps across the app's in-process reload, shared by the runners of its starts:
  // what was installed once the definitions were loaded (resources of the app, which stay), and
  // the problems of earlier runs the start-up kept aside, which end the run with exit code 1.
  struct AcrossStarts {
    bool SoundGroups = false;
    bool DefinedContent = false;
    std::vector<std::string> KeptFromEarlier;
  };

  HeadlessBootRunner(AppSettings settings, std::ostream& out, std::ostream& err, HeadlessOptions options,
                     HeadlessRunResult* result, std::shared_ptr<AcrossStarts> run = nullptr)
      : settings_(std::move(settings)),
        out_(&out),
        err_(&err),
        options_(std::move(options)),
        result_(result),
        process_(run ? std::move(run) : std::make_shared<AcrossStarts>()) {}

  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnApplicationQuit() override;

 private:
  void Play();
  void End(int exitCode);
  // "cairn: " and text as one line, in one write: the engine's threads log to the same stream,
  // and a line written in pieces came out with a log line inside it.
  void Say(const std::string& text);
  // A person in a window, or the bot, plays once the session has started.
  bool PersonPlays() const { return options_.RunFrames || options_.Bot; }
  // Prints the dialog that waits (its keys) and ends with exit code 1.
  void EndOnDialog();
  // A save on the global map, which nothing plays yet: the trip runs out (its time left added to
  // the start-up's bound), and the player lands where it went (client/resources/trip_landing.h).
  void LandFromTheGlobalMap(GameCore& core);
  void OnGameCoreInitialize(const GameCoreInitializeEvent& e);
  void OnGameIncompatible(const contract::GameIncompatibleWithServerEvent& e);
  // The network mode's checks each frame: false once they ended the run.
  bool CheckNetwork();
  void WaitConfirmed();
  // The network mode's bot: once its road is played, the wait for the server's confirmation.
  void AwaitBot();
  // Local play: once a save has failed, ends the run with exit code 1 (true then).
  bool CheckSaves();
  // Once the session has opened: when the game's commands since (the bot's, the screens') have
  // changed its hash, says so and makes it the result's final hash.
  void TellOwnCommands();
  // The app's in-process reload asked for (a sign-out, a reset): the hash the game is left at.
  void TellReload();

  AppSettings settings_;
  std::ostream* out_;
  std::ostream* err_;
  HeadlessOptions options_;
  HeadlessRunResult* result_;
  std::shared_ptr<AcrossStarts> process_;
  std::optional<FolderLock> lock_;
  bool saveWasThere_ = false;
  bool flushedWasThere_ = false;
  std::vector<std::string> keptBefore_;
  std::int32_t loadedHash_ = 0;
  bool ended_ = false;
  bool travelling_ = false;
  bool tripTold_ = false;
  bool landed_ = false;
  std::chrono::milliseconds tripWait_{0};
  bool network_ = false;
  bool toldSignIn_ = false;
  bool confirming_ = false;
  bool confirmed_ = false;
  bool awaitingBot_ = false;
  bool botDone_ = false;
  bool botQuits_ = true;
  bool stopped_ = false;
  bool reloadTold_ = false;
  // The started game's core, once the session played on it without stopping.
  std::weak_ptr<SharedLogicCore> played_;
  std::chrono::steady_clock::time_point confirmSince_;
  // The network mode's executor maker, taken while the start-up container answers, and the
  // executor it made, whose queue the end waits on.
  std::shared_ptr<NetworkCommandExecutorFactory> factory_;
  std::shared_ptr<WithServerCommandExecutor> online_;
  std::shared_ptr<LocalExecutorsFactory> local_;
  std::chrono::steady_clock::time_point startedAt_;
  Lifetime lifetime_;
};

// Where the start-up stands, for one that ran out of time: the chain's step until the session
// starts ("Initializing game services..."), then the scene it waits on ("the loading scene,
// loading Location_Home (Loading scene)", "the global map, on the way to driftwood_isle, 12 s
// left").
std::string StartUpStep(engine::World& world);

// What the main job puts in the game's world before its first frame: the bundled resources, the
// start screen's stand-in, the scenes, the game core's resources and the client's templates,
// windows and start-up hooks. The main job then adds the HeadlessBootRunner, which starts it and,
// once the definitions are loaded, installs what they name. Each installer runs once, here or
// there: a second registration at a resource path throws, naming the path.
void InstallGameContent(engine::World& world, const AppSettings& settings);

// The runner put into the world as the main job puts it (a start-up hook of the app, which the
// app's start runs, here at once): the app's in-process reload (after a sign-out or a game
// reset) tears the world down with the runner and the bot, and its new start boots the game
// again, the bot going on with its road (bot::BotRun's progress). Each reload is told with the
// all-modules hash it left the game at (the result's Reloads); the new start loads the save.
void StartHeadlessGame(engine::World& world, const AppSettings& settings, std::ostream& out, std::ostream& err,
                       const HeadlessOptions& options, HeadlessRunResult* result);

// The main job: the session in a frame loop on the system's steady clock, at the application's
// target frame rate.
HeadlessRunResult RunHeadlessGameInLoop(const AppSettings& settings, std::ostream& out, std::ostream& err,
                                        const HeadlessOptions& options = {});

}  // namespace cairn
