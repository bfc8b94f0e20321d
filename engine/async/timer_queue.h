#pragma once
// Timers on an injected clock. Nothing here has a thread: a timer fires when its owner calls
// FireDue() at or after its due time (the main loop does so once per frame), so a delay ends in
// the first frame that reaches it, and a test decides every moment by moving a FakeClock.
//
// A timer's callback runs once: with true when it fires, or with false when its queue goes
// first (a destroyed queue abandons what is pending, so no wait is left hanging). Cancelling it
// through its handle before then runs nothing.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/async/cancellation.h"
#include "engine/time/clock.h"
#include "engine/async/task.h"

namespace cairn::async {

namespace detail {
class TimerQueueState;
}

// One scheduled timer; copies name the same timer. Outliving the queue is harmless.
class TimerHandle {
 public:
  TimerHandle() = default;
  // Removes the timer if it is still pending; true when it did.
  bool Cancel() const;

 private:
  friend class TimerQueue;
  TimerHandle(std::weak_ptr<detail::TimerQueueState> queue, uint64_t id) : queue_(std::move(queue)), id_(id) {}

  std::weak_ptr<detail::TimerQueueState> queue_;
  uint64_t id_ = 0;
};

class TimerQueue {
 public:
  using Callback = std::function<void(bool fired)>;

  explicit TimerQueue(const engine::Clock& clock);
  // Abandons every pending timer: each callback runs with false, on the destroying thread.
  ~TimerQueue();
  TimerQueue(const TimerQueue&) = delete;
  TimerQueue& operator=(const TimerQueue&) = delete;

  const engine::Clock& GetClock() const noexcept { return *clock_; }

  // Schedules callback for the clock's now plus delay. Any thread.
  TimerHandle After(Duration delay, Callback callback);

  // Runs, on the calling thread, every timer due by the clock's now that was scheduled before
  // this call began, earliest first and equal times in the order they were scheduled. Timers
  // scheduled by those callbacks wait for the next call. Returns how many fired.
  std::size_t FireDue();

  // Runs every pending timer's callback with false, and from then on abandons each new timer at
  // once (its callback runs with false inside After): for an owner that is shutting down.
  void AbandonAll();

  std::size_t Pending() const;
  // The earliest due time among pending timers.
  std::optional<Duration> NextDue() const;

  // A task that completes once delay has passed on the clock: at once when delay is not
  // positive. It is canceled when token is canceled first or the queue is abandoned or
  // destroyed first.
  Task<void> Delay(Duration delay, CancellationToken token = {});

 private:
  const engine::Clock* clock_;
  std::shared_ptr<detail::TimerQueueState> state_;
};

}  // namespace cairn::async
