// Timers on an injected clock.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/engine/async/async_test_support.h"

namespace cairn::async::test {
namespace {

// Runs timers on a fake clock: Advance only moves the time, and what has come due waits for
// FireDue. A callback's bool says whether the timer fired or was abandoned by its queue, and the
// tests write that to a trace to check both order and outcome.
TEST(TimerQueueTest, DueTimersFireEarliestFirstAndEqualTimesInSchedulingOrder) {
  Trace trace;  // before the queue: its end abandons what is left, and that notes it
  engine::FakeClock clock;
  TimerQueue timers(clock);
  // The name is copied into the returned callback because the parameter is gone once note returns;
  // the trace is shared by reference.
  auto note = [&](std::string name) { return [&trace, name](bool fired) { trace.push_back(name + (fired ? "" : " abandoned")); }; };
  timers.After(30ms, note("c"));
  timers.After(10ms, note("a"));
  timers.After(10ms, note("b"));
  timers.After(40ms, note("d"));
  EXPECT_EQ(timers.NextDue(), clock.Now() + 10ms);
  // Lands exactly on c's time, so a timer counts as due when the clock reaches it, not only once
  // it has passed.
  clock.Advance(30ms);
  EXPECT_EQ(timers.FireDue(), 3u);
  EXPECT_EQ(trace, (Trace{"a", "b", "c"}));
  EXPECT_EQ(timers.Pending(), 1u);
}

TEST(TimerQueueTest, ATimerScheduledByACallbackWaitsForTheNextCall) {
  Trace trace;
  engine::FakeClock clock;
  TimerQueue timers(clock);
  timers.After(10ms, [&](bool) {
    trace.push_back("first");
    // Due the moment it is scheduled, yet left for the next call; otherwise a callback that kept
    // scheduling itself at 0ms would never let FireDue return.
    timers.After(0ms, [&](bool) { trace.push_back("second"); });
  });
  clock.Advance(10ms);
  timers.FireDue();
  EXPECT_EQ(trace, (Trace{"first"}));
  timers.FireDue();
  EXPECT_EQ(trace, (Trace{"first", "second"}));
}

TEST(TimerQueueTest, ACanceledTimerNeverRunsAndAnAbandonedOneHearsSo) {
  engine::FakeClock clock;
  auto timers = std::make_unique<TimerQueue>(clock);
  Trace trace;
  const TimerHandle canceled = timers->After(10ms, [&](bool) { trace.push_back("canceled"); });
  timers->After(10ms, [&](bool fired) { trace.push_back(fired ? "fired" : "abandoned"); });
  EXPECT_TRUE(canceled.Cancel());
  EXPECT_FALSE(canceled.Cancel());
  timers.reset();
  EXPECT_EQ(trace, (Trace{"abandoned"}));
  EXPECT_FALSE(canceled.Cancel()) << "a handle may outlive its queue";
}

Task<void> Await(Task<void> task) { co_await task; }

TEST(TimerQueueTest, ADelayEndsWhenFiredAndIsCanceledWhenAbandoned) {
  engine::FakeClock clock;
  TimerQueue timers(clock);
  const Task<void> fired = Await(timers.Delay(50ms));
  const Task<void> abandoned = Await(timers.Delay(60ms));
  // Reaches the 50ms delay and leaves the other 10ms short, for AbandonAll to end.
  clock.Advance(50ms);
  timers.FireDue();
  EXPECT_TRUE(fired.IsCompletedSuccessfully());
  timers.AbandonAll();
  EXPECT_TRUE(abandoned.IsCanceled());
  EXPECT_TRUE(timers.Delay(10ms).IsCanceled()) << "nothing is left waiting once abandoned";
}

}  // namespace
}  // namespace cairn::async::test
