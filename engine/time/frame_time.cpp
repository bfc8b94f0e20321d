/*
 * Derives real time from the clock on demand and checks settings before storing them, so a refused
 * value leaves the old one in place.
 */
#include "engine/time/frame_time.h"

#include <chrono>
#include <cmath>
#include <stdexcept>

namespace cairn::engine {

double FrameTime::RealtimeAsDouble() const {
  // The clock pointer starts null, and real time reads 0 until it is set.
  if (clock_ == nullptr) return 0.0;
  return std::chrono::duration<double>(clock_->Now() - start_).count();
}

void FrameTime::SetTimeScale(float scale) {
  // NaN fails the negated comparison; isfinite is what stops positive infinity.
  if (!(scale >= 0.0f) || !std::isfinite(scale)) throw std::invalid_argument("the time scale must be 0 or more");
  timeScale_ = scale;
}

void FrameTime::SetFixedDeltaTime(float step) {
  if (!(step > 0.0f) || !std::isfinite(step)) throw std::invalid_argument("the physics step must be more than 0");
  fixedDeltaTime_ = step;
}

void FrameTime::SetMaximumDeltaTime(float limit) {
  if (!(limit > 0.0f) || !std::isfinite(limit)) throw std::invalid_argument("the frame time limit must be more than 0");
  maximumDeltaTime_ = limit;
}

}  // namespace cairn::engine
