#include "engine/async/thread_synchronizer.h"

#include <exception>
#include <future>

namespace cairn::async {

void MainThreadSynchronizer::Send(const Work& action) {
  if (OnThread()) {
    action();
    return;
  }
  std::promise<void> done;
  std::future<void> ran = done.get_future();
  loop_->Post([&action, &done] {
    try {
      action();
      done.set_value();
    } catch (...) {
      done.set_exception(std::current_exception());
    }
  });
  ran.get();
}

void MainThreadSynchronizer::Post(const Work& action) {
  if (OnThread()) {
    action();
    return;
  }
  loop_->Post(action);
}

}  // namespace cairn::async
