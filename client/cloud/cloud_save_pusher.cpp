/*
 * Sends the local save to the cloud from several triggers that meet in one Push coroutine: the
 * poll in WatchLoop after its debounce, pause, destroy, and direct calls of TryPushNow. Push and
 * WatchLoop work on one shared State, each holding its own reference, so either may go on after
 * the pusher object is gone. Push first passes its gates (not disposed, none in flight, slot read,
 * file there, content new), and only a successful write updates the remembered hash. Stop ends the
 * loop and turns later pushes away.
 */
#include "client/cloud/cloud_save_pusher.h"

#include <chrono>
#include <exception>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "client/cloud/game_time_wait.h"
#include "client/events/in_game_event_manager.h"
#include "engine/async/cancellation.h"
#include "engine/engine_log.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "engine/time/wall_time_text.h"
#include "platform/crypto/sha256.h"

namespace cairn {

// World is borrowed, not owned: it must outlive each coroutine still holding this state, since
// even a skipped push logs through it.
struct CloudSavePusher::State {
  engine::World* World = nullptr;
  std::filesystem::path SavePath;
  std::shared_ptr<ICloudSave> CloudSave;
  async::CancellationTokenSource Loop;
  std::filesystem::file_time_type LastSeenFileTime = std::filesystem::file_time_type::min();
  // Empty until a push of this run succeeds, so the first one uploads whatever the cloud already
  // holds.
  std::optional<crypto::Sha256Digest> LastPushedHash;
  bool PushInFlight = false;
  bool Disposed = false;

  EngineLog& Log() const { return World->Log(); }
};

namespace {

using State = CloudSavePusher::State;

std::string PusherPrefixed(std::string_view text) { return std::string(CloudSavePusher::LOG_PREFIX) + " " + std::string(text); }

std::string Sortable(std::filesystem::file_time_type time) {
  return engine::FormatUniversalSortable(
      std::chrono::time_point_cast<engine::WallTicks>(std::chrono::file_clock::to_sys(time)));
}

std::vector<std::uint8_t> ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A stream that fails to open does not throw by itself; raising here lets Push handle it in the
  // same catch as a failed time stamp.
  if (!in) throw std::runtime_error("cannot open " + path.string());
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::runtime_error("cannot read " + path.string());
  return bytes;
}

async::Task<void> Push(std::shared_ptr<State> state, std::string reason) {
  // Checked only on entry: an upload already under way when the pusher is disposed runs to its
  // end.
  if (state->Disposed || state->PushInFlight) {
    state->Log().Log(PusherPrefixed("TryPush (") + reason + ") skipped: disposed=" + (state->Disposed ? "True" : "False") +
                     " pushInFlight=" + (state->PushInFlight ? "True" : "False"));
    co_return;
  }
  if (!state->World->Statics().Get<CloudSaveReconciliation>().SlotRead) {
    state->Log().Log(PusherPrefixed("TryPush (") + reason + ") skipped: the cloud save was not read at start.");
    co_return;
  }
  std::error_code ec;
  if (!std::filesystem::exists(state->SavePath, ec)) {
    state->Log().Log(PusherPrefixed("TryPush (") + reason + ") skipped: local save missing.");
    co_return;
  }
  // The time stamp is taken before the bytes. If the save is rewritten between the two reads, the
  // recorded time is older than the file's and the poll finds the change; in the other order that
  // write could pass as seen without being uploaded.
  std::filesystem::file_time_type fileTime;
  std::vector<std::uint8_t> content;
  try {
    fileTime = std::filesystem::last_write_time(state->SavePath);
    content = ReadWhole(state->SavePath);
  } catch (const std::exception& e) {
    state->Log().LogWarning(PusherPrefixed("Failed to read local save: ") + e.what());
    co_return;
  }
  const crypto::Sha256Digest hash = crypto::Sha256(content);
  // An empty optional equals no hash, so this cannot skip the first push.
  if (state->LastPushedHash == hash) {
    state->Log().Log(PusherPrefixed("TryPush (") + reason + ") skipped: content unchanged since last push.");
    state->LastSeenFileTime = fileTime;
    co_return;
  }
  // Nothing suspends between the entry check and this line, so on the main thread two pushes
  // cannot both get through. The guard below clears the flag on success, failure and exception
  // alike.
  state->PushInFlight = true;
  struct Clear {
    State& S;
    ~Clear() { S.PushInFlight = false; }
  } clear{*state};
  // Taken now because the move into WriteAsync gives the buffer away, and the log line after it
  // still needs the size.
  const std::size_t bytes = content.size();
  state->Log().Log(PusherPrefixed("Pushing (") + reason + ") " + std::to_string(bytes) + " bytes to cloud...");
  if (co_await state->CloudSave->WriteAsync(std::move(content), std::string(ICloudSave::DEFAULT_SLOT))) {
    // Recorded only after a commit, so after a failed write the next trigger tries the same bytes
    // again. The time is that of the uploaded bytes: with a stamp of 10:00:00 and a rewrite at
    // 10:00:02 during the upload, the later stamp still counts as a change.
    state->LastPushedHash = hash;
    state->LastSeenFileTime = fileTime;
    state->Log().Log(PusherPrefixed("Pushed ") + std::to_string(bytes) + " bytes to cloud.");
  } else {
    state->Log().LogWarning(PusherPrefixed("WriteAsync returned false (") + reason + ").");
  }
}

// A change found by the poll at 5 s is pushed at about 35 s. Writes at 12 s and 30 s fall into the
// debounce, when nothing polls, and Push reads the file only after it, so one upload carries them
// all.
async::Task<void> WatchLoop(std::shared_ptr<State> state, async::CancellationToken token) {
  while (!token.IsCancellationRequested()) {
    try {
      co_await WaitGameSeconds(*state->World, CloudSavePusher::POLL_INTERVAL, token);
    } catch (const async::OperationCanceledError&) {
      co_return;
    }
    std::error_code ec;
    const std::filesystem::file_time_type changed = std::filesystem::last_write_time(state->SavePath, ec);
    // A missing or unreadable file just waits for the next poll.
    if (ec || changed <= state->LastSeenFileTime) continue;
    state->Log().Log(PusherPrefixed("Local save changed at ") + Sortable(changed) + ". Debouncing push by " +
                     std::to_string(static_cast<int>(CloudSavePusher::PUSH_DEBOUNCE)) + "s.");
    state->LastSeenFileTime = changed;
    try {
      co_await WaitGameSeconds(*state->World, CloudSavePusher::PUSH_DEBOUNCE, token);
    } catch (const async::OperationCanceledError&) {
      co_return;
    }
    if (token.IsCancellationRequested()) co_return;
    co_await Push(state, "debounce");
  }
}

}  // namespace

CloudSavePusher::CloudSavePusher(engine::World& world, std::filesystem::path localSavePath,
                                 std::shared_ptr<InGameEventManager> events, std::shared_ptr<ICloudSave> cloudSave)
    : CloudWatcher(std::move(events)), state_(std::make_shared<State>()) {
  state_->World = &world;
  state_->SavePath = std::move(localSavePath);
  state_->CloudSave = std::move(cloudSave);
  std::error_code ec;
  // On an error the minimum time stays, so a save that first appears later counts as changed.
  if (const auto seen = std::filesystem::last_write_time(state_->SavePath, ec); !ec) state_->LastSeenFileTime = seen;
  static_cast<void>(WatchLoop(state_, state_->Loop.Token()));
}

CloudSavePusher::~CloudSavePusher() { Dispose(); }

async::Task<void> CloudSavePusher::TryPushNow(std::string reason) { return Push(state_, std::move(reason)); }

void CloudSavePusher::Paused(bool paused) {
  state_->Log().Log(PusherPrefixed("OnGameCorePause IsPause=") + (paused ? "True" : "False"));
  if (paused) static_cast<void>(TryPushNow("pause"));
}

void CloudSavePusher::Destroyed() {
  state_->Log().Log(PusherPrefixed("OnGameCoreDestroy"));
  static_cast<void>(TryPushNow("destroy"));
}

// Disposed is set before the cancel, so any code the cancel resumes already finds pushes refused.
void CloudSavePusher::Stop() {
  state_->Disposed = true;
  state_->Loop.Cancel();
}

}  // namespace cairn
