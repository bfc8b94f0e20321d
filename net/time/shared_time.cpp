#include "net/time/shared_time.h"

#include <time.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <utility>

namespace cairn {

namespace {

// The server's answer is outside input: offset arithmetic wraps around on 64 bits instead of
// overflowing, whatever value it brings.
std::int64_t WrappingSub(std::int64_t a, std::int64_t b) {
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b));
}
std::int64_t WrappingAdd(std::int64_t a, std::int64_t b) {
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}

}  // namespace

namespace shared_logic {

std::int64_t SystemTimer::GetTimeMsSinceStartup() {
#if defined(CLOCK_BOOTTIME)
  // Linux and Android: the clock behind the platform's elapsed real time, sleep included.
  timespec now{};
  if (::clock_gettime(CLOCK_BOOTTIME, &now) == 0) {
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
  }
#elif defined(__APPLE__)
  // Apple's CLOCK_MONOTONIC keeps counting while the device sleeps.
  timespec now{};
  if (::clock_gettime(CLOCK_MONOTONIC, &now) == 0) {
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
  }
#endif
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace shared_logic

SharedTime& SharedTime::Instance() {
  static SharedTime instance(&DefaultSystemTimer::TimeStamp, &shared_logic::SystemTimer::GetTimeMsSinceStartup);
  return instance;
}

SharedTime::SharedTime(Clock utcMilliseconds, Clock ticks)
    : utcMilliseconds_(std::move(utcMilliseconds)), ticks_(std::move(ticks)) {
  if (!utcMilliseconds_ || !ticks_) throw std::invalid_argument("SharedTime needs both clock sources");
}

SharedLogicTimeStamp SharedTime::GetTimeStamp() {
  return UseSyncedTime ? GetSyncedTimestamp() : GetNotSyncedTimestamp();
}

std::int64_t SharedTime::GetTicks() { return ticks_(); }

std::int64_t SharedTime::GetSyncedTimestamp() {
  if (!synced_) {
    if (UnsyncTimeDetect) UnsyncTimeDetect();
    throw std::runtime_error(std::string(UnsyncedMessage));
  }
  return WrappingSub(GetTicks(), diff_);
}

std::int64_t SharedTime::GetNotSyncedTimestamp() { return utcMilliseconds_(); }

void SharedTime::SyncTime(std::int64_t sent, std::int64_t received) {
  diff_ = WrappingAdd(WrappingSub(sent, received), ServerLagMs);
  synced_ = true;
}

}  // namespace cairn
