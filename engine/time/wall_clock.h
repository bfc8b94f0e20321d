#pragma once
// The wall clock: what time and date it is, in UTC and on the device's clock. Every date the
// game writes or compares (saved games, file times, cache-busting queries, daily resets) comes
// from here. The game reads the system's (SystemWallClock); tests set a FakeWallClock, which
// moves with the world's fake frame clock, so running frames moves the date too, and whose zone
// the test chooses. A world's wall clock is Application::WallClock().

#include <memory>
#include <mutex>

#include "engine/time/clock.h"
#include "engine/time/time_zone.h"
#include "engine/time/wall_time.h"

namespace cairn::engine {

class WallClock {
 public:
  virtual ~WallClock() = default;
  // May be read from any thread.
  virtual WallTime UtcNow() const = 0;
  virtual TimeZone LocalZone() const = 0;
  ZonedTime LocalNow() const { return LocalZone().ToLocal(UtcNow()); }
};

class SystemWallClock final : public WallClock {
 public:
  WallTime UtcNow() const override;
  // TimeZone::System(), read when first asked.
  TimeZone LocalZone() const override;

 private:
  mutable std::once_flag zoneRead_;
  mutable std::shared_ptr<const TimeZone> zone_;
};

class FakeWallClock final : public WallClock {
 public:
  // Shows utc now, in zone; with a frame clock to follow, it moves as far as that clock does
  // from here on. follow must outlive this clock.
  explicit FakeWallClock(WallTime utc, const Clock* follow = nullptr, TimeZone zone = TimeZone::Utc());

  WallTime UtcNow() const override;
  TimeZone LocalZone() const override;

  void SetUtcNow(WallTime utc);
  // Moves the date on (or back: the wall clock, unlike the frame clock, may be set back, as a
  // person may set the phone's clock).
  void Advance(WallTicks step);
  void SetLocalZone(TimeZone zone);

 private:
  const Clock* follow_;
  mutable std::mutex mutex_;
  WallTime base_;
  Clock::Duration followedFrom_{};
  TimeZone zone_;
};

}  // namespace cairn::engine
