/*
 * Measures time from a fixed start or moves it by hand.
 */
#include "engine/async/clock.h"

namespace cairn::async {

SteadyClock::SteadyClock() : start_(std::chrono::steady_clock::now()) {}

Duration SteadyClock::Now() const {
  return std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now() - start_);
}

void ManualClock::Advance(Duration by) {
  // The atomic add keeps simultaneous advances from losing one another.
  if (by > Duration::zero()) now_.fetch_add(by.count(), std::memory_order_acq_rel);
}

}  // namespace cairn::async
