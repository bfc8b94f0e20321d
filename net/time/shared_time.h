#pragma once
// The client's clock for command times. Unsynced (the local and provider modes) it reads the
// device's UTC wall clock. Synced (the network mode) it reads the monotonic time since boot
// shifted by an offset measured once against the game server, and runs 5 seconds behind the
// server, so command times never run ahead of the server's clock; being monotonic, it does not
// jump when the user changes the device's wall clock.
//
// One process-wide instance (Instance) serves the cores and executors; its sources are fixed.
// Tests build their own instance over sources of their own. Like the logic it serves, it is
// used from the main thread only and takes no locks.

#include <cstdint>
#include <functional>
#include <string_view>

#include "core/time/shared_logic_time_stamp.h"
#include "core/time/system_timer.h"

namespace cairn {

namespace shared_logic {

// The operating system's elapsed-real-time clock.
class SystemTimer {
 public:
  SystemTimer() = delete;
  // Milliseconds since the device booted, counting deep sleep; never goes back.
  static std::int64_t GetTimeMsSinceStartup();
};

}  // namespace shared_logic

class SharedTime final : public SystemTimer {
 public:
  using Clock = std::function<std::int64_t()>;

  // How far synced time trails the server's clock.
  static constexpr std::int64_t ServerLagMs = 5000;
  // The failure of a synced reading before SyncTime.
  static constexpr std::string_view UnsyncedMessage = "Time unsynced with server";

  // The process-wide clock over the device's UTC clock and shared_logic::SystemTimer.
  static SharedTime& Instance();

  // A clock over other sources: utcMilliseconds for unsynced readings (milliseconds since
  // 1970-01-01 00:00 UTC), ticks for synced ones (monotonic milliseconds).
  SharedTime(Clock utcMilliseconds, Clock ticks);

  SharedTime(const SharedTime&) = delete;
  SharedTime& operator=(const SharedTime&) = delete;

  // Selects synced time. Only the network start-up sets it, to true; there is no way back.
  bool UseSyncedTime = false;
  // Invoked when synced time is read before SyncTime, just before the failure is raised.
  std::function<void()> UnsyncTimeDetect = [] {};

  // GetSyncedTimestamp() when UseSyncedTime is set, else GetNotSyncedTimestamp().
  SharedLogicTimeStamp GetTimeStamp() override;
  // The monotonic clock.
  std::int64_t GetTicks();
  // GetTicks() minus the offset of the last SyncTime. Before any SyncTime: invokes
  // UnsyncTimeDetect, then throws std::runtime_error "Time unsynced with server".
  std::int64_t GetSyncedTimestamp();
  // The device's UTC clock: milliseconds since 1970-01-01 00:00 UTC, truncated toward zero.
  std::int64_t GetNotSyncedTimestamp();

  // Takes the offset from one exchange with the server: sent is a GetTicks() reading taken
  // before the request was first offered for sending, received the server's clock in
  // milliseconds from the answer. A later call replaces the offset.
  void SyncTime(std::int64_t sent, std::int64_t received);

  // The offset between the monotonic clock and the server clock (0 before SyncTime).
  std::int64_t GetDiffWithServer() const noexcept { return diff_; }
  // True once SyncTime has run.
  bool Synced() const noexcept { return synced_; }

 private:
  Clock utcMilliseconds_;
  Clock ticks_;
  std::int64_t diff_ = 0;
  bool synced_ = false;
};

}  // namespace cairn
