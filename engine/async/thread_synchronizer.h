#pragma once
// Running code on one particular thread from anywhere: the main thread, above all, where the
// logic, the views and every event handler run.
//
// Send runs the action on the synchroniser's thread and returns once it has run (raising what
// it raised); Post hands it over and returns at once. Both run the action before returning when
// the caller is already on that thread. The forms with data carry a copy of it to the action.

#include <utility>

#include "engine/async/executor.h"
#include "engine/async/main_loop.h"

namespace cairn::async {

class ThreadSynchronizer {
 public:
  virtual ~ThreadSynchronizer() = default;

  template <class T, class F>
  void Send(const F& action, T data) {
    Send(Work([&action, &data] { action(std::as_const(data)); }));
  }
  template <class T, class F>
  void Post(const F& action, const T& data) {
    Post(Work([action, data] { action(data); }));
  }
  virtual void Send(const Work& action) = 0;
  virtual void Post(const Work& action) = 0;
  // True when the caller runs on the synchroniser's thread.
  virtual bool OnThread() const = 0;
};

// The synchroniser of the main thread: the thread of its main loop, where posted actions run in
// the loop's next RunPosts.
class MainThreadSynchronizer final : public ThreadSynchronizer {
 public:
  explicit MainThreadSynchronizer(MainLoop& loop) noexcept : loop_(&loop) {}

  using ThreadSynchronizer::Post;
  using ThreadSynchronizer::Send;
  // Off the main thread this blocks until the loop has run the action.
  void Send(const Work& action) override;
  void Post(const Work& action) override;
  bool OnThread() const override { return loop_->IsCurrent(); }

  MainLoop& Loop() const noexcept { return *loop_; }

 private:
  MainLoop* loop_;
};

}  // namespace cairn::async
