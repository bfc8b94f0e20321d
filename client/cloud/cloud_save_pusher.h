#pragma once
// Keeps the cloud slot "game_save" holding the local save file. The save is rewritten after
// every command, so the pusher polls its time stamp every 5 s of game time, lets a change settle
// for 30 s (further writes meanwhile fold into the one push), and uploads the whole file only
// when its SHA-256 differs from the last upload's. It also pushes at once when the app pauses or
// the game core goes. At most one upload runs at a time; a trigger meanwhile is dropped.
//
// Nothing is pushed before this run's start-up has read the slot (CloudSaveReconciliation): on a
// device whose sign-in failed at start, the fresh game it plays must not replace the player's
// cloud save once the sign-in succeeds. Main thread only.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "client/cloud/cloud_save.h"
#include "client/cloud/cloud_watcher.h"
#include "engine/async/task.h"

namespace cairn {

class CloudSavePusher final : public CloudWatcher {
 public:
  static constexpr std::string_view LOG_PREFIX = "[CloudSavePusher]";
  static constexpr double POLL_INTERVAL = 5.0;   // seconds of game time
  static constexpr double PUSH_DEBOUNCE = 30.0;  // seconds of game time

  // A save already there counts as seen: the poll leaves it until it is written again.
  CloudSavePusher(engine::World& world, std::filesystem::path localSavePath, std::shared_ptr<InGameEventManager> events,
                  std::shared_ptr<ICloudSave> cloudSave);
  ~CloudSavePusher();

  async::Task<void> TryPushNow(std::string reason);

  struct State;

 private:
  void Paused(bool paused) override;
  void Destroyed() override;
  void Stop() override;

  std::shared_ptr<State> state_;
};

}  // namespace cairn
