/*
 * Switches one clock between a stored value and a shared system timer by a single flag, so locks
 * do not nest.
 */
#include "core/time/shared_logic_time.h"

#include <stdexcept>
#include <utility>

namespace cairn {

SharedLogicTime::SharedLogicTime(std::shared_ptr<SystemTimer> systemTimer)
    : systemTimer_(std::move(systemTimer)) {
  // Tests the member because the parameter has been moved from and is already null.
  if (!systemTimer_) throw std::invalid_argument("SharedLogicTime needs a system timer");
}

void SharedLogicTime::LockTime(SharedLogicTimeStamp value) noexcept {
  lockedTimeValue_ = value;
  timeLocked_ = true;
}

void SharedLogicTime::UnlockTime() noexcept { timeLocked_ = false; }

SharedLogicTimeStamp SharedLogicTime::GetTimeStamp() {
  return timeLocked_ ? lockedTimeValue_ : systemTimer_->GetTimeStamp();
}

}  // namespace cairn
