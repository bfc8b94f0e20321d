/*
 * Settles a task's failure and accounts for it: TryFail sorts an error into canceled or faulted,
 * and the destructor reports a faulted state that was never observed.
 */
#include "engine/async/task.h"

#include "engine/async/canceled.h"

namespace cairn::async::detail {

TaskStateBase::TaskStateBase() {
  if (const Executor* executor = CurrentExecutor()) unobserved_ = executor->UnobservedFailures();
}

TaskStateBase::~TaskStateBase() {
  if (unobserved_ && status_.load(std::memory_order_acquire) == TaskStatus::Faulted &&
      !observed_.load(std::memory_order_relaxed)) {
    unobserved_->Report(error_);
  }
}

bool TaskStateBase::AddContinuation(Continuation& continuation) {
  MarkObserved();
  std::lock_guard lock(mutex_);
  // TryFinish swaps the list out under this same lock, so a continuation is either in that swap or
  // refused here, and a refused coroutine goes on without suspending.
  if (status_.load(std::memory_order_relaxed) != TaskStatus::Running) return false;
  continuations_.push_back(std::move(continuation));
  return true;
}

bool TaskStateBase::TryFail(std::exception_ptr error) {
  // A null error would leave ThrowUnlessSucceeded with nothing to rethrow.
  if (!error) error = std::make_exception_ptr(std::logic_error("A task failed without an exception."));
  const TaskStatus status = IsCancellation(error) ? TaskStatus::Canceled : TaskStatus::Faulted;
  return TryFinish(status, [&] { error_ = std::move(error); });
}

void TaskStateBase::ThrowUnlessSucceeded() const {
  switch (Status()) {
    case TaskStatus::RanToCompletion:
      return;
    case TaskStatus::Running:
      throw std::logic_error("The task is still running.");
    case TaskStatus::Canceled:
    case TaskStatus::Faulted:
      std::rethrow_exception(error_);
  }
}

}  // namespace cairn::async::detail
