/*
 * Keeps one list of waits per resume point and completes a wait's task when its condition holds or
 * throws, or when a token is canceled. Completing a task can run the awaiting routine at once, so
 * Resume and CancelAll take waits out of a list before they complete them.
 */
#include "engine/scene/routine_waits.h"

#include <exception>
#include <utility>

namespace cairn::engine {

async::Task<void> RoutineWaits::Add(ResumePoint point, std::function<bool()> done,
                                    const async::CancellationToken& token, const async::CancellationToken& also) {
  if (token.IsCancellationRequested() || also.IsCancellationRequested()) return async::FromCanceled();
  auto wait = std::make_unique<Wait>();
  wait->Done = std::move(done);
  async::Task<void> task = wait->Signal.GetTask();
  // The callback only completes the task. The entry stays in its list, uncounted by Pending, until
  // the next Resume of that point drops it.
  wait->Registration = token.Register([signal = wait->Signal] { signal.TrySetCanceled(); });
  if (also.CanBeCanceled()) {
    wait->AlsoRegistration = also.Register([signal = wait->Signal] { signal.TrySetCanceled(); });
  }
  waits_[static_cast<int>(point)].push_back(std::move(wait));
  return task;
}

void RoutineWaits::Resume(ResumePoint point) {
  auto& list = waits_[static_cast<int>(point)];
  if (list.empty()) return;
  // Decide first, then finish: finishing resumes routines, which may add waits to this list.
  std::vector<std::unique_ptr<Wait>> ready;
  std::vector<std::pair<std::unique_ptr<Wait>, std::exception_ptr>> failed;
  std::vector<std::unique_ptr<Wait>> waiting;
  waiting.reserve(list.size());
  for (auto& wait : list) {
    if (wait->Signal.GetTask().IsCompleted()) continue;  // canceled meanwhile
    try {
      if (wait->Done()) {
        ready.push_back(std::move(wait));
      } else {
        waiting.push_back(std::move(wait));
      }
    } catch (...) {
      failed.emplace_back(std::move(wait), std::current_exception());
    }
  }
  list.swap(waiting);
  for (auto& wait : ready) {
    wait->Dispose();
    wait->Signal.TrySetResult();
  }
  // Failures finish after all the successes, even those that were added earlier.
  for (auto& [wait, error] : failed) {
    wait->Dispose();
    wait->Signal.TrySetException(error);
  }
}

void RoutineWaits::CancelAll() {
  for (auto& list : waits_) {
    // A canceled routine may add another wait to this list, so it is drained until it stays empty.
    while (!list.empty()) {
      std::vector<std::unique_ptr<Wait>> pending;
      pending.swap(list);
      for (auto& wait : pending) {
        wait->Dispose();
        wait->Signal.TrySetCanceled();
      }
    }
  }
}

std::size_t RoutineWaits::Pending() const {
  std::size_t n = 0;
  for (const auto& list : waits_) {
    for (const auto& wait : list) n += wait->Signal.GetTask().IsCompleted() ? 0 : 1;
  }
  return n;
}

}  // namespace cairn::engine
