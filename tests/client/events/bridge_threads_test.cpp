// The bridge across threads: pushes from workers, a drain off the main thread, and a bridge that
// goes while deliveries are on their way. These also run under ThreadSanitizer.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/client/events/bridge_test_support.h"

namespace cairn::bridge_test {
namespace {

// Pushes, unlocks and destroys a bridge with worker threads involved, then checks on the test's
// own thread what its handlers noted. Work that reaches the bridge off the main thread becomes
// posts on the loop, and handlers run only when a frame or RunPosts takes those posts. The trace
// has no lock, so the tests depend on every delivery happening on the thread that pumps the loop.
// Joining the worker first makes the number of waiting posts exact; the last test instead lets
// worker and main thread overlap and pumps frames through RunUntil.
class BridgeThreadsTest : public ::testing::Test, protected BridgeFixture {
 protected:
  // Frames until done() turns true on the main thread, waiting for posts between frames.
  void RunUntil(const std::function<bool()>& done) {
    // done() runs before each frame, the first included, so a predicate may do work of its own,
    // such as running a command.
    for (int frame = 0; !done(); ++frame) {
      // A fatal assertion leaves only RunUntil; the calling test carries on after it.
      ASSERT_LT(frame, 10000);
      if (loop.PendingPosts() == 0) loop.WaitForPosts();
      loop.RunFrame();
    }
  }

  const std::thread::id mainThread = std::this_thread::get_id();
  Listener view{"view", trace};
};

TEST_F(BridgeThreadsTest, APushFromAWorkerIsDeliveredLaterOnTheMainThreadAsItWasPushed) {
  bridge.SubscribeTo(view.NoteHandler());
  bridge.SubscribeTo(view.SignalHandler());
  std::thread::id deliveredOn;
  bridge.SubscribeTo(view.PingHandler());
  view.onPing = [&](const Ping&) { deliveredOn = std::this_thread::get_id(); };

  auto signal = std::make_shared<Signal>("signal");
  std::atomic<bool> pushed = false;
  std::thread worker([&] {
    Note note{"as pushed", std::make_shared<std::string>("shared")};
    // The note is a local of the worker and is gone before the frame runs, so the delivery needs
    // its own copy, taken at the push and not at the post's turn.
    bridge.PushEvent(note);
    note.Text = "changed after the push";
    bridge.PushEvent(*signal);
    bridge.PushEvent(Ping{1});
    pushed = true;
  });
  worker.join();
  EXPECT_TRUE(pushed);
  EXPECT_TRUE(trace.empty()) << "nothing is delivered on the worker";
  EXPECT_EQ(loop.PendingPosts(), 3u);
  loop.RunFrame();
  EXPECT_EQ(trace, (Trace{"view note as pushed/shared", "view signal signal", "view ping 1"}));
  EXPECT_EQ(deliveredOn, mainThread);
  ASSERT_EQ(view.signals.size(), 1u);
  EXPECT_EQ(view.signals[0], signal.get());
}

TEST_F(BridgeThreadsTest, ConcurrentPushesFromManyWorkersArriveOnceEachInEachWorkersOrder) {
  constexpr int kWorkers = 4;
  constexpr int kPushes = 200;
  std::vector<std::vector<int32_t>> byWorker(kWorkers);
  struct Sink {
    std::vector<std::vector<int32_t>>* byWorker;
    // The value carries both worker and position: worker 2 pushing its item 5 sends 405, and 405 /
    // 200 = 2, 405 % 200 = 5.
    void On(const Ping& e) { (*byWorker)[static_cast<size_t>(e.Value / kPushes)].push_back(e.Value % kPushes); }
    const Lifetime& GetLifetime() const { return lifetime; }
    Lifetime lifetime;
  } sink{&byWorker, {}};
  bridge.SubscribeTo(BindEventHandler<&Sink::On>(&sink));

  std::atomic<int> done = 0;
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w) {
    workers.emplace_back([&, w] {
      for (int i = 0; i < kPushes; ++i) bridge.PushEvent(Ping{w * kPushes + i});
      ++done;
    });
  }
  for (std::thread& t : workers) t.join();
  // All 800 posts are waiting by now, and this one frame has to run them.
  loop.RunFrame();
  for (int w = 0; w < kWorkers; ++w) {
    // Fatal, because the loop below indexes up to kPushes - 1.
    ASSERT_EQ(byWorker[static_cast<size_t>(w)].size(), static_cast<size_t>(kPushes));
    for (int i = 0; i < kPushes; ++i) EXPECT_EQ(byWorker[static_cast<size_t>(w)][static_cast<size_t>(i)], i);
  }
}

TEST_F(BridgeThreadsTest, AnUnlockOffTheMainThreadPostsTheQueuedEventsInOrder) {
  bridge.CombineWith(core);
  bridge.SubscribeTo(view.PingHandler());
  bridge.Lock();
  core->PushEvent(Ping{1});
  core->PushEvent(Ping{2});
  std::thread worker([&] { bridge.Unlock(); });
  worker.join();
  EXPECT_TRUE(trace.empty());
  // The worker's Unlock has already moved both events from the queue into posts, although no
  // handler has run yet.
  EXPECT_EQ(bridge.QueuedEvents(), 0u);
  loop.RunFrame();
  EXPECT_EQ(trace, (Trace{"view ping 1", "view ping 2"}));
}

TEST_F(BridgeThreadsTest, ADeliveryOnItsWayWhenTheBridgeGoesReachesNobody) {
  auto gone = std::make_unique<InGameEventManager>(main, log);
  gone->SubscribeTo(view.PingHandler());
  std::thread worker([&] { gone->PushEvent(Ping{1}); });
  worker.join();
  // The post is already on the loop when its bridge is destroyed. It still runs and is counted
  // below, but must notice that the bridge is gone; the view itself is alive and would have noted
  // a call.
  gone.reset();
  EXPECT_EQ(loop.RunPosts(), 1u);
  EXPECT_TRUE(trace.empty());
}

TEST_F(BridgeThreadsTest, AWorkerReportsThroughTheBridgeWhileTheMainThreadRunsCommands) {
  bridge.CombineWith(core);
  bridge.SubscribeTo(view.PingHandler());
  bridge.SubscribeTo(view.PongHandler());
  std::thread worker([&] {
    for (int i = 0; i < 50; ++i) bridge.PushEvent(Pong{i});
  });
  int commands = 0;
  auto pongs = [&] { return std::count_if(trace.begin(), trace.end(), [](const std::string& l) { return l.starts_with("view pong"); }); };
  RunUntil([&] {
    // Each check runs one more command, whose ping is delivered inside its Unlock, between the
    // worker's posted pongs.
    Command([&] { core->PushEvent(Ping{commands++}); });
    return pongs() == 50;
  });
  worker.join();
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "view pong 49"), 1);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "view ping 0"), 1);
}

}  // namespace
}  // namespace cairn::bridge_test
