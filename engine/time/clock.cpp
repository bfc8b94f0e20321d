/*
 * Reads steady time in nanoseconds and moves the fake clock by atomic adds, with seconds converted
 * first.
 */
#include "engine/time/clock.h"

#include <cmath>
#include <stdexcept>

namespace cairn::engine {

Clock::Duration SystemClock::Now() const {
  return std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now().time_since_epoch());
}

void FakeClock::Advance(Duration step) {
  if (step.count() < 0) throw std::invalid_argument("a clock does not go back");
  now_.fetch_add(step.count(), std::memory_order_acq_rel);
}

void FakeClock::AdvanceSeconds(double seconds) {
  // Negated so that NaN throws too; `seconds < 0` would let it reach llround.
  if (!(seconds >= 0)) throw std::invalid_argument("a clock does not go back");
  Advance(Duration(static_cast<std::int64_t>(std::llround(seconds * 1e9))));
}

}  // namespace cairn::engine
