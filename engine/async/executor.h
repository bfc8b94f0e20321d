#pragma once
// Where work runs. An executor takes parameterless work from any thread and runs it on its own
// thread: the main loop, drained once per frame (main_loop.h), or the worker pool
// (worker_pool.h). A coroutine that suspends remembers the executor it was running on and is
// resumed there, as a task's continuation always is (task.h).

#include <coroutine>
#include <functional>

namespace cairn::async {

using Work = std::function<void()>;

class Executor {
 public:
  virtual ~Executor() = default;

  // Queues work to run on this executor's thread; callable from any thread, never runs the work
  // before it returns.
  virtual void Post(Work work) = 0;
  // True when the caller runs on this executor's thread.
  virtual bool IsCurrent() const = 0;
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
