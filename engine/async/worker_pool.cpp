#include "engine/async/worker_pool.h"

#include <algorithm>
#include <utility>

namespace cairn::async {

WorkerPool::WorkerPool(std::size_t threadCount) {
  const std::size_t count = std::max<std::size_t>(threadCount, 1);
  threads_.reserve(count);
  for (std::size_t i = 0; i < count; ++i) threads_.emplace_back([this] { RunWorker(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
  // Work posted while the threads were ending.
  for (;;) {
    Work work;
    {
      std::lock_guard lock(mutex_);
      if (queue_.empty()) {
        stopped_ = true;
        return;
      }
      work = std::move(queue_.front());
      queue_.pop_front();
    }
    work();
  }
}

void WorkerPool::Post(Work work) {
  {
    std::unique_lock lock(mutex_);
    if (!stopped_) {
      queue_.push_back(std::move(work));
      lock.unlock();
      wake_.notify_one();
      return;
    }
  }
  work();
}

void WorkerPool::RunWorker() {
  const CurrentExecutorScope scope(this);
  for (;;) {
    Work work;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;
      work = std::move(queue_.front());
      queue_.pop_front();
    }
    work();
  }
}

}  // namespace cairn::async
