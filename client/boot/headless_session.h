#pragma once
// The session of one run of cairn, without its screens. The main job boots through the start-up
// chain (headless_game_loop.h), which loads the definitions and the save (a new game when there
// is none; an unusable save is kept aside and reported), builds the core and its executor with
// the command facade over them and starts the session; OpenHeadlessSession then tells the game as
// it was loaded (its modules and all-modules hash) and writes the save, and whoever plays from
// there (the bot, a person in the window) sends the commands through the game's screens, each
// saved as it runs, so the next run continues where this one ended.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/time/system_timer.h"
#include "engine/engine_log.h"
#include "platform/fs/folder_lock.h"

namespace cairn {

namespace sdk {
class IGamesPlatform;
}  // namespace sdk
namespace engine {
class FrameLoop;
class World;
}  // namespace engine

namespace bot {
struct BotRun;
}  // namespace bot

class Definitions;
class SharedLogicCore;

struct HeadlessOptions {
  // The clock of the core and its executor; the client clock (SharedTime::Instance()) when
  // null.
  std::shared_ptr<SystemTimer> Timer;
  // Where the game's log (the start-up's, the core's and the saves' reports) writes; stderr when
  // null.
  std::shared_ptr<EngineLog> Log;
  // Local play: how long the start-up may take on the steady clock before the run ends with exit
  // code 1 and the step it was at (a chain that stops without a failure or a dialog).
  std::chrono::milliseconds StartupTimeLimit = std::chrono::minutes(2);
  // The main job's own driver of the frame loop in place of FrameLoop::Run (a desktop window's:
  // its events before each frame, its picture after). With one, a person plays (or the bot, when
  // given), and the game goes on after the session's start until the world quits. It returns why it
  // could not run (the run then ends with exit code 1), or empty.
  std::function<std::string(engine::World&, engine::FrameLoop&)> RunFrames;
  // Writes the PNG of the UI over the scene that a UI picture path asks for. The drawing lives in
  // a library the main job loads only when a picture or a window is asked for (a headless run
  // loads no display library); without it a picture path is told and otherwise ignored.
  std::function<void(engine::World&, const std::filesystem::path&)> SavePicture;
  // The scripted player (client/bot/bot_player.h): the run plays as for a person (the game's full
  // player body), the runner puts the bot beside itself as it starts, and the bot's quit ends the
  // run; a road that failed ends it with exit code 1. Without RunFrames the frames run at once,
  // each one target frame time after the last on a clock of their own, which the logic's clock
  // follows unless Timer is given. Without a bot or RunFrames nobody plays: the run opens the
  // session and quits.
  std::shared_ptr<bot::BotRun> Bot;
  // The phone's games platform, where it has one (the desktop has none). With one, a local game
  // signs in with it on the start screen, where the player taps, and keeps its save in its cloud.
  std::function<std::shared_ptr<sdk::IGamesPlatform>()> GamesPlatform;
};

struct HeadlessRunResult {
  int ExitCode = 0;
  bool Continued = false;  // the game came from the save
  std::optional<std::filesystem::path> KeptAside;  // where an unusable save went
  size_t ModuleCount = 0;
  int32_t StartHash = 0;   // the all-modules hash of the game as loaded
  int32_t FinalHash = 0;   // and as the run left it
  // The all-modules hash the game stood at as each in-process reload of the run tore it down,
  // in order (the start after the last reload gives StartHash and Continued).
  std::vector<int32_t> Reloads;
};

// The definitions' warnings ("cairn: warning: ...") and then the records per type.
void PrintDefinitions(std::ostream& out, const Definitions& defs, const std::vector<std::string>& warnings);

// One game at a time on a data folder: its lock, with the leftovers of writes that were cut
// short removed (each told on out); nothing, with the reason on err, when another game holds it.
std::optional<FolderLock> LockDataFolder(const std::filesystem::path& folder, std::ostream& out, std::ostream& err);

// The session on a game that start-up built and started: the game as loaded told on out (start
// says whether it came from the save, what was kept aside and its all-modules hash), then the
// save at savePath. Problems go on err. The result's exit code is 0 when the save was written,
// 1 when it could not be.
HeadlessRunResult OpenHeadlessSession(SharedLogicCore& core, const std::filesystem::path& savePath, HeadlessRunResult start,
                                      std::ostream& out, std::ostream& err, const HeadlessOptions& options = {});

}  // namespace cairn
