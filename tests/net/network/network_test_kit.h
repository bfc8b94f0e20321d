#pragma once
// The network mode's client pieces against the game-server double, over real sockets on
// 127.0.0.1: the manager with a client chain, a token of the test's choosing, real-time delays
// made short, and a core of the executors' fake library on both sides. Made in the network's
// test-support library.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/events/client_event_bridge.h"
#include "core/events/event_manager.h"
#include "engine/async/worker_pool.h"
#include "net/contract/cairn_client.h"
#include "net/contract/cairn_payload_resolver.h"
#include "net/contract/network_manager.h"
#include "net/contract/real_time_delays.h"
#include "tests/support/logging/log_recorder.h"
#include "tests/support/logic_core/core_kit.h"
#include "tests/support/net/game_server_double.h"

namespace cairn::nettest {

using namespace contract;
using test::GameServerDouble;
using test::LogRecorder;
using test::ReplyFault;
using test::WaitUntil;

// The identity's token, set by the test; a failing identity raises instead.
class TestIdentity final : public IServerIdentity, public IIdentitySource {
 public:
  async::Task<Nullable<std::string>> GetServerToken() override;
  void DropCachedToken() override { drops.fetch_add(1); }
  std::shared_ptr<IServerIdentity> Identity() const override { return self.lock(); }
  void SetToken(std::string t) {
    std::lock_guard lock(mutex);
    token = std::move(t);
  }

  std::weak_ptr<TestIdentity> self;
  std::atomic<int> calls{0};
  std::atomic<int> drops{0};
  std::atomic<bool> failing{false};

 private:
  std::mutex mutex;
  std::string token = "good-token";
};

class TestConnectConfig final : public IConnectConfig {
 public:
  std::string GameName() const override { return "com.cairn.survival"; }
  Nullable<Version> GameVersion() const override { return Version{0, 56, 3}; }
  int32_t DefinitionsVersion() const override { return 7; }
  std::string DeviceUniqueIdentifier() const override { return "device-under-test"; }
  async::CancellationToken GlobalCancellationToken() const override { return {}; }
};

// Client events as a screen would hear them; what code below the client subscribed hears them
// too (the tests push from their own thread, which stands for the main thread here).
class RecordingBridge final : public IClientEventBridge {
 public:
  std::vector<GameIncompatibleReason> Incompatible() const {
    std::lock_guard lock(mutex_);
    return incompatible_;
  }

 private:
  void Subscribe(const Subscription& subscription) override { subscription.SubscribeOn(subscribers_); }
  void Deliver(const Delivery& delivery) override;
  mutable std::mutex mutex_;
  std::vector<GameIncompatibleReason> incompatible_;
  EventManager subscribers_;
};

struct NetKit {
  explicit NetKit(std::optional<rpc::IpEndPoint> through = std::nullopt, CairnClientSettings client = {},
                  std::chrono::milliseconds connectTimeout = std::chrono::milliseconds(3000),
                  ConfigLoadMode mode = ConfigLoadMode::Network);
  ~NetKit();

  bool Connect();

  LogRecorder logs;
  testsupport::CoreKit kit;  // over the executors' fake library
  GameServerDouble server;
  std::shared_ptr<async::WorkerPool> pool = std::make_shared<async::WorkerPool>(2);
  RealTimeDelays delays;
  RecordingBridge bridge;
  std::shared_ptr<TestIdentity> identity = std::make_shared<TestIdentity>();
  std::shared_ptr<CairnPayloadResolver> resolver;
  std::shared_ptr<NetworkManager> manager;
  std::atomic<int> clientsMade{0};
};

// Waits for task (bounded); false when it did not finish.
template <class T>
bool Finished(const async::Task<T>& task) {
  return WaitUntil([&] { return task.IsCompleted(); });
}

}  // namespace cairn::nettest
