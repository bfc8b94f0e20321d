#include "engine/async/thread_synchronizer.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <utility>

namespace cairn::async {
namespace {

// Where a sent action's outcome comes back. The failure is moved across under the lock, so the
// running thread has let go of the exception before the sender takes it up.
struct SendOutcome {
  std::mutex mutex;
  std::condition_variable ran;
  bool done = false;
  std::exception_ptr failure;
};

}  // namespace

void MainThreadSynchronizer::Send(const Work& action) {
  if (OnThread()) {
    action();
    return;
  }
  SendOutcome outcome;
  loop_->Post([&action, &outcome] {
    std::exception_ptr failure;
    try {
      action();
    } catch (...) {
      failure = std::current_exception();
    }
    std::lock_guard lock(outcome.mutex);
    outcome.failure = std::move(failure);
    outcome.done = true;
    outcome.ran.notify_one();
  });
  std::exception_ptr failure;
  {
    std::unique_lock lock(outcome.mutex);
    outcome.ran.wait(lock, [&] { return outcome.done; });
    failure = std::move(outcome.failure);
  }
  if (failure) std::rethrow_exception(failure);
}

void MainThreadSynchronizer::Post(const Work& action) {
  if (OnThread()) {
    action();
    return;
  }
  loop_->Post(action);
}

}  // namespace cairn::async
