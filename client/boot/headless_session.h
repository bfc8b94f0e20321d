#pragma once
// The game without its screens: the session of one run of cairn. The main job boots through the
// start-up chain (headless_game_loop.h), which loads the definitions and the save (a new game
// when there is none; an unusable save is kept aside and reported), builds the core and its
// executor with the command facade over them and starts the session; PlayHeadlessSession then
// plays a script of commands through the facade and leaves the final state in the save, so the
// next run continues where this one ended.
//
// The script is data: steps that each look at the game through the facade's direct reads and
// then send one command (or skip, saying why), so the same script plays on a new game and on
// any continued one. The run names the core's modules at its start; each command is printed
// with its arguments labelled, its result code and the all-modules hash after it, followed by
// what the session heard of the inventory through the client's event bridge (which delivers a
// command's events once the command has ended, as to any screen): the units added, and a
// one-line summary of the inventory as the last change left it, so that what happened reads
// without the hashes. What a refusal means for the rest of the run depends on the code: a command refused
// before it ran (its time or number) leaves the core sound and the script goes on; a command
// that failed inside the logic crashed the core, and a divergence of the two cores makes the
// first core untrustworthy, so the run stops there with a failure, leaving the save as the last
// accepted command made it.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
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

class Commands;
class Definitions;
class InGameEventManager;
class SharedLogicCore;

// One argument of a command as the session prints it: "count: 20".
struct HeadlessArgument {
  std::string_view Label;
  std::string Value;
};

// "StoragesModule.Separate(storage: 0 (inventory), slot: 2)".
std::string CommandText(std::string_view call, std::initializer_list<HeadlessArgument> arguments);

// One command as a step planned it: how it reads (CommandText), and how to send it (its value
// as text, empty for a command without one).
struct PlannedCommand {
  std::string Text;
  std::function<std::string(Commands&)> Send;
};

// What a step does on the game as it finds it: a command, or nothing with the reason.
struct StepPlan {
  std::optional<PlannedCommand> Command;
  std::string SkipReason;
};

struct ScriptStep {
  std::string Purpose;
  std::function<StepPlan(const Commands&)> Plan;
};

// Gather wood and stone into the inventory, split the fullest wood stack, move the stone stack
// to a free slot, merge the two smallest wood stacks, and use up what lies beyond a small stock,
// so that the inventory never fills however many runs continue the game. Without storePurchases
// (a game on a game server) the store's purchases are left to the server; without startSession
// the script leaves the session's start to whoever started the game.
std::vector<ScriptStep> DefaultHeadlessScript(bool storePurchases = true, bool startSession = true);

struct HeadlessOptions {
  // The clock of the core and its executor; the client clock (SharedTime::Instance()) when
  // null.
  std::shared_ptr<SystemTimer> Timer;
  // Where the game's log (the start-up's, the core's and the saves' reports) writes; stderr when
  // null.
  std::shared_ptr<EngineLog> Log;
  // The script to play; DefaultHeadlessScript() when absent.
  std::optional<std::vector<ScriptStep>> Script;
  // Local play: how long the start-up may take on the steady clock before the run ends with exit
  // code 1 and the step it was at (a chain that stops without a failure or a dialog).
  std::chrono::milliseconds StartupTimeLimit = std::chrono::minutes(2);
  // The main job's own driver of the frame loop in place of FrameLoop::Run (a desktop window's:
  // its events before each frame, its picture after). With one, a person plays: no script runs,
  // and the game goes on after the session's start until the world quits. It returns why it
  // could not run (the run then ends with exit code 1), or empty.
  std::function<std::string(engine::World&, engine::FrameLoop&)> RunFrames;
  // Writes the PNG of the UI over the scene that a UI picture path asks for. The drawing lives in
  // a library the main job loads only when a picture or a window is asked for (a headless run
  // loads no display library); without it a picture path is told and otherwise ignored.
  std::function<void(engine::World&, const std::filesystem::path&)> SavePicture;
  // The phone's games platform, where it has one (the desktop has none). With one, a local game
  // signs in with it on the start screen, where the player taps, and keeps its save in its cloud.
  std::function<std::shared_ptr<sdk::IGamesPlatform>()> GamesPlatform;
};

struct HeadlessRunResult {
  int ExitCode = 0;
  bool Continued = false;  // the game came from the save
  std::optional<std::filesystem::path> KeptAside;  // where an unusable save went
  size_t ModuleCount = 0;
  int32_t StartHash = 0;   // the all-modules hash before the script
  int32_t FinalHash = 0;   // and after it
  int Accepted = 0;
  int Refused = 0;
  int Skipped = 0;
  int InventoryChangesHeard = 0;  // commands after which the event bridge told of inventory changes
  bool Stopped = false;    // a failure ended the script early
};

// The definitions' warnings ("cairn: warning: ...") and then the records per type.
void PrintDefinitions(std::ostream& out, const Definitions& defs, const std::vector<std::string>& warnings);

// One game at a time on a data folder: its lock, with the leftovers of writes that were cut
// short removed (each told on out); nothing, with the reason on err, when another game holds it.
std::optional<FolderLock> LockDataFolder(const std::filesystem::path& folder, std::ostream& out, std::ostream& err);

// The session on a game that start-up built and started: the script (DefaultHeadlessScript
// without its session start, unless options give one) through commands on core, heard through
// events, then the save at savePath. start says whether the game came from the save, what was
// kept aside and the all-modules hash of the game as loaded. Progress goes on out, problems on
// err. The result's exit code is 0 when the session played and saved (refusals that left the core
// sound included), 1 when the core crashed or diverged, or the save could not be written.
HeadlessRunResult PlayHeadlessSession(Commands& commands, SharedLogicCore& core, InGameEventManager& events,
                                      const std::filesystem::path& savePath, HeadlessRunResult start,
                                      std::ostream& out, std::ostream& err, const HeadlessOptions& options = {});

}  // namespace cairn
