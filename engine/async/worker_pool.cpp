/*
 * Each thread loops in RunWorker, taking work from a queue in a block that all threads co-own with
 * the pool. Post appends to that queue until the destructor marks it stopped, and from then on
 * runs work on the calling thread. The destructor sets stopping, wakes and ends the threads, then
 * drains what is left itself.
 */
#include "engine/async/worker_pool.h"

#include <algorithm>
#include <utility>

namespace cairn::async {

WorkerPool::WorkerPool(std::size_t threadCount) {
  const std::size_t count = std::max<std::size_t>(threadCount, 1);
  threads_.reserve(count);
  for (std::size_t i = 0; i < count; ++i) threads_.emplace_back(&WorkerPool::RunWorker, this, shared_);
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->stopping = true;
  }
  shared_->wake.notify_all();
  const std::thread::id self = std::this_thread::get_id();
  for (std::thread& thread : threads_) {
    if (thread.get_id() == self) {
      thread.detach();
    } else {
      thread.join();
    }
  }
  // Work posted while the threads were ending.
  for (;;) {
    Work work;
    {
      std::lock_guard lock(shared_->mutex);
      // Finding the queue empty and setting stopped happen under one lock, so a concurrent Post
      // either queues its work in time to run here or sees stopped and runs it itself.
      if (shared_->queue.empty()) {
        shared_->stopped = true;
        return;
      }
      work = std::move(shared_->queue.front());
      shared_->queue.pop_front();
    }
    work();
  }
}

void WorkerPool::Post(Work work) {
  {
    std::unique_lock lock(shared_->mutex);
    if (!shared_->stopped) {
      shared_->queue.push_back(std::move(work));
      lock.unlock();
      shared_->wake.notify_one();
      return;
    }
  }
  work();
}

// Reads only the shared part once running: the pool itself may be gone after any work item.
void WorkerPool::RunWorker(WorkerPool* pool, std::shared_ptr<Shared> shared) {
  const CurrentExecutorScope scope(pool);
  for (;;) {
    Work work;
    {
      std::unique_lock lock(shared->mutex);
      shared->wake.wait(lock, [&] { return shared->stopping || !shared->queue.empty(); });
      // Stopping alone does not end a thread: it leaves only when the queue is empty as well.
      if (shared->queue.empty()) return;
      work = std::move(shared->queue.front());
      shared->queue.pop_front();
    }
    work();
  }
}

}  // namespace cairn::async
