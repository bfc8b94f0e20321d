#pragma once
// Tasks: the outcome of an asynchronous operation, and the C++20 coroutines that produce them.
//
//   Task<int32_t> CountAfterAFrame(MainLoop& loop) {
//     co_await loop.NextFrame();
//     co_return 3;
//   }
//
// A coroutine returning Task<T> starts at once, runs on the caller's thread up to its first
// real suspension and returns its task there; when it ends, its frame is freed and the task
// finishes: RanToCompletion with the value, Canceled when OperationCanceledError escaped it,
// Faulted with any other exception. A task is a shared handle: copies watch the same outcome,
// and any number of coroutines may await it.
//
// Awaiting resumes the awaiting coroutine on the executor it was running on when it suspended
// (executor.h): at once when the task finishes on that executor's thread, else through a post.
// A coroutine that runs on no executor is resumed on whichever thread finishes the task. Await
// a task that has finished and the coroutine goes on without suspending.
//
// TaskCompletionSource<T> makes a task that its owner finishes by hand, from any thread.
// Nothing here blocks: read Result() only once the task has finished.
//
// A task left running on its own that fails is not lost: when the last handle to a faulted task
// goes and nobody ever looked at it (awaited it, attached a continuation, or read its status,
// result or failure), its failure goes to the unobserved-failure sink of the executor whose
// thread made it (executor.h), on the thread that let go of it. The main loop keeps one; the
// engine hands it to the world's hook (World::SetUnobservedTaskFailureHandler). A canceled task
// is not reported.

#include <atomic>
#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/async/cancellation.h"
#include "engine/async/executor.h"

namespace cairn::async {

enum class TaskStatus : uint8_t { Running, RanToCompletion, Canceled, Faulted };

template <class T = void>
class Task;

namespace detail {

class TaskStateBase {
 public:
  using Continuation = std::function<void()>;

  // Takes the unobserved-failure sink of the executor whose thread makes it (executor.h).
  TaskStateBase();
  // Reports a failure that nobody observed to that sink.
  ~TaskStateBase();
  TaskStateBase(const TaskStateBase&) = delete;
  TaskStateBase& operator=(const TaskStateBase&) = delete;

  // Reading the status, the failure or the value, or attaching a continuation, observes the
  // task: its failure is someone's business then.
  TaskStatus Status() const noexcept {
    MarkObserved();
    return status_.load(std::memory_order_acquire);
  }
  bool IsCompleted() const noexcept { return Status() != TaskStatus::Running; }
  // The failure of a canceled or faulted task; null for one that is running or ran to completion.
  std::exception_ptr Error() const noexcept { return IsCompleted() ? error_ : nullptr; }
  void MarkObserved() const noexcept { observed_.store(true, std::memory_order_relaxed); }

  // Keeps continuation to run, on the finishing thread, when the task finishes. False, keeping
  // nothing, when it has finished already.
  bool AddContinuation(Continuation& continuation);

  // Finishes with a failure: Canceled for OperationCanceledError, Faulted for anything else.
  // False when the task had finished already.
  bool TryFail(std::exception_ptr error);

  // Raises the failure of a task that did not run to completion; std::logic_error while running.
  void ThrowUnlessSucceeded() const;

 protected:
  // Stores the outcome (store runs under the lock) and runs the continuations, unless the task
  // had finished already.
  template <class Store>
  bool TryFinish(TaskStatus status, Store&& store) {
    std::vector<Continuation> ready;
    {
      std::lock_guard lock(mutex_);
      if (status_.load(std::memory_order_relaxed) != TaskStatus::Running) return false;
      store();
      status_.store(status, std::memory_order_release);
      ready.swap(continuations_);
    }
    for (Continuation& continuation : ready) continuation();
    return true;
  }

 private:
  std::mutex mutex_;
  std::atomic<TaskStatus> status_{TaskStatus::Running};
  mutable std::atomic<bool> observed_{false};
  std::exception_ptr error_;
  std::vector<Continuation> continuations_;
  std::shared_ptr<UnobservedFailureSink> unobserved_;
};

template <class T>
class TaskState final : public TaskStateBase {
 public:
  template <class U>
  bool TrySetValue(U&& value) {
    return TryFinish(TaskStatus::RanToCompletion, [&] { value_.emplace(std::forward<U>(value)); });
  }
  // Only for a task that ran to completion.
  const T& Value() const { return *value_; }

 private:
  std::optional<T> value_;
};

template <>
class TaskState<void> final : public TaskStateBase {
 public:
  bool TrySetValue() {
    return TryFinish(TaskStatus::RanToCompletion, [] {});
  }
};

// Awaits the end of a task of any value type and raises nothing.
class FinishedAwaiter {
 public:
  explicit FinishedAwaiter(std::shared_ptr<TaskStateBase> state) : state_(std::move(state)) {
    if (!state_) throw std::logic_error("Awaiting a task that holds no operation.");
    state_->MarkObserved();
  }
  bool await_ready() const noexcept { return state_->IsCompleted(); }
  bool await_suspend(std::coroutine_handle<> handle) {
    Executor* executor = CurrentExecutor();
    TaskStateBase::Continuation resume = [executor, handle] { ResumeOn(executor, handle); };
    return state_->AddContinuation(resume);
  }
  void await_resume() const noexcept {}

 protected:
  std::shared_ptr<TaskStateBase> state_;
};

// Awaits a task's end: raises its failure, or hands out a copy of its value.
template <class T>
class TaskAwaiter : public FinishedAwaiter {
 public:
  explicit TaskAwaiter(std::shared_ptr<TaskState<T>> state) : FinishedAwaiter(std::move(state)) {}
  auto await_resume() const {
    state_->ThrowUnlessSucceeded();
    if constexpr (!std::is_void_v<T>) return T(static_cast<const TaskState<T>&>(*state_).Value());
  }
};

// The frame goes before the task finishes, so code resumed by the finish never runs beside a
// frame that still holds the coroutine's locals and parameters.
struct FinalAwaiter {
  bool await_ready() const noexcept { return false; }
  template <class Promise>
  void await_suspend(std::coroutine_handle<Promise> handle) noexcept {
    Promise::Finish(handle);
  }
  void await_resume() const noexcept {}
};

template <class T>
class TaskPromiseBase {
 public:
  Task<T> get_return_object();
  std::suspend_never initial_suspend() const noexcept { return {}; }
  FinalAwaiter final_suspend() const noexcept { return {}; }
  void unhandled_exception() noexcept { error_ = std::current_exception(); }

 protected:
  std::shared_ptr<TaskState<T>> state_ = std::make_shared<TaskState<T>>();
  std::exception_ptr error_;
};

template <class T>
class TaskPromise final : public TaskPromiseBase<T> {
 public:
  template <class U = T>
    requires std::convertible_to<U&&, T>
  void return_value(U&& value) {
    value_.emplace(std::forward<U>(value));
  }

  // GCC 12 takes the moved value's payload for uninitialised once this is inlined into a
  // caller that also resets an optional vector (a false -Wmaybe-uninitialized).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
  static void Finish(std::coroutine_handle<TaskPromise> handle) noexcept {
    TaskPromise& promise = handle.promise();
    std::shared_ptr<TaskState<T>> state = std::move(promise.state_);
    if (std::exception_ptr error = std::move(promise.error_)) {
      handle.destroy();
      state->TryFail(std::move(error));
      return;
    }
    T value(std::move(*promise.value_));
    handle.destroy();
    state->TrySetValue(std::move(value));
  }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

 private:
  std::optional<T> value_;
};

template <>
class TaskPromise<void> final : public TaskPromiseBase<void> {
 public:
  void return_void() const noexcept {}

  static void Finish(std::coroutine_handle<TaskPromise> handle) noexcept {
    TaskPromise& promise = handle.promise();
    std::shared_ptr<TaskState<void>> state = std::move(promise.state_);
    std::exception_ptr error = std::move(promise.error_);
    handle.destroy();
    if (error) {
      state->TryFail(std::move(error));
    } else {
      state->TrySetValue();
    }
  }
};

}  // namespace detail

template <class T>
class [[nodiscard]] Task {
 public:
  using promise_type = detail::TaskPromise<T>;
  using ValueType = T;

  // A task that holds no operation (IsValid() is false); awaiting it is an error.
  Task() = default;
  explicit Task(std::shared_ptr<detail::TaskState<T>> state) noexcept : state_(std::move(state)) {}

  bool IsValid() const noexcept { return state_ != nullptr; }
  TaskStatus Status() const noexcept { return state_ ? state_->Status() : TaskStatus::Running; }
  bool IsCompleted() const noexcept { return Status() != TaskStatus::Running; }
  bool IsCompletedSuccessfully() const noexcept { return Status() == TaskStatus::RanToCompletion; }
  bool IsCanceled() const noexcept { return Status() == TaskStatus::Canceled; }
  bool IsFaulted() const noexcept { return Status() == TaskStatus::Faulted; }
  // The failure of a canceled or faulted task, else null.
  std::exception_ptr Exception() const noexcept { return state_ ? state_->Error() : nullptr; }

  // The value of a task that ran to completion; raises the failure of one that did not, and
  // std::logic_error while it runs (nothing here waits).
  decltype(auto) Result() const {
    if (!state_) throw std::logic_error("The task holds no operation.");
    state_->ThrowUnlessSucceeded();
    if constexpr (!std::is_void_v<T>) return static_cast<const T&>(state_->Value());
  }

  auto operator co_await() const { return detail::TaskAwaiter<T>(state_); }
  // An awaitable that waits for the task to finish, however it ends, and raises nothing.
  detail::FinishedAwaiter Finished() const { return detail::FinishedAwaiter(state_); }

  // The shared outcome, for combinators that watch tasks of any value type.
  std::shared_ptr<detail::TaskStateBase> State() const noexcept { return state_; }

 private:
  std::shared_ptr<detail::TaskState<T>> state_;
};

template <class T>
Task<T> detail::TaskPromiseBase<T>::get_return_object() {
  return Task<T>(state_);
}

// A task its owner finishes by hand, once, from any thread; later attempts do nothing (Try...)
// or raise std::logic_error (Set...). Copies share the one task.
template <class T = void>
class TaskCompletionSource {
 public:
  TaskCompletionSource() : state_(std::make_shared<detail::TaskState<T>>()) {}

  Task<T> GetTask() const { return Task<T>(state_); }

  template <class U = T>
    requires(!std::is_void_v<T> && std::convertible_to<U &&, T>)
  bool TrySetResult(U&& value) const {
    return state_->TrySetValue(std::forward<U>(value));
  }
  bool TrySetResult() const
    requires std::is_void_v<T>
  {
    return state_->TrySetValue();
  }
  template <class... U>
  void SetResult(U&&... value) const {
    if (!TrySetResult(std::forward<U>(value)...)) ThrowFinished();
  }

  bool TrySetException(std::exception_ptr error) const { return state_->TryFail(std::move(error)); }
  void SetException(std::exception_ptr error) const {
    if (!TrySetException(std::move(error))) ThrowFinished();
  }
  bool TrySetCanceled() const { return TrySetException(std::make_exception_ptr(OperationCanceledError())); }
  void SetCanceled() const {
    if (!TrySetCanceled()) ThrowFinished();
  }

 private:
  [[noreturn]] static void ThrowFinished() { throw std::logic_error("The task has already finished."); }

  std::shared_ptr<detail::TaskState<T>> state_;
};

inline Task<void> CompletedTask() {
  TaskCompletionSource<void> source;
  source.TrySetResult();
  return source.GetTask();
}

template <class T>
Task<std::decay_t<T>> FromResult(T&& value) {
  TaskCompletionSource<std::decay_t<T>> source;
  source.TrySetResult(std::forward<T>(value));
  return source.GetTask();
}

template <class T = void>
Task<T> FromException(std::exception_ptr error) {
  TaskCompletionSource<T> source;
  source.TrySetException(std::move(error));
  return source.GetTask();
}

template <class T = void>
Task<T> FromCanceled() {
  TaskCompletionSource<T> source;
  source.TrySetCanceled();
  return source.GetTask();
}

// Runs f on executor and gives its value (or its failure) as a task.
template <class F, class R = std::invoke_result_t<F&>>
  requires(!std::is_void_v<R>)
Task<R> RunOn(Executor& executor, F f) {
  co_await SwitchTo(executor);
  co_return f();
}

template <class F, class R = std::invoke_result_t<F&>>
  requires std::is_void_v<R>
Task<void> RunOn(Executor& executor, F f) {
  co_await SwitchTo(executor);
  f();
}

}  // namespace cairn::async
