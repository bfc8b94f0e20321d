/*
 * Finds the save that a start-up begins from: the local file, the server's reply, or the local
 * file after it has been reconciled with a cloud copy. The cloud path reads the slot, lets the
 * newer usable save win, restores the synced prefs and then loads the local file just as the local
 * path does. State types are registered before a save is read, since its states are named by type.
 * An empty state list stands for a new game, and a save that must not be replaced ends the
 * start-up with an error.
 */
#include "client/boot/tasks/save_tasks.h"

#include <chrono>
#include <exception>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "client/boot/save_loading.h"
#include "client/cloud/synced_prefs.h"
#include "engine/app/application.h"
#include "engine/async/thread_synchronizer.h"
#include "engine/engine_log.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "engine/time/wall_clock.h"
#include "engine/time/wall_time_text.h"
#include "core/executors/save_file.h"
#include "core/modules/shared_logic_hash_maps.h"
#include "logic/game_library.h"
#include "net/contract/network_contract.h"
#include "platform/fs/durable_file.h"
#include "platform/fs/keep_aside.h"
#include "platform/fs/read_file.h"

namespace cairn {
namespace {

std::string Prefixed(std::string_view text) {
  return std::string(LoadSaveFromProvider::LOG_PREFIX) + " " + std::string(text);
}

std::string Sortable(engine::WallTime time) { return engine::FormatUniversalSortable(time); }

// Brings a cloud time to the unit of the local file time, so the two can be compared directly.
engine::WallTime ToWallTime(sdk::PlatformTime time) { return std::chrono::time_point_cast<engine::WallTicks>(time); }

// Uses the world's clock rather than the system's, like the other times this world hands out.
int64_t UtcMilliseconds(engine::World& world) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(world.App().WallClock().UtcNow().time_since_epoch())
      .count();
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("the local save " + path.string() + " cannot be opened");
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::runtime_error("the local save " + path.string() + " cannot be read");
  return bytes;
}

// The save's text at path when it is one the start-up could load; else why not.
SaveTextRead ReadUsableSave(const std::filesystem::path& path, int64_t now) {
  FileRead file = ReadRegularFile(path, MaxSaveFileBytes);
  if (!file.Content) {
    SaveTextRead unusable;
    // A missing file gets a text of its own; otherwise the reader's reason is passed on.
    unusable.Problem = file.Missing ? "there is none" : std::move(file.Problem);
    return unusable;
  }
  return ReadSaveText(*file.Content, now);
}

// The first push's outcome is only logged: the save pusher pushes again later.
async::Task<void> InitialPush(std::shared_ptr<ICloudSave> cloudSave, std::vector<std::uint8_t> bytes,
                              std::shared_ptr<EngineLog> log) {
  // The caller does not await this task, so a failure has to be logged here or nobody would hear
  // of it. The cloud save, the bytes and the log are held by value for the same reason.
  try {
    co_await cloudSave->WriteAsync(std::move(bytes), std::string(ICloudSave::DEFAULT_SLOT));
  } catch (const std::exception& e) {
    log->LogWarning(Prefixed("Initial cloud push threw: ") + e.what());
  }
}

// Building the code libraries registers the state types a save names, the game's and the
// logic's own; a save read before would name only unknown types, and be kept aside as damage
// for a new game.
void RegisterSaveStateTypes() {
  GameCodeLibrary();
  SharedLogicHashMaps::AssemblyModules();
}

}  // namespace

// Three outcomes: a usable save gives its states, no states give an empty list, and a blocked save
// throws. A damaged save that could be moved aside is reported as a warning, and the start-up goes
// on from the flushed save if there was one, else with a new game.
ModuleStateList LoadLocalSaveForStartUp(engine::World& world, const std::filesystem::path& path) {
  RegisterSaveStateTypes();
  SaveLoadResult save = LoadSaveFile(path, UtcMilliseconds(world));
  if (!save.Problem.empty()) {
    std::string report = "The save " + path.string() + " cannot be used: " + save.Problem;
    // Going on here would let a new game be written over a save that is still in its place.
    if (save.Blocked) {
      throw FinalStartupError(report + (save.Denied ? "; refusing to start a new game over a save the game may not open"
                                                    : "; refusing to start a new game over the save it could not move aside"));
    }
    // Past the Blocked test the save has been moved aside, so KeptAside is read without a test,
    // while the flushed copy may be absent.
    report += "; it is kept as " + save.KeptAside->string();
    if (save.FlushedKeptAside) report += ", and the flushed save as " + save.FlushedKeptAside->string();
    report += save.FromFlushed ? "; continuing from the save last made safe against a power cut, " + save.FromFlushed->string()
                               : std::string("; starting a new game");
    world.Log().LogWarning(report);
  }
  return save.States ? std::move(*save.States) : ModuleStateList{};
}

async::Task<ModuleStateList> LoadSaveLocal::OnRun() {
  return async::FromResult(LoadLocalSaveForStartUp(World(), _config->LocalSavePath()));
}

async::Task<ModuleStateList> LoadSaveFromInternet::OnRun() {
  // The server's reply names the game's state types, which must be known before it arrives.
  RegisterSaveStateTypes();
  co_return co_await _networkManager->ExecuteSafe<contract::GetUserData>();
}

// Chooses one direction of transfer. With a cloud time of 12:00, a usable local save of 11:00 is
// replaced, one of 12:00 is left alone and one of 13:00 is pushed. A missing or unusable local
// save gives way to a cloud record of whatever age.
void LoadSaveFromProvider::SyncCloudAndLocal(const CloudRead& cloud, const std::filesystem::path& localPath,
                                             bool localExists, engine::WallTime localUpdated) {
  RegisterSaveStateTypes();
  EngineLog& log = Log();
  const std::optional<CloudSaveData>& record = cloud.Record;
  const int64_t now = UtcMilliseconds(World());
  // A local save the start-up could not load (nor its flushed generation) is no game to keep over
  // the cloud's, and its bytes are never pushed over the cloud's.
  std::string localProblem;
  if (localExists) {
    SaveTextRead local = ReadUsableSave(localPath, now);
    // The local save counts as unusable only when the flushed generation fails too; the reason
    // kept is that of the main file.
    if (!local.States && !ReadUsableSave(FlushedSavePath(localPath), now).States) localProblem = std::move(local.Problem);
  }
  if (record && (!localExists || !localProblem.empty() || ToWallTime(record->LastModifiedUtc) > localUpdated)) {
    if (!localProblem.empty()) {
      log.Log(Prefixed("The local save cannot be used (") + localProblem + "). Overwriting local with the cloud's (" +
              Sortable(ToWallTime(record->LastModifiedUtc)) + ").");
    } else {
      log.Log(Prefixed("Cloud newer (") + Sortable(ToWallTime(record->LastModifiedUtc)) + ") than local (" +
              Sortable(localUpdated) + "). Overwriting local.");
    }
    const std::string_view text(reinterpret_cast<const char*>(record->Data.data()), record->Data.size());
    // The cloud text is read before the local file is touched, so a damaged record cannot displace
    // a local save.
    if (SaveTextRead read = ReadSaveText(text, now); !read.States) {
      log.LogWarning(Prefixed("The cloud save cannot be used: ") + read.Problem + ". Keeping the local save.");
      return;
    }
    // The old save is set aside before the write, and if that fails the cloud's is not written, so
    // the replaced game is not lost.
    if (localExists) {
      std::string error;
      const auto kept = KeepFileAsideAs(localPath, ReplacedSaveKind, error);
      if (!kept) {
        log.LogWarning(Prefixed("The local save cannot be kept aside: ") + error + ". Keeping the local save.");
        return;
      }
      log.Log(Prefixed("The local save is kept as ") + kept->string() + ".");
    }
    WriteFileAtomically(localPath, text);
    return;
  }
  // A later cloud record was dealt with above, so the second half holds only for equal times; the
  // first half means that neither side has a save.
  if (!localExists || (record && !(localUpdated > ToWallTime(record->LastModifiedUtc)))) {
    log.Log(Prefixed("Local and cloud in sync (or both empty). No transfer."));
    return;
  }
  // A missing record can mean an empty slot or a failed read. Only an empty slot may be filled, as
  // a failed read could hide a newer save.
  if (!cloud.SlotKnown()) {
    log.LogWarning(Prefixed("The cloud save could not be read, so the local one is not pushed over it."));
    return;
  }
  log.Log(Prefixed("Local newer (") + Sortable(localUpdated) + ") than cloud. Initial push to cloud...");
  try {
    std::vector<std::uint8_t> bytes = ReadBytes(localPath);
    // A view of the very bytes that are pushed below, so what was checked is what goes out; it
    // must not be used after the move.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // A torn save whose flushed generation the start-up takes instead waits for the pusher.
    if (SaveTextRead read = ReadSaveText(text, now); !read.States) {
      log.LogWarning(Prefixed("The local save cannot be used (") + read.Problem + "), so it is not pushed to the cloud.");
      return;
    }
    // The task is dropped on purpose: the start-up goes on without waiting for the upload.
    static_cast<void>(InitialPush(_cloudSave, std::move(bytes), World().LogPtr()));
  } catch (const std::exception& e) {
    log.LogWarning(Prefixed("Initial cloud push threw: ") + e.what());
  }
}

// Failures end in a log line and not in an exception, so prefs that cannot be restored do not stop
// the save from loading.
async::Task<void> LoadSaveFromProvider::RestoreCloudPrefs() {
  EngineLog& log = Log();
  try {
    const CloudRead read = co_await _cloudSave->ReadAsync(std::string(ICloudSave::PREFS_SLOT));
    if (!read.Record || read.Record->Data.empty()) {
      log.Log(Prefixed("No cloud prefs to restore."));
      co_return;
    }
    const std::optional<PrefsSnapshot> snapshot = PrefsSnapshot::Deserialize(read.Record->Data);
    if (!snapshot) {
      log.LogWarning(Prefixed("Cloud prefs payload could not be parsed."));
      co_return;
    }
    // The read may resume on another thread, and the world's prefs are to be changed on the main
    // one.
    if (!MainThread().OnThread()) co_await async::SwitchTo(World().MainThread().Loop());
    const int raised = SyncedPrefs::Of(World()).ApplySnapshot(snapshot);
    log.Log(Prefixed("Restored synced prefs from cloud: ") + std::to_string(raised) + " key(s) raised.");
  } catch (const std::exception& e) {
    log.LogWarning(Prefixed("Prefs restore failed: ") + e.what());
  }
}

// Looks at the local file, reads the cloud slot, reconciles the two, restores the prefs and only
// then loads, so that the load sees whichever save won.
async::Task<ModuleStateList> LoadSaveFromProvider::OnRun() {
  EngineLog& log = Log();
  const std::filesystem::path localPath = _config->LocalSavePath();
  std::error_code ec;
  const bool localExists = std::filesystem::exists(localPath, ec);
  // The earliest time stands in when the file is missing or its time cannot be read, so a cloud
  // record with a later time then wins.
  engine::WallTime localUpdated = engine::kYearOne;
  if (localExists) {
    const auto written = std::filesystem::last_write_time(localPath, ec);
    if (!ec) localUpdated = std::chrono::time_point_cast<engine::WallTicks>(std::chrono::file_clock::to_sys(written));
  }
  log.Log(Prefixed("Local: exists=") + (localExists ? "True" : "False") + " updated=" + Sortable(localUpdated));

  CloudRead cloud;
  try {
    cloud = co_await _cloudSave->ReadAsync(std::string(ICloudSave::DEFAULT_SLOT));
  } catch (const std::exception& e) {
    log.LogWarning(Prefixed("Cloud read threw: ") + e.what() + ". Falling back to local.");
    // The failure is kept as a state of its own, which lets the sync below refuse to push over a
    // slot it could not read.
    cloud = CloudRead::Failed();
  }
  std::string line = Prefixed("Cloud: hasValue=") + (cloud.Record ? "True" : "False");
  if (cloud.Record) {
    line += " updated=" + Sortable(ToWallTime(cloud.Record->LastModifiedUtc)) +
            " bytes=" + std::to_string(cloud.Record->Data.size());
  }
  log.Log(line);
  // Set when the slot was read, even if it was empty, and left as it was after a failed read.
  if (cloud.SlotKnown()) World().Statics().Get<CloudSaveReconciliation>().SlotRead = true;

  SyncCloudAndLocal(cloud, localPath, localExists, localUpdated);
  co_await RestoreCloudPrefs();

  // Asked again rather than taken from localExists, because the sync may just have written the
  // cloud's save here.
  if (!std::filesystem::exists(localPath, ec)) {
    log.Log(Prefixed("No save data anywhere. Starting fresh."));
    co_return ModuleStateList{};
  }
  co_return LoadLocalSaveForStartUp(World(), localPath);
}

}  // namespace cairn
