#include "core/time/system_timer.h"

namespace cairn {

SharedLogicTimeStamp DefaultSystemTimer::GetTimeStamp() { return TimeStamp(); }

std::int64_t DefaultSystemTimer::TimeStamp() {
  return MillisecondsSinceUnixOffset(std::chrono::system_clock::now());
}

std::int64_t DefaultSystemTimer::MillisecondsSinceUnixOffset(
    std::chrono::system_clock::time_point instant) {
  // duration_cast truncates toward zero, as dropping the fraction of the total does.
  return std::chrono::duration_cast<std::chrono::milliseconds>(instant - UnixOffset).count();
}

}  // namespace cairn
