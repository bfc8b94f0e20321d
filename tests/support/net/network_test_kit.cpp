/*
 * Wires a NetworkManager to the game server double, with an identity and an event bridge that
 * tests can script and inspect. The constructor starts the server, builds the resolver over the
 * identity, then creates the manager, which gets its clients from a counting factory. Connect
 * polls until the manager reports a connection, and the destructor winds the manager down before
 * the pool goes.
 */
#include "tests/net/network/network_test_kit.h"

#include <gtest/gtest.h>

#include <exception>
#include <stdexcept>

#include "core/events/event_handler.h"
#include "tests/core/executors/executor_fakes.h"

namespace cairn::nettest {

// Counts the call on either outcome; a scripted failure comes back inside the task, not as a throw
// from the call.
async::Task<Nullable<std::string>> TestIdentity::GetServerToken() {
  calls.fetch_add(1);
  if (failing.load()) return async::FromException<Nullable<std::string>>(
      std::make_exception_ptr(std::runtime_error("the token flow failed")));
  std::lock_guard lock(mutex);
  return async::FromResult(Nullable<std::string>(token));
}

// Pushes the delivery twice: to the subscribers, then to a local listener that records
// incompatibility errors, so an error is recorded only after subscribers had it.
void RecordingBridge::Deliver(const Delivery& delivery) {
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

NetKit::NetKit(std::optional<rpc::IpEndPoint> through, CairnClientSettings client,
               std::chrono::milliseconds connectTimeout, ConfigLoadMode mode)
    : kit(exectest::ExecutorLibrary()),
      server(logs, {.MakeCore = [this] { return kit.NewCore(); }, .ValidToken = "good-token", .Clock = {}}) {
  identity->self = identity;
  resolver = std::make_shared<CairnPayloadResolver>(
      identity, std::make_shared<TestConnectConfig>(), std::make_shared<NetworkSerializer>(),
      [this](std::chrono::milliseconds d, async::CancellationToken t) { return delays.Delay(d, std::move(t)); });
  resolver->DropCachedToken();
  // Zeroed after the drop above, so tests count from zero.
  identity->drops.store(0);
  // Replaces the caller's value, and must come before the factory below copies client.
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

NetKit::~NetKit() {
  // The manager's last waits end with its release; the pool they run on must outlive them.
  const std::weak_ptr<NetworkManager> gone = manager;
  manager->Dispose();
  // The weak gone then shows when the last other holder lets go.
  manager.reset();
  // Expired comes before the manager's destructor ends: the pool must also be ours alone, or
  // a pool thread would drop it last and join itself.
  EXPECT_TRUE(WaitUntil([&] { return gone.expired() && pool.use_count() == 1; }));
  resolver->DropCachedToken();
}

// Ignores the call's own result; false means no connection within kNetWaitLimit.
bool NetKit::Connect() {
  (void)manager->ConnectToServer(false);
  return WaitUntil([&] { return manager->IsConnected(); });
}

}  // namespace cairn::nettest
