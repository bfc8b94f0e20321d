#pragma once
// The main loop's share of the runtime: the queue of work posted to the main thread, the frame
// counter with its next-frame and n-frame waits, and the delays of the loop's clock. The engine's
// frame loop calls it once per frame; it has no thread and no loop of its own.
//
//   each frame, on the main thread:   loop.RunFrame();   // = AdvanceFrame(), then RunPosts()
//
// The loop belongs to the thread that makes it (the main thread): IsCurrent() is true there,
// and coroutines suspended on that thread are resumed there, by RunFrame. Make, run and destroy
// it on that thread; Post, NextFrame, Frames and Delay may be called from any thread.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/async/cancellation.h"
#include "engine/time/clock.h"
#include "engine/async/executor.h"
#include "engine/async/task.h"
#include "engine/async/timer_queue.h"

namespace cairn::async {

class MainLoop final : public Executor {
 public:
  explicit MainLoop(const engine::Clock& clock);
  // Close(): no coroutine waiting on the loop is left behind.
  ~MainLoop() override;
  // Cancels every frame wait and delay still pending, then runs what is posted (and what that
  // posts) until nothing is left; frame waits asked for later are canceled at once. Whoever owns
  // what the waiting routines touch (a world) closes the loop before letting it go.
  void Close();
  MainLoop(const MainLoop&) = delete;
  MainLoop& operator=(const MainLoop&) = delete;

  void Post(Work work) override;
  bool IsCurrent() const override { return std::this_thread::get_id() == thread_; }
  std::shared_ptr<UnobservedFailureSink> UnobservedFailures() const override { return unobserved_; }
  // Hears the failures of tasks made on the loop's thread that nobody observed (task.h), on any
  // thread; none by default. Once it returns, the old handler runs nowhere any more.
  void SetUnobservedFailureHandler(UnobservedFailureSink::Handler handler) { unobserved_->SetHandler(std::move(handler)); }

  // One frame: AdvanceFrame(), then RunPosts().
  void RunFrame();
  // Counts the next frame, finishes the frame waits that it reaches (in the order they were
  // made), then fires the delays due by the clock's now.
  void AdvanceFrame();
  // Runs the work posted before this call, oldest first; work posted meanwhile waits for the
  // next call. An exception from the work leaves the call; what was not run yet stays queued.
  // Returns how much ran.
  std::size_t RunPosts();

  // Frames counted so far: 0 before the first AdvanceFrame.
  uint64_t Frame() const noexcept { return frame_.load(std::memory_order_acquire); }

  // Completes in the next frame; canceled when token is canceled first, or the loop goes first.
  Task<void> NextFrame(CancellationToken token = {}) { return Frames(1, std::move(token)); }
  // Completes in the frame count frames from now (at once for 0), with the same cancellation.
  Task<void> Frames(uint64_t count, CancellationToken token = {});
  // Completes in the first frame by which delay has passed on the loop's clock.
  Task<void> Delay(Duration delay, CancellationToken token = {}) { return timers_.Delay(delay, std::move(token)); }

  const engine::Clock& GetClock() const noexcept { return timers_.GetClock(); }
  TimerQueue& Timers() noexcept { return timers_; }

  // For code that drives the loop while other threads work: blocks the calling thread until some
  // work is posted (returns at once when some is waiting). It never waits for time to pass.
  void WaitForPosts();
  std::size_t PendingPosts() const;

 private:
  // The wait for the frame count frames from now, or null once the loop is closing.
  std::optional<TaskCompletionSource<void>> AddFrameWait(uint64_t count);
  static Task<void> WaitForFrames(MainLoop& loop, uint64_t count, CancellationToken token);

  const std::thread::id thread_;
  std::shared_ptr<UnobservedFailureSink> unobserved_ = std::make_shared<UnobservedFailureSink>();
  CurrentExecutorScope scope_;
  TimerQueue timers_;
  mutable std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<Work> posts_;
  std::multimap<uint64_t, TaskCompletionSource<void>> frameWaits_;  // by the frame they end in
  std::atomic<uint64_t> frame_{0};
  bool closing_ = false;
};

}  // namespace cairn::async
