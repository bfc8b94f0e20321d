// The world's main-thread synchroniser: the thread of the main loop that drives the world, where
// work posted from other threads runs in the order it was posted.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/async/main_loop.h"
#include "engine/async/task.h"
#include "engine/async/thread_synchronizer.h"
#include "engine/async/worker_pool.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn::engine::test {
namespace {

class OnThreadProbe final : public Behaviour {
 public:
  explicit OnThreadProbe(std::vector<bool>& seen) : seen_(&seen) {}

 protected:
  void Update() override { seen_->push_back(GetWorld().MainThread().OnThread()); }

 private:
  std::vector<bool>* seen_;
};

TEST(WorldMainThread, IsTheThreadOfTheDrivingLoop) {
  EngineHarness h;
  async::MainThreadSynchronizer& main = h.world.MainThread();
  EXPECT_EQ(&main.Loop(), &h.mainLoop);

  std::vector<bool> inUpdates;
  h.world.CreateObject("probe").AddComponent<OnThreadProbe>(inUpdates);
  h.driver.StepFrames(2);
  EXPECT_EQ(inUpdates, (std::vector<bool>{true, true}));

  bool ranAtOnce = false;
  main.Post([&] { ranAtOnce = true; });
  EXPECT_TRUE(ranAtOnce) << "posted on the main thread, it runs before Post returns";

  // From a pool thread: not the main thread, and its posts run there in the next frame, in order.
  std::vector<std::string> received;
  bool poolSawMain = true;
  {
    async::WorkerPool pool(1);
    pool.Post([&] {
      poolSawMain = main.OnThread();
      main.Post([&received](const std::shared_ptr<std::string>& text) { received.push_back(text ? *text : "null"); },
                std::shared_ptr<std::string>());
      main.Post([&received](const int& value) { received.push_back(std::to_string(value)); }, 7);
    });
  }  // the pool's destruction runs what it was given
  EXPECT_FALSE(poolSawMain);
  EXPECT_TRUE(received.empty());
  h.driver.Step();
  EXPECT_EQ(received, (std::vector<std::string>{"null", "7"}));
}

async::Task<void> FailsNextFrame(async::MainLoop& loop) {
  co_await loop.NextFrame();
  throw std::runtime_error("nobody waited for this");
}

TEST(WorldMainThread, ATaskLeftRunningThatFailsReachesTheWorldsHook) {
  EngineHarness h;
  static_cast<void>(FailsNextFrame(h.mainLoop));
  h.driver.Step();
  EXPECT_EQ(h.TakeErrors(), (std::vector<std::string>{"A task failed and nobody observed it: nobody waited for this"}))
      << "logged until the game sets a hook of its own";

  std::vector<std::string> heard;
  h.world.SetUnobservedTaskFailureHandler([&](const std::exception_ptr& error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      heard.emplace_back(e.what());
    }
  });
  static_cast<void>(FailsNextFrame(h.mainLoop));
  h.driver.Step();
  EXPECT_EQ(heard, (std::vector<std::string>{"nobody waited for this"}));
  EXPECT_TRUE(h.TakeErrors().empty());
}

TEST(WorldMainThread, AWorldWithoutAFrameLoopHasNone) {
  World world;
  EXPECT_THROW(static_cast<void>(world.MainThread()), std::logic_error);
}

}  // namespace
}  // namespace cairn::engine::test
