// The services' task helpers: delays in milliseconds on an injected clock, and the typed join.

#include "framework/services/task_extensions.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <stdexcept>
#include <string>

namespace cairn {
namespace {

using namespace std::chrono_literals;

// Drives the task helpers with a fake clock and a hand-fired timer queue, so the tests never
// really sleep. The delay tests advance the clock, then call FireDue, and only then look at the
// task. The join test controls time with a completion source that decides when the second task
// ends.
TEST(TaskExtensionsTest, ADelayWaitsTheWholeMillisecondsOfItsCount) {
  engine::FakeClock clock;
  async::TimerQueue timers(clock);
  EXPECT_TRUE(TaskExtensions::Delay(timers, 0.9f).IsCompletedSuccessfully()) << "0.9 truncates to no wait";
  const async::Task<void> delay = TaskExtensions::Delay(timers, 1500.7f);
  // The delay of 1500.7 counts as 1500 ms, so it must still be pending at 1499 and done one
  // millisecond later; rounding up to 1501 would fail the last check.
  clock.Advance(1499ms);
  timers.FireDue();
  EXPECT_FALSE(delay.IsCompleted());
  clock.Advance(1ms);
  timers.FireDue();
  EXPECT_TRUE(delay.IsCompletedSuccessfully());
}

TEST(TaskExtensionsTest, MinusOneWaitsWithoutEndAndOtherCountsOutOfRangeFail) {
  engine::FakeClock clock;
  async::TimerQueue timers(clock);
  const async::Task<void> forever = TaskExtensions::Delay(timers, -1.5f);  // truncates to -1
  clock.Advance(std::chrono::hours(24 * 365));
  timers.FireDue();
  EXPECT_FALSE(forever.IsCompleted());
  // -2 lies just past the endless -1, 3e9 does not fit a signed 32-bit integer, and NaN compares
  // false with every bound. Each refusal arrives in the returned task, not as an exception from
  // Delay itself.
  for (float count : {-2.0f, 3e9f, std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(count);
    const async::Task<void> refused = TaskExtensions::Delay(timers, count);
    EXPECT_TRUE(refused.IsFaulted());
    EXPECT_THROW(refused.Result(), std::out_of_range);
  }
}

TEST(TaskExtensionsTest, WhenAllWaitsForTheSecondThenFailsWithTheFirstsFailure) {
  async::TaskCompletionSource<std::string> second;
  // The first task has already failed here, so a join that gave up at the first failure would be
  // complete before second is set.
  const auto both = TaskExtensions::WhenAll(
      async::FromException<int32_t>(std::make_exception_ptr(std::runtime_error("first failed"))), second.GetTask());
  EXPECT_FALSE(both.IsCompleted());
  second.SetResult("late");
  ASSERT_TRUE(both.IsFaulted());
  try {
    static_cast<void>(both.Result());
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "first failed");
  }
  EXPECT_EQ(TaskExtensions::WhenAll(async::FromResult(1), async::FromResult(std::string("two"))).Result(),
            std::make_pair(1, std::string("two")));
}

}  // namespace
}  // namespace cairn
