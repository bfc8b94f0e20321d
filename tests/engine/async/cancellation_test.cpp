// Cancellation: callbacks, linked sources and timed sources (cancellation across threads is in
// threads_test.cpp).

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/async/async_test_support.h"

namespace cairn::async::test {
namespace {

// Cancels sources by hand, through a parent and by timer, and watches the effect through their
// tokens and registered callbacks. Cancellation flows one way, from a source to its tokens and
// linked sources, and is permanent once requested. Timed sources depend on a fake clock and a
// timer queue: moving the clock does nothing until FireDue runs. The later tests vary which object
// is destroyed first, as sources, parents and queues may outlive one another.
TEST(CancellationTest, CancelingRunsEachLiveCallbackOnceInRegistrationOrder) {
  CancellationTokenSource source;
  const CancellationToken token = source.Token();
  Trace trace;
  const CancellationRegistration a = token.Register([&] { trace.push_back("a"); });
  CancellationRegistration b = token.Register([&] { trace.push_back("b"); });
  const CancellationRegistration c = token.Register([&] { trace.push_back("c"); });
  // Disposed before the cancellation, so b is missing from the trace. The second Cancel below adds
  // nothing, as the callbacks have already run.
  b.Dispose();
  EXPECT_FALSE(token.IsCancellationRequested());
  EXPECT_NO_THROW(token.ThrowIfCancellationRequested());

  source.Cancel();
  source.Cancel();
  EXPECT_EQ(trace, (Trace{"a", "c"}));
  EXPECT_TRUE(token.IsCancellationRequested());
  EXPECT_THROW(token.ThrowIfCancellationRequested(), OperationCanceledError);

  const CancellationRegistration late = token.Register([&] { trace.push_back("late"); });
  EXPECT_EQ(trace.back(), "late") << "registered after the cancellation: runs at once";
}

TEST(CancellationTest, TheDefaultTokenIsNeverCanceled) {
  const CancellationToken none;
  EXPECT_FALSE(none.CanBeCanceled());
  bool ran = false;
  // Registering on a token without a source is allowed; the callback is simply not run.
  const CancellationRegistration registration = none.Register([&] { ran = true; });
  EXPECT_FALSE(ran);
  EXPECT_FALSE(none.IsCancellationRequested());
}

TEST(CancellationTest, ALinkedSourceIsCanceledByAnyParent) {
  for (int canceledParent = 0; canceledParent < 2; ++canceledParent) {
    SCOPED_TRACE(canceledParent);
    CancellationTokenSource parents[2];
    const CancellationTokenSource linked =
        CancellationTokenSource::CreateLinked({parents[0].Token(), parents[1].Token()});
    EXPECT_FALSE(linked.IsCancellationRequested());
    parents[canceledParent].Cancel();
    EXPECT_TRUE(linked.IsCancellationRequested());
    // 1 - canceledParent is the index of the other parent, so each round checks that canceling one
    // leaves its sibling untouched.
    EXPECT_FALSE(parents[1 - canceledParent].IsCancellationRequested()) << "never upwards";
  }

  CancellationTokenSource canceled;
  canceled.Cancel();
  // A parent canceled before the link was made counts too: the new source starts out canceled.
  EXPECT_TRUE(CancellationTokenSource::CreateLinked({canceled.Token()}).IsCancellationRequested());
}

TEST(CancellationTest, ADestroyedLinkedSourceLeavesItsParentAlone) {
  CancellationTokenSource parent;
  CancellationToken child;
  {
    const CancellationTokenSource linked = CancellationTokenSource::CreateLinked({parent.Token()});
    // The token is copied out so that it can be asked after its source is gone. Canceling the
    // parent then no longer reaches it.
    child = linked.Token();
  }
  parent.Cancel();
  EXPECT_FALSE(child.IsCancellationRequested());
}

TEST(CancellationTest, ATimedSourceIsCanceledWhenItsTimeComes) {
  engine::FakeClock clock;
  TimerQueue timers(clock);
  const CancellationTokenSource timed(timers, 5000ms);
  // One millisecond short of the limit must not fire; 4999 + 1 = 5000 must, so a timer is due
  // exactly at its time and not only after it.
  clock.Advance(4999ms);
  timers.FireDue();
  EXPECT_FALSE(timed.IsCancellationRequested());
  clock.Advance(1ms);
  timers.FireDue();
  EXPECT_TRUE(timed.IsCancellationRequested());

  CancellationTokenSource rescheduled(timers, 100ms);
  rescheduled.CancelAfter(timers, 300ms);
  // 200 ms is past the first limit of 100 and short of the new one of 300, so a cancellation here
  // would mean the old timer was still active.
  clock.Advance(200ms);
  timers.FireDue();
  EXPECT_FALSE(rescheduled.IsCancellationRequested()) << "the later time replaced the earlier";
  // A zero delay cancels at once, without FireDue, and the timer still waiting for 300 ms is
  // withdrawn: the queue is empty afterwards.
  rescheduled.CancelAfter(timers, 0ms);
  EXPECT_TRUE(rescheduled.IsCancellationRequested());
  EXPECT_EQ(timers.Pending(), 0u);

  {
    const CancellationTokenSource dropped(timers, 100ms);
    EXPECT_EQ(timers.Pending(), 1u);
  }
  EXPECT_EQ(timers.Pending(), 0u) << "a destroyed source takes its timer with it";
}

TEST(CancellationTest, ATimedSourceWhoseQueueGoesFirstIsNotCanceled) {
  engine::FakeClock clock;
  // Held by pointer so that the queue can be destroyed while the source still lives. The source is
  // destroyed at the end of the test, when the queue that held its timer no longer exists.
  auto timers = std::make_unique<TimerQueue>(clock);
  const CancellationTokenSource timed(*timers, 100ms);
  timers.reset();
  EXPECT_FALSE(timed.IsCancellationRequested());
}

}  // namespace
}  // namespace cairn::async::test
