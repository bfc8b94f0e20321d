/*
 * One thread sleeps until the earliest timer is due, fires it and looks again; Delay adds timers
 * from other threads and wakes it.
 */
#include "net/contract/real_time_delays.h"

namespace cairn::contract {

// thread_ is declared last, so everything Run uses is built before it starts.
RealTimeDelays::RealTimeDelays() : thread_([this] { Run(); }) {}

RealTimeDelays::~RealTimeDelays() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
  timers_.AbandonAll();
}

async::Task<void> RealTimeDelays::Delay(std::chrono::milliseconds delay, async::CancellationToken token) {
  async::Task<void> wait = timers_.Delay(delay, std::move(token));
  {
    // The empty lock waits until Run is asleep or has yet to read NextDue; otherwise the notify
    // could fall between the two and be lost.
    std::lock_guard lock(mutex_);
  }
  wake_.notify_all();
  return wait;
}

void RealTimeDelays::Run() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    const std::optional<async::Duration> due = timers_.NextDue();
    if (due) {
      const async::Duration now = clock_.Now();
      if (*due > now) {
        wake_.wait_for(lock, *due - now);
        continue;
      }
      // Firing may resume a coroutine on this thread that calls Delay, which takes mutex_ again.
      lock.unlock();
      timers_.FireDue();
      lock.lock();
    } else {
      wake_.wait(lock);
    }
  }
}

}  // namespace cairn::contract
