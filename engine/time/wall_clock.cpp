/*
 * Supplies the current time and zone, either from the system or from a fake whose date is a base
 * plus the distance the followed clock has moved.
 */
#include "engine/time/wall_clock.h"

#include <chrono>

namespace cairn::engine {

WallTime SystemWallClock::UtcNow() const {
  return std::chrono::time_point_cast<WallTicks>(std::chrono::system_clock::now());
}

TimeZone SystemWallClock::LocalZone() const {
  // Read once and kept, so a later change of the device's zone is not seen by this object.
  std::call_once(zoneRead_, [this] { zone_ = std::make_shared<const TimeZone>(TimeZone::System()); });
  return *zone_;
}

FakeWallClock::FakeWallClock(WallTime utc, const Clock* follow, TimeZone zone)
    : follow_(follow), base_(utc), followedFrom_(follow ? follow->Now() : Clock::Duration{}), zone_(std::move(zone)) {}

WallTime FakeWallClock::UtcNow() const {
  std::lock_guard lock(mutex_);
  if (!follow_) return base_;
  return base_ + std::chrono::duration_cast<WallTicks>(follow_->Now() - followedFrom_);
}

TimeZone FakeWallClock::LocalZone() const {
  std::lock_guard lock(mutex_);
  return zone_;
}

void FakeWallClock::SetUtcNow(WallTime utc) {
  std::lock_guard lock(mutex_);
  base_ = utc;
  // Restarts the measurement; otherwise the time already followed would be added to the new date.
  if (follow_) followedFrom_ = follow_->Now();
}

void FakeWallClock::Advance(WallTicks step) {
  std::lock_guard lock(mutex_);
  base_ += step;
}

void FakeWallClock::SetLocalZone(TimeZone zone) {
  std::lock_guard lock(mutex_);
  zone_ = std::move(zone);
}

}  // namespace cairn::engine
