#pragma once
// A game server on 127.0.0.1 for the transport's tests: an ENet listener on a port the system
// chooses, a dispatch pass for every message of an accepted peer, and handlers of the
// contract's operations. A connect whose token is "expired" is refused with a TokenExpire
// record; a GetUserData request is held until the test releases it (or the peer goes).
// Its own thread polls the listener; the test thread only asks and waits, each wait bounded.

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/di/service_collection.h"
#include "engine/async/async.h"
#include "net/contract/cairn_client.h"
#include "net/contract/network_contract.h"
#include "net/contract/network_serializer.h"
#include "net/rpc/expression_dispatcher.h"
#include "net/transport/enet_manager.h"
#include "net/transport/net_lib_session.h"
#include "tests/support/logging/log_recorder.h"
#include "tests/support/net/game_server_double.h"

namespace cairn::transport::test {

using cairn::test::LogRecorder;

inline constexpr auto kWaitLimit = std::chrono::seconds(20);

// Blocks until task has finished, for at most kWaitLimit; false when it has not.
template <class T>
bool WaitFor(const async::Task<T>& task);
// Polls condition until it holds, bounded.
using cairn::test::WaitUntil;

// What the server saw.
struct ServerWorld {
  std::mutex Mutex;
  std::vector<std::optional<std::string>> RequestTokens;
  std::vector<std::string> ConnectTokens;
  std::vector<async::TaskCompletionSource<formats::StateList>> HeldUserData;
  std::atomic<int> HeldCount{0};
};

class LoopbackServer final : public INetEventListener {
 public:
  explicit LoopbackServer(LogRecorder& logs);
  ~LoopbackServer() override;

  rpc::IpEndPoint EndPoint() const { return {rpc::IpAddress::V4(127, 0, 0, 1), manager_->LocalPort()}; }
  std::shared_ptr<ServerWorld> World() const { return world_; }
  // The accepted sessions still open.
  std::vector<std::shared_ptr<NetLibSession>> Sessions() const;
  // Runs on the server's own thread, between polls.
  void RunOnLoop(std::function<void()> work);

  void OnPeerConnected(std::shared_ptr<EnetPeer> peer) override;
  void OnPeerDisconnected(std::shared_ptr<EnetPeer> peer, DisconnectInfo info) override;
  void OnNetworkError(const rpc::IpEndPoint&, int32_t) override {}
  void OnNetworkReceive(std::shared_ptr<EnetPeer> peer, rpc::ReceivedMessage message, DeliveryMethod) override;
  std::optional<Bytes> OnConnectionRequest(const EnetPeer& peer, std::span<const std::byte> payload) override;

 private:
  LogRecorder& logs_;
  std::shared_ptr<ServerWorld> world_ = std::make_shared<ServerWorld>();
  std::shared_ptr<const contract::NetworkSerializer> serializer_ = std::make_shared<contract::NetworkSerializer>();
  std::unique_ptr<di::ServiceContainer> container_;
  std::shared_ptr<rpc::ExpressionDispatcher<contract::Request, contract::Response>> dispatcher_;
  std::unique_ptr<EnetManager> manager_;
  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<NetLibSession>> sessions_;
  std::vector<std::function<void()>> work_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

namespace detail {
async::Task<void> Watch(std::shared_ptr<async::detail::TaskStateBase> state, std::shared_ptr<std::promise<void>> done);
}

template <class T>
bool WaitFor(const async::Task<T>& task) {
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> finished = done->get_future();
  const async::Task<void> watcher = detail::Watch(task.State(), done);
  return finished.wait_for(kWaitLimit) == std::future_status::ready;
}

}  // namespace cairn::transport::test
