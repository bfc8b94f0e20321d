/*
 * Checks a millisecond count and hands it to the timer queue; the count -1 gets a task that never
 * completes.
 */
#include "framework/services/task_extensions.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>

namespace cairn::TaskExtensions {

async::Task<void> Delay(async::TimerQueue& timers, float milliseconds) {
  // -0.5 becomes 0 and -1.9 becomes -1, the endless wait, so the range check has to see the
  // truncated value.
  const float whole = std::trunc(milliseconds);
  if (!(whole >= -1.0f && whole < 2147483648.0f)) {  // what a 32-bit count holds, NaN excluded
    return async::FromException(std::make_exception_ptr(
        std::out_of_range("The delay of " + std::to_string(milliseconds) + " milliseconds is out of range.")));
  }
  const auto count = static_cast<int64_t>(whole);
  if (count == -1) return async::TaskCompletionSource<void>().GetTask();  // finished by nobody
  return timers.Delay(std::chrono::milliseconds(count));
}

}  // namespace cairn::TaskExtensions
