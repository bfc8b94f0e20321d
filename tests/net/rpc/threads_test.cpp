// The framework across threads: callers on many threads, deliveries, passes and result jobs on
// a worker pool, and the references and flags that one thread replaces while others read them.
// Run under ThreadSanitizer too. Nothing here sleeps: each test waits for the work it started.

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "engine/async/worker_pool.h"
#include "tests/net/rpc/rpc_test_support.h"

namespace cairn::rpc {
namespace {

using namespace test;

async::Task<void> Watch(std::shared_ptr<async::detail::TaskStateBase> state, std::promise<void>* done) {
  co_await async::detail::FinishedAwaiter(std::move(state));
  done->set_value();
}

// Blocks until task has finished on whichever thread finishes it.
template <class T>
void WaitFor(const async::Task<T>& task) {
  std::promise<void> done;
  std::future<void> finished = done.get_future();
  const async::Task<void> watcher = Watch(task.State(), &done);
  finished.wait();
}

TEST(RpcThreads, CallersOnManyThreadsEachGetTheirOwnAnswers) {
  // Ended first, below: a dispatch pass may still be finishing on it when a test's last answer
  // is in, and nothing the pass touches may go before it has.
  auto pool = std::make_unique<async::WorkerPool>(4);
  LogRecorder logs;
  TestServer server(*pool, logs);
  Peer clientPeer(*pool, logs, Side::Client);
  LoopbackClient client(clientPeer, &server);
  WaitFor(client.ConnectAsync({IpAddress::V4(127, 0, 0, 1), 1}, {}));
  const auto executor = client.Executor();

  constexpr int kThreads = 6;
  constexpr int kEach = 40;
  std::vector<std::vector<async::Task<OperationResult<int32_t>>>> calls(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) calls[t].push_back(executor->Execute(Add{.A = t * 1000, .B = i}));
    });
  }
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    for (int i = 0; i < kEach; ++i) {
      WaitFor(calls[t][i]);
      ASSERT_TRUE(calls[t][i].IsCompletedSuccessfully());
      EXPECT_EQ(calls[t][i].Result().Result, t * 1000 + i);
    }
  }
  EXPECT_EQ(dynamic_cast<TestClientExecutor&>(*executor).PendingOperations(), 0u);
  pool.reset();
}

TEST(RpcThreads, TheReceiverAndTheClientsSessionAreReplacedWhileOthersReadThem) {
  // Ended first, below: a dispatch pass may still be finishing on it when a test's last answer
  // is in, and nothing the pass touches may go before it has.
  auto pool = std::make_unique<async::WorkerPool>(2);
  LogRecorder logs;
  TestServer server(*pool, logs);
  Peer clientPeer(*pool, logs, Side::Client);
  LoopbackClient client(clientPeer, &server);

  std::atomic<bool> stop{false};
  std::thread reader([&] {
    while (!stop.load()) {
      (void)client.Current();
      try {
        (void)client.Executor();
      } catch (const InvalidOperationError&) {
      }
      (void)clientPeer.Dispatcher->DebugMode();
      (void)clientPeer.Dispatcher->ExecutionSide();
    }
  });
  for (int i = 0; i < 50; ++i) {
    WaitFor(client.ConnectAsync({IpAddress::V4(127, 0, 0, 1), 1}, {}));
    auto sum = client.Executor()->Execute(Add{.A = i, .B = 1});
    WaitFor(sum);
    EXPECT_EQ(sum.Result().Result, i + 1);
    WaitFor(client.DisconnectAsync());
  }
  stop.store(true);
  reader.join();
  pool.reset();
}

TEST(RpcThreads, TheRegistriesFreezeWhileOtherThreadsMakeCodesAndLookUp) {
  StatusCode::UnregisterAll();
  DescriptionRuntimeModel lifetimes;
  std::atomic<bool> go{false};
  std::thread maker([&] {
    while (!go.load()) {
    }
    for (int i = 0; i < 1000; ++i) {
      const StatusCode code(static_cast<uint32_t>(i));
      (void)code.ToString();
      (void)lifetimes.GetByOperation(RuntimeTypeOf<Add>());
    }
  });
  go.store(true);
  bool statusRegistered = false;
  bool lifetimeRegistered = false;
  try {
    StatusCode::Register({&StatusEnumTypeOf<SessionState>()});
    statusRegistered = true;
  } catch (const InvalidOperationError&) {
  }
  try {
    lifetimes.Register<Ping>({Scope::Request});
    lifetimeRegistered = true;
  } catch (const InvalidOperationError&) {
  }
  maker.join();
  EXPECT_TRUE(StatusCode::IsFrozen());
  EXPECT_TRUE(lifetimes.IsFrozen());
  EXPECT_EQ(StatusCode::IsEnumRegistered<SessionState>(), statusRegistered);
  EXPECT_EQ(lifetimes.GetByOperation(RuntimeTypeOf<Ping>()).LifeTime, lifetimeRegistered ? Scope::Request : Scope::Single);
  StatusCode::UnregisterAll();
}

}  // namespace
}  // namespace cairn::rpc
