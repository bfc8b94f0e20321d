#pragma once
// The logic clock: the only time logic code may read. While a command or a purchase runs the
// processor locks it to that command's time, so a replay on another core or on the server sees
// the same time; otherwise it follows the system timer.

#include <memory>

#include "core/time/shared_logic_time_stamp.h"
#include "core/time/system_timer.h"

namespace cairn {

class SharedLogicTime {
 public:
  // Throws std::invalid_argument when systemTimer is null: a clock without a source would fail
  // only at its first unlocked read.
  explicit SharedLogicTime(std::shared_ptr<SystemTimer> systemTimer);

  // Reports value until UnlockTime; a second lock replaces the value.
  void LockTime(SharedLogicTimeStamp value) noexcept;
  void UnlockTime() noexcept;

  // The locked value while locked, otherwise the system timer's time.
  SharedLogicTimeStamp GetTimeStamp();

 private:
  bool timeLocked_ = false;
  SharedLogicTimeStamp lockedTimeValue_;
  std::shared_ptr<SystemTimer> systemTimer_;
};

}  // namespace cairn
