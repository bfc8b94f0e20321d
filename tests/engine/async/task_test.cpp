// Coroutine tasks and completion sources: outcomes, the start and end of a coroutine, and
// awaiting on one thread (the thread hand-offs are in threads_test.cpp).

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "tests/engine/async/async_test_support.h"

namespace cairn::async::test {
namespace {

// Drives small coroutines through completion sources on one thread without an executor, so
// SetResult resumes the awaiters before it returns and the trace can be compared on the next line.
// The coroutines take the task they wait for by value, which keeps a handle to it in their own
// frame. They take the trace by reference, so it has to outlive any coroutine that may still write
// to it.
Task<int32_t> Await(Task<int32_t> inner, Trace& trace) {
  trace.push_back("before");
  const int32_t value = co_await inner;
  trace.push_back("after " + std::to_string(value));
  co_return value * 2;
}

Task<void> AwaitVoid(Task<void> inner) { co_await inner; }

// Waiting on the first task puts the throw after a suspension, so the error leaves a resumed
// coroutine and not the initial call. No co_return is needed, since rethrow_exception never
// returns.
Task<int32_t> Throws(Task<void> first, std::exception_ptr error) {
  co_await first;
  std::rethrow_exception(error);
}

TEST(TaskTest, ACoroutineRunsAtOnceUpToItsFirstSuspension) {
  Trace trace;
  TaskCompletionSource<int32_t> source;
  const Task<int32_t> outer = Await(source.GetTask(), trace);
  EXPECT_EQ(trace, (Trace{"before"}));
  EXPECT_EQ(outer.Status(), TaskStatus::Running);
  EXPECT_THROW(static_cast<void>(outer.Result()), std::logic_error) << "nothing waits for a running task";

  source.SetResult(21);  // resumed here: no executor on this thread
  EXPECT_EQ(trace, (Trace{"before", "after 21"}));
  EXPECT_EQ(outer.Status(), TaskStatus::RanToCompletion);
  EXPECT_EQ(outer.Result(), 42);
}

TEST(TaskTest, AwaitingAFinishedTaskGoesOnWithoutSuspending) {
  Trace trace;
  const Task<int32_t> outer = Await(FromResult(int32_t{5}), trace);
  EXPECT_EQ(trace, (Trace{"before", "after 5"}));
  EXPECT_EQ(outer.Result(), 10);
}

TEST(TaskTest, AnExceptionFaultsTheTaskAndCancellationCancelsIt) {
  struct Case {
    const char* name;
    // The type of the escaping exception alone picks the status: OperationCanceledError gives
    // Canceled, the runtime_error gives Faulted.
    std::exception_ptr error;
    TaskStatus status;
  };
  const Case cases[] = {
      {"failure", std::make_exception_ptr(std::runtime_error("broken")), TaskStatus::Faulted},
      {"cancellation", std::make_exception_ptr(OperationCanceledError()), TaskStatus::Canceled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TaskCompletionSource<void> gate;
    const Task<int32_t> task = Throws(gate.GetTask(), c.error);
    gate.SetResult();
    EXPECT_EQ(task.Status(), c.status);
    // Two exception_ptrs are equal only when they refer to the same exception object, so this also
    // rules out a wrapped or rebuilt error.
    EXPECT_EQ(task.Exception(), c.error);
    // Result() throws for both statuses; std::exception is the base that covers both rows.
    EXPECT_THROW(static_cast<void>(task.Result()), std::exception);
    // The failure travels on through every await.
    const Task<void> awaiting = AwaitVoid(FromException(task.Exception()));
    EXPECT_EQ(awaiting.Status(), c.status);
  }
}

TEST(TaskTest, ACompletionSourceFinishesOnce) {
  TaskCompletionSource<std::string> source;
  const Task<std::string> task = source.GetTask();
  // The Try forms answer false once the source is finished, while the plain setters throw
  // logic_error; neither disturbs the stored "first".
  EXPECT_TRUE(source.TrySetResult("first"));
  EXPECT_FALSE(source.TrySetResult("second"));
  EXPECT_FALSE(source.TrySetCanceled());
  EXPECT_THROW(source.SetResult("third"), std::logic_error);
  EXPECT_THROW(source.SetException(std::make_exception_ptr(std::runtime_error("x"))), std::logic_error);
  EXPECT_EQ(task.Result(), "first");

  TaskCompletionSource<void> canceled;
  canceled.SetCanceled();
  EXPECT_TRUE(canceled.GetTask().IsCanceled());
  EXPECT_THROW(canceled.GetTask().Result(), OperationCanceledError);
}

TEST(TaskTest, EveryAwaiterOfOneTaskIsResumedInTheOrderItAwaited) {
  Trace trace;
  TaskCompletionSource<int32_t> source;
  const Task<int32_t> a = Await(source.GetTask(), trace);
  const Task<int32_t> b = Await(source.GetTask(), trace);
  source.SetResult(3);
  EXPECT_EQ(trace, (Trace{"before", "before", "after 3", "after 3"}));
  // Each awaiter doubles the 3 for itself, so the sum is 6 + 6.
  EXPECT_EQ(a.Result() + b.Result(), 12);
}

// The coroutine's locals are gone by the time whoever awaits it goes on.
struct Guard {
  Trace* trace;
  // Writes to the trace at the moment the coroutine's locals are destroyed, which makes that
  // moment comparable with the awaiter's own note.
  ~Guard() { trace->push_back("locals released"); }
};

Task<void> HoldsAGuard(Task<void> gate, Trace& trace) {
  const Guard guard{&trace};
  co_await gate;
}

Task<void> AwaitsAndNotes(Task<void> inner, Trace& trace) {
  co_await inner;
  trace.push_back("awaiter resumed");
}

TEST(TaskTest, TheFrameIsReleasedBeforeTheAwaiterResumes) {
  Trace trace;
  TaskCompletionSource<void> gate;
  const Task<void> held = HoldsAGuard(gate.GetTask(), trace);
  const Task<void> awaiting = AwaitsAndNotes(held, trace);
  // Both task handles are still held here, so the guard's note shows that the locals go when the
  // coroutine ends, not when its last handle does.
  gate.SetResult();
  EXPECT_EQ(trace, (Trace{"locals released", "awaiter resumed"}));
  EXPECT_TRUE(awaiting.IsCompletedSuccessfully());
}

TEST(TaskTest, AnEmptyTaskCannotBeAwaited) {
  const Task<int32_t> empty;
  EXPECT_FALSE(empty.IsValid());
  Trace trace;
  // The error is raised inside the coroutine, at its co_await, so it faults the outer task and
  // does not reach this call.
  const Task<int32_t> outer = Await(empty, trace);
  EXPECT_TRUE(outer.IsFaulted());
  EXPECT_THROW(static_cast<void>(outer.Result()), std::logic_error);
}

}  // namespace
}  // namespace cairn::async::test
