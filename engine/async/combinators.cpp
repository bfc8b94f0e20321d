/*
 * Works on the tasks' shared states, so result types do not matter: one function outlasts them all
 * and then picks the failure to raise, the other lets them race to set one result.
 */
#include "engine/async/combinators.h"

#include <stdexcept>

namespace cairn::async::detail {

Task<void> AllFinished(std::vector<std::shared_ptr<TaskStateBase>> states) {
  for (const auto& state : states) co_await FinishedAwaiter(state);
  // Faults are sought before cancellations: for a canceled task followed by a faulted one, the
  // second's error is raised.
  for (const auto& state : states) {
    if (state->Status() == TaskStatus::Faulted) std::rethrow_exception(state->Error());
  }
  for (const auto& state : states) {
    if (state->Status() == TaskStatus::Canceled) std::rethrow_exception(state->Error());
  }
}

Task<std::size_t> FirstFinished(std::vector<std::shared_ptr<TaskStateBase>> states) {
  if (states.empty()) throw std::invalid_argument("WhenAny needs at least one task.");
  for (const auto& state : states) {
    if (!state) throw std::invalid_argument("WhenAny was given a task that holds no operation.");
  }
  TaskCompletionSource<std::size_t> first;
  for (std::size_t i = 0; i < states.size(); ++i) {
    TaskStateBase::Continuation finished = [first, i] { first.TrySetResult(i); };
    if (!states[i]->AddContinuation(finished)) {
      // Already finished, so later tasks need no continuation.
      first.TrySetResult(i);
      break;
    }
  }
  return first.GetTask();
}

}  // namespace cairn::async::detail
