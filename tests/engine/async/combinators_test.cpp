// Waiting for all and racing.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/engine/async/async_test_support.h"

namespace cairn::async::test {
namespace {

// Finishes completion sources by hand, one at a time, so that a combined task can be looked at
// between one completion and the next. The WhenAll tests need no loop, while the race takes its
// timer from the fixture's loop, whose clock the test moves frame by frame. The three kinds of
// ending are plain data, which lets one table of cases drive the same steps for success, failure
// and cancellation.
enum class End { Value, Fail, Cancel };

// The value also marks a failure: End::Fail with 2 stores a runtime_error saying "failed 2", so a
// case can tell whose failure came through.
void Finish(const TaskCompletionSource<int32_t>& source, End end, int32_t value) {
  switch (end) {
    case End::Value:
      source.SetResult(value);
      break;
    case End::Fail:
      source.SetException(std::make_exception_ptr(std::runtime_error("failed " + std::to_string(value))));
      break;
    case End::Cancel:
      source.SetCanceled();
      break;
  }
}

TEST(WhenAllTest, WaitsForBothThenFailsWithTheFirstFailureInOrder) {
  struct Case {
    End first, second;
    TaskStatus status;
    std::string failure;  // of a faulted result
  };
  // A failure outweighs a cancellation, even an earlier one: cancel then fail gives "failed 2".
  // When both fail, the first source's error is the one rethrown.
  const Case cases[] = {
      {End::Value, End::Value, TaskStatus::RanToCompletion, ""},
      {End::Fail, End::Value, TaskStatus::Faulted, "failed 1"},
      {End::Value, End::Fail, TaskStatus::Faulted, "failed 2"},
      {End::Fail, End::Fail, TaskStatus::Faulted, "failed 1"},
      {End::Cancel, End::Fail, TaskStatus::Faulted, "failed 2"},
      {End::Value, End::Cancel, TaskStatus::Canceled, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.first) << "/" << static_cast<int>(c.second));
    TaskCompletionSource<int32_t> first, second;
    const Task<std::pair<int32_t, int32_t>> both = WhenAll(first.GetTask(), second.GetTask());
    Finish(first, c.first, 1);  // the first ends early: the pair still waits for the second
    EXPECT_FALSE(both.IsCompleted());
    Finish(second, c.second, 2);
    // Asserted, because the branches below rely on this status when they call Result().
    ASSERT_EQ(both.Status(), c.status);
    if (c.status == TaskStatus::RanToCompletion) {
      EXPECT_EQ(both.Result(), std::make_pair(1, 2));
    } else if (c.status == TaskStatus::Faulted) {
      try {
        static_cast<void>(both.Result());
        // Reached only if a faulted pair hands out a value instead of throwing.
        ADD_FAILURE();
      } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), c.failure);
      }
    }
  }
}

TEST(WhenAllTest, ListsKeepTheirOrder) {
  std::vector<TaskCompletionSource<int32_t>> sources(3);
  std::vector<Task<int32_t>> tasks;
  for (const auto& s : sources) tasks.push_back(s.GetTask());
  const Task<std::vector<int32_t>> all = WhenAll(tasks);
  // Finished in the order 2, 0, 1: a list built by completion would read 30, 10, 20.
  sources[2].SetResult(30);
  sources[0].SetResult(10);
  EXPECT_FALSE(all.IsCompleted());
  sources[1].SetResult(20);
  EXPECT_EQ(all.Result(), (std::vector<int32_t>{10, 20, 30}));
  EXPECT_TRUE(WhenAll(std::vector<Task<void>>{}).IsCompletedSuccessfully());
}

class WhenAnyTest : public ::testing::Test, protected LoopFixture {};

TEST_F(WhenAnyTest, AnOperationRacedAgainstATimer) {
  for (bool timerFirst : {false, true}) {
    SCOPED_TRACE(timerFirst);
    TaskCompletionSource<int32_t> operation;
    const Task<std::size_t> race = WhenAny(operation.GetTask(), loop.Delay(5s));
    FrameAfter(4999ms);
    EXPECT_FALSE(race.IsCompleted());
    if (timerFirst) {
      FrameAfter(1ms);
    } else {
      operation.SetResult(7);
    }
    EXPECT_EQ(race.Result(), timerFirst ? 1u : 0u);
    FrameAfter(1s);  // the loser finishing later changes nothing
    // The Try form is needed here: when the operation won, its source is already finished and
    // SetResult would throw.
    operation.TrySetResult(8);
    EXPECT_EQ(race.Result(), timerFirst ? 1u : 0u);
  }
}

TEST_F(WhenAnyTest, AFailedOrFinishedTaskWinsWithItsIndexAndTheRaceNeverFails) {
  TaskCompletionSource<void> pending;
  EXPECT_EQ(WhenAny(pending.GetTask(), FromException(std::make_exception_ptr(std::runtime_error("x")))).Result(), 1u);
  EXPECT_EQ(WhenAny(FromResult(1), CompletedTask()).Result(), 0u) << "several finished: the lowest index";
  EXPECT_THROW(static_cast<void>(WhenAny(std::vector<Task<void>>{})), std::invalid_argument);
}

}  // namespace
}  // namespace cairn::async::test
