#pragma once
// Where work runs. An executor takes parameterless work from any thread and runs it on its own
// thread: the main loop, drained once per frame (main_loop.h), or the worker pool
// (worker_pool.h). A coroutine that suspends remembers the executor it was running on and is
// resumed there, as a task's continuation always is (task.h).

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>

namespace cairn::async {

using Work = std::function<void()>;

// Where the failures of tasks that nobody looked at go (task.h): a task made on an executor's
// thread that ends faulted while no one ever awaited it, attached a continuation to it or read
// its status, result or failure is reported here when the last handle to it goes, on the thread
// that let go of it.
class UnobservedFailureSink {
 public:
  using Handler = std::function<void(std::exception_ptr)>;

  // Replaces the handler (none: failures are dropped). Once it returns, the old handler runs
  // nowhere any more.
  void SetHandler(Handler handler);
  // Any thread; what the handler throws is dropped.
  void Report(const std::exception_ptr& error) noexcept;

 private:
  // Held while the handler runs, so SetHandler waits for it; recursive, as a handler may let
  // go of another unobserved task.
  std::recursive_mutex mutex_;
  Handler handler_;
};

class Executor {
 public:
  virtual ~Executor() = default;

  // Queues work to run on this executor's thread; callable from any thread, never runs the work
  // before it returns.
  virtual void Post(Work work) = 0;
  // True when the caller runs on this executor's thread.
  virtual bool IsCurrent() const = 0;
  // The sink of the tasks made on this executor's thread; none unless the executor keeps one.
  virtual std::shared_ptr<UnobservedFailureSink> UnobservedFailures() const { return nullptr; }
};

// The executor whose thread runs the caller, or nullptr on a thread that belongs to none.
Executor* CurrentExecutor() noexcept;

// Marks the calling thread as belonging to an executor for the scope's life; scopes nest.
class CurrentExecutorScope {
 public:
  explicit CurrentExecutorScope(Executor* executor) noexcept;
  ~CurrentExecutorScope();
  CurrentExecutorScope(const CurrentExecutorScope&) = delete;
  CurrentExecutorScope& operator=(const CurrentExecutorScope&) = delete;

 private:
  Executor* previous_;
};

// Resumes a suspended coroutine on `executor`: at once when the caller already runs there (or
// the coroutine belongs to no executor), else through a post.
void ResumeOn(Executor* executor, std::coroutine_handle<> handle);

// `co_await SwitchTo(pool)`: continues the coroutine on that executor. It always goes through a
// post, so switching to the executor one is already on yields to the work queued before.
class SwitchTo {
 public:
  explicit SwitchTo(Executor& executor) noexcept : executor_(&executor) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> handle) const {
    executor_->Post([handle] { handle.resume(); });
  }
  void await_resume() const noexcept {}

 private:
  Executor* executor_;
};

}  // namespace cairn::async
