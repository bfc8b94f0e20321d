/*
 * Finishes frame waits, fires timers and runs posted work. Waits and posts are taken in batches
 * under mutex_ and run after it is released, so the code they run can post or wait again without
 * deadlock. Close sets closing_ first, then cancels and drains until both queues are empty.
 */
#include "engine/async/main_loop.h"

#include <iterator>
#include <utility>
#include <vector>

namespace cairn::async {

MainLoop::MainLoop(const engine::Clock& clock) : thread_(std::this_thread::get_id()), scope_(this), timers_(clock) {}

MainLoop::~MainLoop() { Close(); }

void MainLoop::Close() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  // One pass may not do: resumed coroutines and posted work can post again, and a throw from
  // RunPosts leaves the rest queued.
  for (;;) {
    std::multimap<uint64_t, TaskCompletionSource<void>> waits;
    {
      std::lock_guard lock(mutex_);
      waits.swap(frameWaits_);
    }
    for (auto& [frame, wait] : waits) wait.TrySetCanceled();
    timers_.AbandonAll();
    try {
      RunPosts();
    } catch (...) {
      // Nobody is left to hear it; the rest still runs.
    }
    std::lock_guard lock(mutex_);
    if (posts_.empty() && frameWaits_.empty()) break;
  }
}

void MainLoop::Post(Work work) {
  {
    std::lock_guard lock(mutex_);
    posts_.push_back(std::move(work));
  }
  posted_.notify_all();
}

void MainLoop::RunFrame() {
  AdvanceFrame();
  RunPosts();
}

void MainLoop::AdvanceFrame() {
  std::vector<TaskCompletionSource<void>> reached;
  {
    std::lock_guard lock(mutex_);
    // A wait made at frame 4 with count 2 is keyed 6: the advance to 5 leaves it, the advance to 6
    // takes it.
    const uint64_t frame = frame_.fetch_add(1, std::memory_order_acq_rel) + 1;
    const auto end = frameWaits_.upper_bound(frame);
    for (auto it = frameWaits_.begin(); it != end; ++it) reached.push_back(std::move(it->second));
    frameWaits_.erase(frameWaits_.begin(), end);
  }
  for (TaskCompletionSource<void>& wait : reached) wait.TrySetResult();
  timers_.FireDue();
}

std::size_t MainLoop::RunPosts() {
  std::deque<Work> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(posts_);
  }
  std::size_t ran = 0;
  while (!batch.empty()) {
    Work work = std::move(batch.front());
    batch.pop_front();
    try {
      work();
    } catch (...) {
      std::lock_guard lock(mutex_);
      // The rest goes back ahead of newer posts. If A, B and C were taken, A posted D and B threw,
      // the queue becomes C, D; B is not retried.
      posts_.insert(posts_.begin(), std::make_move_iterator(batch.begin()), std::make_move_iterator(batch.end()));
      throw;
    }
    ++ran;
  }
  return ran;
}

Task<void> MainLoop::WaitForFrames(MainLoop& loop, uint64_t count, CancellationToken token) {
  std::optional<TaskCompletionSource<void>> wait = loop.AddFrameWait(count);
  if (!wait) throw OperationCanceledError();
  // A canceled wait keeps its entry in frameWaits_; when its frame comes, TrySetResult finds the
  // task finished and does nothing.
  const CancellationRegistration registration = token.Register([signal = *wait] { signal.TrySetCanceled(); });
  co_await wait->GetTask();
}

std::optional<TaskCompletionSource<void>> MainLoop::AddFrameWait(uint64_t count) {
  std::lock_guard lock(mutex_);
  // Close sets the flag under this lock, so a wait is either refused here or found by its swap.
  if (closing_) return std::nullopt;
  TaskCompletionSource<void> wait;
  frameWaits_.emplace(frame_.load(std::memory_order_relaxed) + count, wait);
  return wait;
}

Task<void> MainLoop::Frames(uint64_t count, CancellationToken token) {
  if (token.IsCancellationRequested()) return FromCanceled();
  if (count == 0) return CompletedTask();
  return WaitForFrames(*this, count, std::move(token));
}

void MainLoop::WaitForPosts() {
  std::unique_lock lock(mutex_);
  posted_.wait(lock, [&] { return !posts_.empty(); });
}

std::size_t MainLoop::PendingPosts() const {
  std::lock_guard lock(mutex_);
  return posts_.size();
}

}  // namespace cairn::async
