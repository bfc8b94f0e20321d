#pragma once
// A main loop on a manual clock, and a driver for tests whose work crosses threads.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/async.h"

namespace cairn::async::test {

using namespace std::chrono_literals;

struct LoopFixture {
  engine::FakeClock clock;
  MainLoop loop{clock};

  // Moves the clock on and runs one frame.
  void FrameAfter(Duration elapsed) {
    clock.Advance(elapsed);
    loop.RunFrame();
  }

  // Runs frames until done() holds, waiting for posts from other threads between frames when
  // nothing is queued, so done() must turn true on the main thread (in posted work). Fails the
  // test after frameLimit frames.
  void RunUntil(const std::function<bool()>& done, int frameLimit = 1000) {
    for (int frame = 0; !done(); ++frame) {
      ASSERT_LT(frame, frameLimit) << "not done after " << frameLimit << " frames";
      if (loop.PendingPosts() == 0) loop.WaitForPosts();
      loop.RunFrame();
    }
  }

  // Runs frames until task, which may finish on any thread, has finished.
  template <class T>
  void RunUntilFinished(const Task<T>& task) {
    const Task<void> watcher = WatchFromHere(task.State());
    RunUntil([&] { return watcher.IsCompleted(); });
  }

 private:
  // Awaits on the main thread, so its end is always posted there.
  static Task<void> WatchFromHere(std::shared_ptr<detail::TaskStateBase> state) {
    co_await detail::FinishedAwaiter(std::move(state));
  }
};

// Records what happened, in order, from any one thread at a time.
using Trace = std::vector<std::string>;

}  // namespace cairn::async::test
