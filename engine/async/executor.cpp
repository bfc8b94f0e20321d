#include "engine/async/executor.h"

#include <utility>

namespace cairn::async {
namespace {
thread_local Executor* current = nullptr;
}  // namespace

Executor* CurrentExecutor() noexcept { return current; }

void UnobservedFailureSink::SetHandler(Handler handler) {
  std::lock_guard lock(mutex_);
  handler_ = std::move(handler);
}

void UnobservedFailureSink::Report(const std::exception_ptr& error) noexcept {
  try {
    std::lock_guard lock(mutex_);
    if (handler_) handler_(error);
  } catch (...) {
    // A report comes from a task's last owner letting go, often a destructor: nothing may leave.
  }
}

CurrentExecutorScope::CurrentExecutorScope(Executor* executor) noexcept : previous_(current) { current = executor; }

CurrentExecutorScope::~CurrentExecutorScope() { current = previous_; }

void ResumeOn(Executor* executor, std::coroutine_handle<> handle) {
  if (executor == nullptr || executor->IsCurrent()) {
    handle.resume();
  } else {
    executor->Post([handle] { handle.resume(); });
  }
}

}  // namespace cairn::async
