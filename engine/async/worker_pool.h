#pragma once
// The worker pool: a fixed set of threads that run posted work in the order it was posted
// (first in, first out across all of them). Coroutines that await on a pool thread are resumed
// on the pool. Work must not throw: an exception escaping it ends the process, as any
// unhandled exception on a thread does.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/async/executor.h"

namespace cairn::async {

class WorkerPool final : public Executor {
 public:
  // At least one thread.
  explicit WorkerPool(std::size_t threadCount);
  // Runs everything still queued (and what that posts), then ends the threads. Work posted after
  // that runs at once on the posting thread, so no continuation is ever dropped. The pool may go
  // from work of its own (the last holder of it let go on a pool thread): that thread is left to
  // end by itself after the work, as it cannot wait for itself.
  ~WorkerPool() override;
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void Post(Work work) override;
  bool IsCurrent() const override { return CurrentExecutor() == this; }
  std::size_t ThreadCount() const noexcept { return threads_.size(); }

 private:
  // What the threads share, kept by each of them, so a thread left to end by itself outlives
  // the pool safely.
  struct Shared {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Work> queue;
    bool stopping = false;
    bool stopped = false;
  };
  static void RunWorker(WorkerPool* pool, std::shared_ptr<Shared> shared);

  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
  std::vector<std::thread> threads_;
};

}  // namespace cairn::async
