#pragma once
// The single owner of the game-server connection in the network load mode. It holds the current
// client, runs the connect loop (the server token, then a connect raced against a time-out, and
// a rebuilt client after a failed one), reacts when the server closes or refuses the session
// (reconnect, drop the cached token, or tell the client that this game cannot play with this
// server) and runs the contract's operations: Execute gives up at once without a connection,
// ExecuteSafe waits for one.
//
// Threads: entered from the main thread (start-up, the game), from the worker pool (the command
// send job) and from the client's event loop (a session close). The one guard against a second
// connect attempt is a compare-exchange on the in-process mark; the client handle is swapped
// under a lock, the flags are atomics. Work that starts without being awaited keeps the manager
// alive (it is made shared, by Create), and every wait of it ends with the manager's token.
//
// Choices of ours where the protocol leaves room:
//   - a refusal record that cannot be decoded is logged and treated as a close without payload,
//     so the manager reconnects instead of failing inside the close observer;
//   - a failed token request or connect starts a follow-up attempt only while the manager's
//     token is live, so a released manager stops retrying;
//   - ExecuteSafe takes only a reply whose status is Success: an error reply is logged and the
//     operation tried again, up to a stated number of error replies, then it fails; a default
//     value never stands in for the server's answer.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/disposable.h"
#include "core/events/client_event_bridge.h"
#include "core/events/client_events.h"
#include "core/events/event.h"
#include "core/events/lifetime.h"
#include "core/logging/logger.h"
#include "engine/async/cancellation.h"
#include "engine/async/executor.h"
#include "engine/async/task.h"
#include "net/contract/cairn_client.h"
#include "net/contract/cairn_payload_resolver.h"
#include "net/contract/network_contract.h"
#include "net/contract/network_serializer.h"

namespace cairn::contract {

enum class NetworkManagerStatus : int32_t { None = 0, Authentication = 1, ConnectingToServer = 2, Connected = 3 };
CAIRN_ENUM(NetworkManagerStatus, "NetworkManagerStatus", None, Authentication, ConnectingToServer, Connected);

enum class GameIncompatibleReason : int32_t {
  WrongGameVersion = 0,
  WrongDefsVersion = 1,
  UserBlocked = 2,
  ServerWorks = 3,
  KickByServer = 4,
  VersionDownGrade = 5,
  MigrationError = 6,
  BrokenClient = 7,
  Unknown = 8,
};
CAIRN_ENUM(GameIncompatibleReason, "GameIncompatibleReason", WrongGameVersion, WrongDefsVersion, UserBlocked,
           ServerWorks, KickByServer, VersionDownGrade, MigrationError, BrokenClient, Unknown);

// The server refused this game for good; the client shows why and tears the game down.
struct GameIncompatibleWithServerEvent {
  GameIncompatibleReason Error = GameIncompatibleReason::Unknown;
  // Absent when the server's refusal set it off; set by the start-up's game-version check.
  Nullable<std::string> LastAvailableGameVersion;
  CAIRN_EVENT(GameIncompatibleWithServerEvent, "Networking");
};

// A connect that neither opened nor failed within the connect time-out.
class ConnectTimeoutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The server answered an operation with a status other than Success more often than allowed.
class ServerReplyError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The client configuration's load mode: only the network mode has a game server.
enum class ConfigLoadMode : int32_t { Local = 0, Network = 1, ProviderNetwork = 2 };
CAIRN_ENUM(ConfigLoadMode, "LoadMode", Local, Network, ProviderNetwork);

struct NetworkManagerSettings {
  // Outside the network mode the manager is inert: it makes no client, subscribes to nothing,
  // connects never (ConnectToServer and ExecuteSafe fail with std::logic_error, Execute answers
  // nothing) and only its release may be called.
  ConfigLoadMode LoadMode = ConfigLoadMode::Network;
  rpc::IpEndPoint GameServerIpEndPoint;
  // Where the end point is learnt only after the manager is made (the client's version check
  // stores it): read at every connect attempt, and an attempt without one fails. When absent,
  // GameServerIpEndPoint holds.
  std::function<std::optional<rpc::IpEndPoint>()> GameServerIpEndPointSource;
  // The process-wide cancellation; the manager's own token is linked to it.
  async::CancellationToken GlobalCancellationToken;
  // The pause before a reconnect attempt asks for the token.
  std::chrono::milliseconds ReconnectWait{500};
  // How long a connect may take before the attempt fails and the client is rebuilt.
  std::chrono::milliseconds ConnectTimeout{5000};
  // ExecuteSafe's pause while disconnected.
  std::chrono::milliseconds WaitTimeSpan{1000};
};

class NetworkManager final : public IDisposable, public std::enable_shared_from_this<NetworkManager> {
 public:
  // Makes a client: the first one and every rebuild.
  using ClientFactory = std::function<std::shared_ptr<CairnClient>()>;
  using DelayFunction = CairnPayloadResolver::DelayFunction;

  // events gets GameIncompatibleWithServerEvent (none: nobody hears it) and must outlive the
  // manager; in the network mode the manager subscribes there to GameCoreDestroyEvent, which
  // releases it. jobs runs the manager's continuations that must not stay on the client's thread.
  static std::shared_ptr<NetworkManager> Create(IClientEventBridge* events, std::shared_ptr<ILoggerFactory> loggers,
                                                ClientFactory clientFactory,
                                                std::shared_ptr<CairnPayloadResolver> payloadResolver,
                                                NetworkManagerSettings settings, DelayFunction delay,
                                                std::shared_ptr<async::Executor> jobs);
  ~NetworkManager() override;

  // When disconnected, one connect attempt, completing when it ends (its failure reaches the
  // caller); otherwise completes at once.
  async::Task<void> ConnectToServer(bool reconnect);

  rpc::ClientState ConnectionState() const;
  bool IsConnected() const { return ConnectionState() == rpc::ClientState::Connected; }
  NetworkManagerStatus ManagerStatus() const noexcept { return status_.load(); }
  // Set once the server refused this game for good: no attempt starts any more.
  bool Destroyed() const noexcept { return destroyed_.load(); }
  bool ConnectInProcess() const noexcept { return connectInProcess_.load(); }
  // The reason of the last close the server sent with a refusal record, if any.
  std::optional<ConnectionErrors> LastRefusal() const noexcept {
    const int32_t code = lastRefusal_.load();
    return code < 0 ? std::nullopt : std::optional<ConnectionErrors>(static_cast<ConnectionErrors>(code));
  }
  // Cancelled on release; every operation and wait of the manager watches it.
  async::CancellationToken Token() const { return cancel_.Token(); }
  const NetworkManagerSettings& Settings() const noexcept { return settings_; }
  // The game server the next attempt connects to; nothing while its source knows none.
  std::optional<rpc::IpEndPoint> GameServerEndPoint() const;
  ILogger& Logger() const noexcept { return *logger_; }
  const DelayFunction& Delay() const noexcept { return delay_; }

  // The pending reply, or nothing when there is no connection (a disconnected manager starts an
  // attempt). Never raises.
  template <rpc::Operation TOp, class TResult = typename TOp::Result>
  std::optional<async::Task<rpc::OperationResult<TResult>>> Execute(TOp operation);

  // Waits for a connection and runs a default TOp until a reply with status Success arrives;
  // an error reply is logged and tried again, and after maxErrorReplies of them the task fails
  // with ServerReplyError. The manager's release cancels it.
  template <rpc::Operation TOp, class TResult = typename TOp::Result>
  async::Task<TResult> ExecuteSafe(int maxErrorReplies = 5);

  // Cancels every pending operation and wait and releases the client; a second call does
  // nothing.
  void Dispose() override;

  // Inert outside the network load mode.
  bool IsInert() const noexcept { return settings_.LoadMode != ConfigLoadMode::Network; }
  const Lifetime& GetLifetime() const noexcept { return lifetime_; }

 private:
  NetworkManager(IClientEventBridge* events, std::shared_ptr<ILoggerFactory> loggers, ClientFactory clientFactory,
                 std::shared_ptr<CairnPayloadResolver> payloadResolver, NetworkManagerSettings settings,
                 DelayFunction delay, std::shared_ptr<async::Executor> jobs);

  async::Task<void> Connect(bool reconnect);
  // Starts Connect(true) without waiting, unless the manager was released.
  void StartReconnect();
  void ProceedSessionCloseEvent(const rpc::SessionPtr& session);
  // The game core went: logged, then the manager is released.
  void ReleaseUnmanagedResources(const GameCoreDestroyEvent&);
  void Push(GameIncompatibleReason reason);

  std::shared_ptr<CairnClient> CurrentClient() const;
  void Subscribe(const std::shared_ptr<CairnClient>& client);
  // Swaps in a new client and releases the old one.
  void RebuildClient();

  IClientEventBridge* const events_;
  const std::shared_ptr<ILoggerFactory> loggers_;
  const std::shared_ptr<ILogger> logger_;
  const ClientFactory clientFactory_;
  const std::shared_ptr<CairnPayloadResolver> payloadResolver_;
  const NetworkManagerSettings settings_;
  const DelayFunction delay_;
  const std::shared_ptr<async::Executor> jobs_;
  async::CancellationTokenSource cancel_;
  const NetworkSerializer serializer_;

  mutable std::mutex clientMutex_;
  std::shared_ptr<CairnClient> client_;
  rpc::ObserverId closedObserver_{};

  std::atomic<bool> destroyed_{false};
  std::atomic<NetworkManagerStatus> status_{NetworkManagerStatus::None};
  std::atomic<bool> firstConnectionPassed_{false};
  std::atomic<bool> connectInProcess_{false};
  std::atomic<bool> released_{false};
  std::atomic<int32_t> lastRefusal_{-1};
  Lifetime lifetime_;  // last: the bridge's handler sees the manager gone before its parts
};

template <rpc::Operation TOp, class TResult>
std::optional<async::Task<rpc::OperationResult<TResult>>> NetworkManager::Execute(TOp operation) {
  if (IsInert()) return std::nullopt;
  try {
    switch (ConnectionState()) {
      case rpc::ClientState::Disconnected:
        StartReconnect();
        return std::nullopt;
      case rpc::ClientState::Connecting:
        return std::nullopt;
      case rpc::ClientState::Connected:
        break;
    }
    const std::shared_ptr<CairnClient> client = CurrentClient();
    if (!client) return std::nullopt;
    return client->Executor()->Execute<TOp, TResult>(std::move(operation), cancel_.Token());
  } catch (const std::exception& e) {
    LogError(*logger_, e.what());
    if (ConnectionState() == rpc::ClientState::Disconnected) StartReconnect();
    return std::nullopt;
  }
}

template <rpc::Operation TOp, class TResult>
async::Task<TResult> NetworkManager::ExecuteSafe(int maxErrorReplies) {
  const std::shared_ptr<NetworkManager> self = shared_from_this();
  if (IsInert()) throw std::logic_error("the network manager has no game server outside the network load mode");
  const async::CancellationToken token = cancel_.Token();
  int errorReplies = 0;
  while (true) {
    token.ThrowIfCancellationRequested();
    if (!IsConnected()) {
      co_await delay_(settings_.WaitTimeSpan, token);
      co_await Connect(true);
      continue;
    }
    std::optional<async::Task<rpc::OperationResult<TResult>>> pending = Execute<TOp, TResult>(TOp{});
    if (!pending) {
      // Refused between the check and the send: give the connection a moment.
      co_await delay_(settings_.WaitTimeSpan, token);
      continue;
    }
    rpc::OperationResult<TResult> reply;
    try {
      reply = co_await *pending;
    } catch (const async::OperationCanceledError&) {
      token.ThrowIfCancellationRequested();
      LogError(*logger_, "The operation was canceled before its reply came");
      continue;
    } catch (const std::exception& e) {
      LogError(*logger_, e.what());
      continue;
    }
    if (reply.Status == rpc::BuiltInOperationState::Success) co_return std::move(reply.Result);
    ++errorReplies;
    LogError(*logger_, std::string("The server answered ") + std::string(TOp::CairnTypeName) + " with " +
                           reply.Status.ToString() + " (" + std::to_string(errorReplies) + " of " +
                           std::to_string(maxErrorReplies) + " error replies)");
    if (errorReplies >= maxErrorReplies) {
      throw ServerReplyError("the server answered " + std::string(TOp::CairnTypeName) + " with " +
                             reply.Status.ToString() + " " + std::to_string(errorReplies) + " times");
    }
    co_await delay_(settings_.WaitTimeSpan, token);
  }
}

}  // namespace cairn::contract
