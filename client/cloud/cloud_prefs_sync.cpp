/*
 * Merges the local preferences into a cloud slot, from a timed loop and from pause and destroy
 * events. All triggers end in one push routine, which leaves early when nothing has changed or
 * another push is running, and otherwise reads, merges and writes. The triggers and the loop share
 * one state object, which holds the last hash, the in-flight flag and the stop signals.
 */
#include "client/cloud/cloud_prefs_sync.h"

#include <exception>
#include <utility>

#include "client/cloud/game_time_wait.h"
#include "client/cloud/synced_prefs.h"
#include "client/events/in_game_event_manager.h"
#include "engine/async/cancellation.h"
#include "engine/async/thread_synchronizer.h"
#include "engine/engine_log.h"
#include "engine/scene/world.h"

namespace cairn {

// Each running coroutine holds this by shared_ptr, so a push can finish after the CloudPrefsSync
// itself is gone. World is not owned and has to outlive them.
struct CloudPrefsSync::State {
  engine::World* World = nullptr;
  std::shared_ptr<ICloudSave> CloudSave;
  async::CancellationTokenSource Loop;
  std::optional<crypto::Sha256Digest> LastLocalHash;
  bool PushInFlight = false;
  bool Disposed = false;

  EngineLog& Log() const { return World->Log(); }
};

namespace {

std::string PrefsPrefixed(std::string_view text) { return std::string(CloudPrefsSync::LOG_PREFIX) + " " + std::string(text); }

async::Task<void> Push(std::shared_ptr<CloudPrefsSync::State> state, std::string reason) {
  if (state->Disposed || state->PushInFlight) co_return;
  const PrefsSnapshot local = SyncedPrefs::Of(*state->World).BuildSnapshot();
  const std::vector<std::uint8_t> localBytes = local.Serialize();
  const crypto::Sha256Digest localHash = crypto::Sha256(localBytes);
  // No hash is held at first, so the first snapshot always counts as changed.
  if (state->LastLocalHash == localHash) co_return;
  if (local.entries.empty()) {
    state->LastLocalHash = localHash;
    co_return;
  }
  // Nothing suspends between the check at the top and this line, so two pushes on the main thread
  // can't both get past it. Clear resets the flag on each way out, exceptions included.
  state->PushInFlight = true;
  struct Clear {
    CloudPrefsSync::State& S;
    ~Clear() { S.PushInFlight = false; }
  } clear{*state};

  CloudRead read;
  try {
    read = co_await state->CloudSave->ReadAsync(std::string(CloudPrefsSync::Slot));
  } catch (const std::exception& e) {
    state->Log().LogWarning(PrefsPrefixed("Cloud read before push failed: ") + e.what() + "; nothing is written.");
    co_return;
  }
  if (!read.SlotKnown()) {
    state->Log().LogWarning(PrefsPrefixed("Cloud read before push failed: the slot could not be read; nothing is written."));
    co_return;
  }
  std::optional<PrefsSnapshot> cloud;
  if (read.Record) cloud = PrefsSnapshot::Deserialize(read.Record->Data);
  const PrefsSnapshot merged = PrefsSnapshot::Merge(cloud, local);
  const bool written = co_await state->CloudSave->WriteAsync(merged.Serialize(), std::string(CloudPrefsSync::Slot));
  // The write may resume on another thread, and the state below belongs to the main one.
  if (!state->World->MainThread().OnThread()) co_await async::SwitchTo(state->World->MainThread().Loop());
  if (written) {
    // The local hash, not the merged one: the cloud may hold more, and then the merged hash would
    // not match the next local snapshot. It was taken before the read, so a preference changed
    // meanwhile is pushed at a later trigger.
    state->LastLocalHash = localHash;
    state->Log().Log(PrefsPrefixed("Pushed (") + reason + ") " + std::to_string(merged.entries.size()) +
                     " synced prefs to cloud.");
  } else {
    state->Log().LogWarning(PrefsPrefixed("WriteAsync returned false (") + reason + ").");
  }
}

async::Task<void> WatchLoop(std::shared_ptr<CloudPrefsSync::State> state, async::CancellationToken token) {
  while (!token.IsCancellationRequested()) {
    try {
      co_await WaitGameSeconds(*state->World, CloudPrefsSync::POLL_INTERVAL, token);
    } catch (const async::OperationCanceledError&) {
      co_return;
    }
    // Awaited, so the next interval starts when this push has ended.
    co_await Push(state, "poll");
  }
}

}  // namespace

CloudPrefsSync::CloudPrefsSync(engine::World& world, std::shared_ptr<InGameEventManager> events,
                               std::shared_ptr<ICloudSave> cloudSave)
    : CloudWatcher(std::move(events)), state_(std::make_shared<State>()) {
  state_->World = &world;
  state_->CloudSave = std::move(cloudSave);
  static_cast<void>(WatchLoop(state_, state_->Loop.Token()));
}

CloudPrefsSync::~CloudPrefsSync() { Dispose(); }

async::Task<void> CloudPrefsSync::TryPushNow(std::string reason) { return Push(state_, std::move(reason)); }

void CloudPrefsSync::Paused(bool paused) {
  if (paused) static_cast<void>(TryPushNow("pause"));
}

void CloudPrefsSync::Destroyed() { static_cast<void>(TryPushNow("destroy")); }

void CloudPrefsSync::Stop() {
  // Holds back new pushes; one already past its first check doesn't look at the flag again and
  // runs to its end.
  state_->Disposed = true;
  state_->Loop.Cancel();
}

}  // namespace cairn
