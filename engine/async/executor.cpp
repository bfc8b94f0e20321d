#include "engine/async/executor.h"

namespace cairn::async {
namespace {
thread_local Executor* current = nullptr;
}  // namespace

Executor* CurrentExecutor() noexcept { return current; }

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
