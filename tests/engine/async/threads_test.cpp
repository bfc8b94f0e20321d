// Hand-offs between threads: the worker pool, coroutines moving between the pool and the main
// loop, completions from other threads, the main-thread synchroniser and cancellation from
// another thread. These also run under ThreadSanitizer.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/async/async_test_support.h"

namespace cairn::async::test {
namespace {

class ThreadsTest : public ::testing::Test, protected LoopFixture {
 protected:
  std::thread::id mainThread = std::this_thread::get_id();
  WorkerPool pool{3};
};

TEST_F(ThreadsTest, RunOnGivesTheValueComputedOnThePool) {
  const Task<std::thread::id> where = RunOn(pool, [] { return std::this_thread::get_id(); });
  const Task<int32_t> failing = RunOn(pool, []() -> int32_t { throw std::runtime_error("broken"); });
  RunUntilFinished(where);
  RunUntilFinished(failing);
  EXPECT_NE(where.Result(), mainThread);
  EXPECT_TRUE(failing.IsFaulted());
}

// The thread a coroutine is on, read anew at each call. pthread_self is declared const, so an
// optimiser may reuse the id a coroutine read before a suspension after it, on another thread
// (clang does); a call through a volatile pointer cannot be reused.
std::thread::id (*volatile const ThisThread)() = [] { return std::this_thread::get_id(); };

struct Hops {
  std::thread::id start, onPool, back, afterPoolAwait;
};

Task<void> HopAround(MainLoop& loop, WorkerPool& pool, Hops& hops) {
  hops.start = ThisThread();
  co_await SwitchTo(pool);
  hops.onPool = ThisThread();
  co_await SwitchTo(loop);
  hops.back = ThisThread();
  // Awaited on the main thread, finished on the pool: resumed on the main thread.
  const int32_t value = co_await RunOn(pool, [] { return 5; });
  hops.afterPoolAwait = value == 5 ? ThisThread() : std::thread::id();
}

TEST_F(ThreadsTest, ACoroutineResumesOnTheExecutorItSuspendedOn) {
  Hops hops;
  const Task<void> task = HopAround(loop, pool, hops);
  RunUntil([&] { return task.IsCompleted(); });
  task.Result();
  EXPECT_EQ(hops.start, mainThread);
  EXPECT_NE(hops.onPool, mainThread);
  EXPECT_EQ(hops.back, mainThread);
  EXPECT_EQ(hops.afterPoolAwait, mainThread);
}

Task<std::thread::id> WaitOnPool(WorkerPool& pool, Task<void> gate) {
  co_await SwitchTo(pool);
  co_await gate;
  co_return ThisThread();
}

TEST_F(ThreadsTest, APoolCoroutineWaitingOnAMainThreadDelayGoesOnOnThePool) {
  const Task<std::thread::id> waiting = WaitOnPool(pool, loop.Delay(100ms));
  FrameAfter(100ms);  // fires on the main thread
  RunUntilFinished(waiting);
  EXPECT_NE(waiting.Result(), mainThread);
}

TEST_F(ThreadsTest, TheSynchroniserRunsOnTheMainThreadAndSendWaitsForIt) {
  MainThreadSynchronizer main(loop);
  EXPECT_TRUE(main.OnThread());
  bool ranAtOnce = false;
  main.Post([&] { ranAtOnce = true; });
  EXPECT_TRUE(ranAtOnce) << "on the main thread it runs before returning";

  // Written on the main thread only, by the actions the worker hands over.
  std::vector<std::string> received;
  bool workerDone = false;
  std::string sendFailure;
  std::thread worker([&] {
    EXPECT_FALSE(main.OnThread());
    std::string value = "as posted";
    main.Post([&received](const std::string& v) { received.push_back(v); }, value);
    value = "changed after the post";
    main.Send([&received](const std::string& v) { received.push_back(v + ", " + std::to_string(received.size())); },
              std::string("sent"));
    std::string failure;
    try {
      main.Send([] { throw std::runtime_error("raised on the main thread"); });
    } catch (const std::runtime_error& e) {
      failure = e.what();
    }
    main.Post([&, failure] {
      sendFailure = failure;
      workerDone = true;
    });
  });
  RunUntil([&] { return workerDone; });
  worker.join();
  EXPECT_EQ(received, (std::vector<std::string>{"as posted", "sent, 1"}));
  EXPECT_EQ(sendFailure, "raised on the main thread");
}

TEST_F(ThreadsTest, CompletionsFromManyThreadsResumeEachAwaiterOnTheMainThread) {
  constexpr int kTasks = 64;
  std::vector<TaskCompletionSource<int32_t>> sources(kTasks);
  std::vector<Task<int32_t>> tasks;
  for (const auto& s : sources) tasks.push_back(s.GetTask());
  const Task<std::vector<int32_t>> all = WhenAll(tasks);
  for (int i = 0; i < kTasks; ++i) {
    pool.Post([source = sources[static_cast<size_t>(i)], i] { source.SetResult(i); });
  }
  RunUntil([&] { return all.IsCompleted(); });
  const std::vector<int32_t>& values = all.Result();
  for (int i = 0; i < kTasks; ++i) EXPECT_EQ(values[static_cast<size_t>(i)], i);
}

TEST_F(ThreadsTest, DisposingARegistrationWaitsForItsCallbackRunningElsewhere) {
  CancellationTokenSource source;
  std::atomic<bool> inCallback = false;
  std::atomic<bool> release = false;
  int touchedAfterDispose = 0;  // written by the callback, read after Dispose: no race if it waited
  CancellationRegistration registration = source.Token().Register([&] {
    inCallback = true;
    while (!release) std::this_thread::yield();
    touchedAfterDispose = 1;
  });
  std::thread canceler([&] { source.Cancel(); });
  while (!inCallback) std::this_thread::yield();
  std::thread releaser([&] { release = true; });
  registration.Dispose();
  EXPECT_EQ(touchedAfterDispose, 1);
  canceler.join();
  releaser.join();
}

TEST_F(ThreadsTest, CancelingFromAnotherThreadEndsAMainThreadWaitOnTheMainThread) {
  CancellationTokenSource source;
  std::thread::id resumedOn;
  const Task<void> waiting = [](MainLoop& loop, CancellationToken token, std::thread::id& where) -> Task<void> {
    try {
      co_await loop.Delay(1h, token);
    } catch (const OperationCanceledError&) {
      where = ThisThread();
    }
  }(loop, source.Token(), resumedOn);
  std::thread canceler([&] { source.Cancel(); });
  RunUntil([&] { return waiting.IsCompleted(); });
  canceler.join();
  EXPECT_EQ(resumedOn, mainThread);
}

TEST(WorkerPoolTest, ThePoolsEndRunsWhatIsQueued) {
  std::atomic<int> ran = 0;
  {
    WorkerPool pool(2);
    for (int i = 0; i < 100; ++i) pool.Post([&] { ++ran; });
  }
  EXPECT_EQ(ran, 100);
}

// The last holder of a pool may let it go from the pool's own work (a client factory captured
// the pool it runs on): its end neither waits for its own thread nor drops what is queued.
TEST(WorkerPoolTest, APoolLetGoFromItsOwnWorkEndsAndRunsWhatIsQueued) {
  auto pool = std::make_shared<WorkerPool>(2);
  std::promise<void> mainLetGo;
  std::promise<void> ended;
  std::atomic<int> ran = 0;
  pool->Post([held = pool, letGo = mainLetGo.get_future().share(), &ended, &ran]() mutable {
    letGo.wait();
    std::weak_ptr<WorkerPool> watch = held;
    held->Post([&ran] { ++ran; });
    held.reset();  // the last holder: the pool ends here, on its own thread
    EXPECT_TRUE(watch.expired());
    ended.set_value();
  });
  std::weak_ptr<WorkerPool> watch = pool;
  pool.reset();
  mainLetGo.set_value();
  EXPECT_EQ(ended.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(ran, 1);
}

}  // namespace
}  // namespace cairn::async::test
