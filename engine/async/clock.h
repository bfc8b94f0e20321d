#pragma once
// The time every wait of the runtime is measured on. Production code reads a steady clock; tests
// inject a ManualClock and move it by hand, so no test sleeps and every delay is exact.

#include <atomic>
#include <chrono>
#include <cstdint>

namespace cairn::async {

using Duration = std::chrono::nanoseconds;

class Clock {
 public:
  virtual ~Clock() = default;
  // Time since the clock's own start; it never goes back. Callable from any thread.
  virtual Duration Now() const = 0;
};

// The machine's steady clock, counted from the moment this object was made.
class SteadyClock final : public Clock {
 public:
  SteadyClock();
  Duration Now() const override;

 private:
  std::chrono::steady_clock::time_point start_;
};

// A clock that moves only when told to; starts at `start`.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(Duration start = Duration::zero()) : now_(start.count()) {}
  Duration Now() const override { return Duration(now_.load(std::memory_order_acquire)); }
  // Moves the clock on by `by` (a negative step is ignored: the clock never goes back).
  void Advance(Duration by);

 private:
  std::atomic<int64_t> now_;
};

}  // namespace cairn::async
