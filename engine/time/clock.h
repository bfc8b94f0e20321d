#pragma once
// The monotonic clock a world's frames are timed by. The main job reads the system's steady
// clock; tests use FakeClock, which stands still until the test moves it, so that nothing
// depends on how fast the machine runs.

#include <atomic>
#include <chrono>
#include <cstdint>

namespace cairn::engine {

class Clock {
 public:
  using Duration = std::chrono::nanoseconds;
  virtual ~Clock() = default;
  // Time since an arbitrary fixed origin; never decreases. May be read from any thread.
  virtual Duration Now() const = 0;
};

class SystemClock final : public Clock {
 public:
  Duration Now() const override;
};

class FakeClock final : public Clock {
 public:
  // Starts at a fixed instant well away from zero.
  static constexpr Duration kStart = std::chrono::seconds(1000);

  explicit FakeClock(Duration start = kStart) : now_(start.count()) {}

  Duration Now() const override { return Duration(now_.load(std::memory_order_acquire)); }
  // Moves the clock forward; throws std::invalid_argument for a negative step.
  void Advance(Duration step);
  void AdvanceSeconds(double seconds);

 private:
  std::atomic<std::int64_t> now_;
};

}  // namespace cairn::engine
