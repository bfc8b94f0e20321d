#pragma once
// Small task helpers of the platform services: a delay in milliseconds, and waiting for two
// typed tasks together.

#include <utility>

#include "engine/async/combinators.h"
#include "engine/async/task.h"
#include "engine/async/timer_queue.h"

namespace cairn::TaskExtensions {

// Waits milliseconds, truncated toward zero to a whole count, on timers' clock: a count of 0
// completes at once, -1 waits without end, and a smaller count (or one that does not fit 32
// bits) fails the task with std::out_of_range. No thread is held while it waits.
async::Task<void> Delay(async::TimerQueue& timers, float milliseconds);

// Both values once both tasks have finished, even when one fails early: the failure of the
// first failed task in the order task1, task2; cancellation when neither failed but one was
// canceled.
template <class T1, class T2>
async::Task<std::pair<T1, T2>> WhenAll(async::Task<T1> task1, async::Task<T2> task2) {
  return async::WhenAll(std::move(task1), std::move(task2));
}

}  // namespace cairn::TaskExtensions
