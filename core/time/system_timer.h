#pragma once
// The real-time source of a logic core. Logic code never reads it directly: it goes through
// SharedLogicTime, which reports the command's time instead while a command runs. The command
// executors stamp new commands from it.

#include <chrono>
#include <cstdint>

#include "core/time/shared_logic_time_stamp.h"

namespace cairn {

class SystemTimer {
 public:
  virtual ~SystemTimer() = default;
  virtual SharedLogicTimeStamp GetTimeStamp() = 0;
};

// The device's UTC clock, used when a core's settings give no timer.
class DefaultSystemTimer final : public SystemTimer {
 public:
  // 1970-01-01 00:00:00 UTC.
  static constexpr std::chrono::system_clock::time_point UnixOffset{};

  SharedLogicTimeStamp GetTimeStamp() override;

  // Milliseconds from UnixOffset to now, fractions dropped.
  static std::int64_t TimeStamp();

  // Milliseconds from UnixOffset to instant, the fraction dropped (toward zero).
  static std::int64_t MillisecondsSinceUnixOffset(std::chrono::system_clock::time_point instant);
};

}  // namespace cairn
