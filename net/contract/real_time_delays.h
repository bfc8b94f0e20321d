#pragma once
// Delays in real time for the network's waits (the reconnect pause, connect and reply
// time-outs, the send job's pace), which must pass whether or not frames run: a timer queue on
// the system's steady clock with one thread of its own that fires what is due. A wait resumes
// on the executor its coroutine awaited on (the worker pool, the main loop), or on this thread
// for a coroutine that runs on none. Destroying it cancels what still waits.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/async/cancellation.h"
#include "engine/async/task.h"
#include "engine/async/timer_queue.h"
#include "engine/time/clock.h"

namespace cairn::contract {

class RealTimeDelays {
 public:
  RealTimeDelays();
  ~RealTimeDelays();
  RealTimeDelays(const RealTimeDelays&) = delete;
  RealTimeDelays& operator=(const RealTimeDelays&) = delete;

  // Completes once delay has passed; canceled when token fires first. Any thread.
  async::Task<void> Delay(std::chrono::milliseconds delay, async::CancellationToken token);

 private:
  void Run();

  engine::SystemClock clock_;
  async::TimerQueue timers_{clock_};
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace cairn::contract
