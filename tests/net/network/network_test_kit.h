#pragma once
// The network mode's client pieces against the game-server double, over real sockets on
// 127.0.0.1: the manager with a client chain, a token of the test's choosing, real-time delays
// made short, and a core of the executors' fake library on both sides.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/events/client_event_bridge.h"
#include "core/events/event_handler.h"
#include "engine/async/worker_pool.h"
#include "net/contract/cairn_client.h"
#include "net/contract/cairn_payload_resolver.h"
#include "net/contract/network_manager.h"
#include "net/contract/real_time_delays.h"
#include "tests/core/executors/executor_fakes.h"
#include "tests/support/logging/log_recorder.h"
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
  async::Task<Nullable<std::string>> GetServerToken() override {
    calls.fetch_add(1);
    if (failing.load()) return async::FromException<Nullable<std::string>>(
        std::make_exception_ptr(std::runtime_error("the token flow failed")));
    std::lock_guard lock(mutex);
    return async::FromResult(Nullable<std::string>(token));
  }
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
  void Deliver(const Delivery& delivery) override {
    delivery.PushOn(subscribers_);
    EventManager handlers;
    struct Listener {
      RecordingBridge* self;
      void On(const GameIncompatibleWithServerEvent& e) {
        std::lock_guard lock(self->mutex_);
        self->incompatible_.push_back(e.Error);
      }
      const Lifetime& GetLifetime() const { return lifetime; }
      Lifetime lifetime;
    } listener{this, {}};
    handlers.SubscribeTo(BindEventHandler<&Listener::On>(&listener));
    delivery.PushOn(handlers);
  }
  mutable std::mutex mutex_;
  std::vector<GameIncompatibleReason> incompatible_;
  EventManager subscribers_;
};

struct NetKit {
  explicit NetKit(std::optional<rpc::IpEndPoint> through = std::nullopt, CairnClientSettings client = {},
                  std::chrono::milliseconds connectTimeout = std::chrono::milliseconds(3000),
                  ConfigLoadMode mode = ConfigLoadMode::Network) {
    identity->self = identity;
    resolver = std::make_shared<CairnPayloadResolver>(
        identity, std::make_shared<TestConnectConfig>(), std::make_shared<NetworkSerializer>(),
        [this](std::chrono::milliseconds d, async::CancellationToken t) { return delays.Delay(d, std::move(t)); });
    resolver->DropCachedToken();
    identity->drops.store(0);
    client.DisconnectTimeoutMs = 3000;
    NetworkManagerSettings settings;
    settings.LoadMode = mode;
    settings.GameServerIpEndPoint = through.value_or(server.EndPoint());
    settings.ReconnectWait = std::chrono::milliseconds(20);
    settings.ConnectTimeout = connectTimeout;
    settings.WaitTimeSpan = std::chrono::milliseconds(20);
    manager = NetworkManager::Create(
        &bridge, logs.SharedFactory(),
        [this, client] {
          clientsMade.fetch_add(1);
          return BuildCairnClient(logs.SharedFactory(), pool, client);
        },
        resolver, settings,
        [this](std::chrono::milliseconds d, async::CancellationToken t) { return delays.Delay(d, std::move(t)); },
        pool);
  }
  ~NetKit() {
    // The manager's last waits end with its release; the pool they run on must outlive them.
    const std::weak_ptr<NetworkManager> gone = manager;
    manager->Dispose();
    manager.reset();
    // Expired comes before the manager's destructor ends: the pool must also be ours alone, or
    // a pool thread would drop it last and join itself.
    EXPECT_TRUE(WaitUntil([&] { return gone.expired() && pool.use_count() == 1; }));
    resolver->DropCachedToken();
  }

  bool Connect() {
    (void)manager->ConnectToServer(false);
    return WaitUntil([&] { return manager->IsConnected(); });
  }

  LogRecorder logs;
  testsupport::CoreKit kit{exectest::ExecutorLibrary()};
  GameServerDouble server{logs, {.MakeCore = [this] { return kit.NewCore(); }, .ValidToken = "good-token", .Clock = {}}};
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
