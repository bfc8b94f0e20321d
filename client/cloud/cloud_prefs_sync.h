#pragma once
// Keeps the cloud slot "player_prefs" holding the synced preferences (synced_prefs.h): every
// 15 s of game time, and when the app pauses or the game core goes, the local snapshot is
// built; when its bytes differ from the last one dealt with, the slot is read, merged with it
// (cloud first, values only growing) and written back. The local preferences are not changed
// by a push: they rise to the cloud's only at the next start (ApplySnapshot).
//
// A slot that could not be read is not written: writing the local snapshot alone would drop
// what other devices put there. The next trigger tries again. A payload that is no snapshot is
// replaced by the local one. At most one push runs at a time; a trigger meanwhile is dropped.
// Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "client/cloud/cloud_save.h"
#include "client/cloud/cloud_watcher.h"
#include "engine/async/cancellation.h"
#include "engine/async/task.h"
#include "platform/crypto/sha256.h"

namespace cairn {

class CloudPrefsSync final : public CloudWatcher {
 public:
  static constexpr std::string_view Slot = ICloudSave::PREFS_SLOT;
  static constexpr std::string_view LOG_PREFIX = "[CloudPrefsSync]";
  static constexpr double POLL_INTERVAL = 15.0;  // seconds of game time

  // Subscribes to the pause and destroy events and starts the poll.
  CloudPrefsSync(engine::World& world, std::shared_ptr<InGameEventManager> events,
                 std::shared_ptr<ICloudSave> cloudSave);
  ~CloudPrefsSync();

  async::Task<void> TryPushNow(std::string reason);

  struct State;

 private:
  void Paused(bool paused) override;
  void Destroyed() override;
  void Stop() override;

  std::shared_ptr<State> state_;
};

}  // namespace cairn
