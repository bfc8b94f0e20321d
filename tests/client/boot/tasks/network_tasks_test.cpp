// The network step: without a server the manager passes through untouched; in the network mode
// the step connects to the game-server double (real sockets on 127.0.0.1) and synchronises the
// logic clock, its status following the road, and error replies to the time request fail it.
// Frames run on the fake clock; between frames the test waits a millisecond of real time for the
// local server, within a bounded real time.

#include "client/boot/tasks/network_tasks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/net/network/network_test_kit.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using engine::test::EngineTest;
using Manager = std::shared_ptr<contract::NetworkManager>;

SharedTime DeviceClock(int64_t ticks) {
  return SharedTime([] { return int64_t{0}; }, [ticks] { return ticks; });
}

class NetworkStepTest : public EngineTest {
 protected:
  nettest::NetKit net;

  // Frames until done holds, for at most limit of real time.
  bool StepUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
};

TEST_F(NetworkStepTest, WithoutAServerTheManagerPassesThroughAndTheClockStaysTheDevices) {
  SharedTime time = DeviceClock(1000);
  InitLocalNetworkTask task(world, net.manager);
  const async::Task<Manager> running = task.Run();
  ASSERT_TRUE(running.IsCompletedSuccessfully());
  EXPECT_EQ(running.Result(), net.manager);
  EXPECT_FALSE(time.UseSyncedTime);
  EXPECT_FALSE(net.manager->IsConnected());
  EXPECT_TRUE(net.server.ConnectTokens().empty()) << "no connection is tried";
}

TEST_F(NetworkStepTest, TheNetworkModeConnectsThenSynchronisesTheClockOnTheMainThread) {
  SharedTime time = DeviceClock(1000);
  InitNetworkTask task(world, net.manager, time);
  EXPECT_EQ(task.GetStatusMessage(), "");
  std::vector<std::string> statuses;
  std::vector<bool> onMain;
  const async::Task<Manager> running = task.Run();
  ASSERT_TRUE(StepUntil([&] {
    if (statuses.empty() || statuses.back() != task.GetStatusMessage()) statuses.push_back(task.GetStatusMessage());
    return running.IsCompleted();
  }));
  ASSERT_TRUE(running.IsCompletedSuccessfully());
  EXPECT_EQ(running.Result(), net.manager);
  EXPECT_EQ(statuses, (std::vector<std::string>{"Connecting to server...", "Syncing time..."}));
  EXPECT_TRUE(net.manager->IsConnected());
  EXPECT_TRUE(time.UseSyncedTime);
  EXPECT_TRUE(time.Synced());
  EXPECT_EQ(net.server.RequestsOf(contract::SyncTime::Operation.Code), 1);
  EXPECT_TRUE(net.logs.Contains("Curr ticks 1000"));
  EXPECT_TRUE(net.logs.Contains("Time synced"));
}

TEST_F(NetworkStepTest, ErrorRepliesToTheTimeRequestAreRetriedThenFailTheStep) {
  net.server.FaultNext(contract::SyncTime::Operation.Code, test::ReplyFault::InternalError, 3);
  SharedTime time = DeviceClock(1000);
  contract::NetworkStartSettings settings = InitNetworkTask::StartSettings();
  settings.SyncRetryDelay = std::chrono::milliseconds(5);
  settings.MaxErrorReplies = 3;
  InitNetworkTask task(world, net.manager, time, settings);
  const async::Task<Manager> running = task.Run();
  ASSERT_TRUE(StepUntil([&] { return running.IsCompleted(); }));
  Step();
  EXPECT_EQ(task.Status(), TaskStatus::Failed);
  EXPECT_THROW(static_cast<void>(running.Result()), contract::ServerReplyError);
  EXPECT_FALSE(time.Synced()) << "no clock from an error reply";
  EXPECT_EQ(net.server.RequestsOf(contract::SyncTime::Operation.Code), 3);
  TakeErrors();
}

}  // namespace
}  // namespace cairn
