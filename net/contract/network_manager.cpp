/*
 * Keeps a client connected to the game server. Connect gets a resolver, hands it to the client,
 * races the connect against a delay and then ends, retries or rebuilds the client. Session closes
 * arrive through the observer that Subscribe registers and lead to a reconnect or an event on the
 * bridge. Three atomics gate new attempts: destroyed_ after a refusal, released_ after Dispose,
 * connectInProcess_ while one runs. client_ and closedObserver_ belong together and are touched
 * only under clientMutex_.
 */
#include "net/contract/network_manager.h"

#include <exception>
#include <utility>

#include "engine/async/combinators.h"
#include "net/transport/net_lib_session.h"
#include "platform/errors/error_text.h"

namespace cairn::contract {

namespace {

// A value without a name is logged as its number, so an unlisted 42 gives "42".
template <class E>
std::string NameOf(E value) {
  const auto name = EnumName(value);
  return name ? std::string(*name) : std::to_string(static_cast<int64_t>(value));
}

}  // namespace

std::shared_ptr<NetworkManager> NetworkManager::Create(IClientEventBridge* events, std::shared_ptr<ILoggerFactory> loggers,
                                                       ClientFactory clientFactory,
                                                       std::shared_ptr<CairnPayloadResolver> payloadResolver,
                                                       NetworkManagerSettings settings, DelayFunction delay,
                                                       std::shared_ptr<async::Executor> jobs) {
  if (!loggers || !clientFactory || !payloadResolver || !delay || !jobs) {
    throw std::invalid_argument("NetworkManager needs loggers, a client factory, a payload resolver, a delay and jobs");
  }
  // The constructor is private, so make_shared cannot reach it. Subscribing waits until the shared
  // pointer exists, because weak_from_this would be empty inside the constructor.
  std::shared_ptr<NetworkManager> manager(new NetworkManager(events, std::move(loggers), std::move(clientFactory),
                                                             std::move(payloadResolver), std::move(settings),
                                                             std::move(delay), std::move(jobs)));
  // Outside the network mode: no client and no subscription.
  if (manager->IsInert()) return manager;
  if (events) {
    events->SubscribeTo(
        EventHandler<GameCoreDestroyEvent>::Bind<&NetworkManager::ReleaseUnmanagedResources>(manager.get()));
  }
  manager->Subscribe(manager->clientFactory_());
  return manager;
}

// Members are initialised in the header's order, not this list's: logger_ needs loggers_ and
// cancel_ needs settings_, and both read the member because the parameter has been moved from by
// then.
NetworkManager::NetworkManager(IClientEventBridge* events, std::shared_ptr<ILoggerFactory> loggers,
                               ClientFactory clientFactory, std::shared_ptr<CairnPayloadResolver> payloadResolver,
                               NetworkManagerSettings settings, DelayFunction delay,
                               std::shared_ptr<async::Executor> jobs)
    : events_(events),
      loggers_(std::move(loggers)),
      logger_(loggers_->CreateLogger("NetworkManager")),
      clientFactory_(std::move(clientFactory)),
      payloadResolver_(std::move(payloadResolver)),
      settings_(std::move(settings)),
      delay_(std::move(delay)),
      jobs_(std::move(jobs)),
      cancel_(async::CancellationTokenSource::CreateLinked({settings_.GlobalCancellationToken})) {}

NetworkManager::~NetworkManager() { Dispose(); }

// A source that is set wins even when it knows nothing: its empty answer is passed on, with no
// fallback to the fixed end point, and Connect then fails.
std::optional<rpc::IpEndPoint> NetworkManager::GameServerEndPoint() const {
  if (settings_.GameServerIpEndPointSource) return settings_.GameServerIpEndPointSource();
  return settings_.GameServerIpEndPoint;
}

std::shared_ptr<CairnClient> NetworkManager::CurrentClient() const {
  std::lock_guard lock(clientMutex_);
  return client_;
}

void NetworkManager::Subscribe(const std::shared_ptr<CairnClient>& client) {
  if (!client) throw std::invalid_argument("the client factory made no client");
  // A close arriving after the manager went finds nothing to do.
  const std::weak_ptr<NetworkManager> weak = weak_from_this();
  const rpc::ObserverId id = client->AddSessionClosed([weak](const rpc::SessionPtr& session) {
    if (auto self = weak.lock()) self->ProceedSessionCloseEvent(session);
  });
  // Stored as a pair under one lock, so that Dispose and RebuildClient remove the observer by the
  // id that belongs to the client they took.
  std::lock_guard lock(clientMutex_);
  client_ = client;
  closedObserver_ = id;
}

void NetworkManager::RebuildClient() {
  std::shared_ptr<CairnClient> old;
  rpc::ObserverId id = 0;
  {
    // Only the handle is moved under the lock; the release below runs outside it, so CurrentClient
    // does not wait for that. Until Subscribe stores the new client, CurrentClient returns null
    // and ConnectionState reads as Disconnected.
    std::lock_guard lock(clientMutex_);
    old = std::move(client_);
    id = closedObserver_;
  }
  if (old) {
    // The observer goes first, so that closing the old session does not come back as a session
    // close and start a reconnect.
    old->RemoveSessionClosed(id);
    old->Dispose();
  }
  std::shared_ptr<CairnClient> fresh = clientFactory_();
  Subscribe(fresh);
  // Dispose sets released_ before it takes the lock. Either it finds the fresh client there, or
  // its lock came before Subscribe's and this check sees the mark; no order leaves the new client
  // running.
  if (released_.load()) {
    // Released while the new client was made: it goes too.
    std::lock_guard lock(clientMutex_);
    if (client_) client_->Dispose();
  }
}

rpc::ClientState NetworkManager::ConnectionState() const {
  const std::shared_ptr<CairnClient> client = CurrentClient();
  return client ? client->Current() : rpc::ClientState::Disconnected;
}

async::Task<void> NetworkManager::ConnectToServer(bool reconnect) {
  const std::shared_ptr<NetworkManager> self = shared_from_this();
  if (IsInert()) throw std::logic_error("the network manager has no game server outside the network load mode");
  // Completion does not prove a connection: Connect also returns at once while another attempt
  // runs, and a failed token request ends without an exception.
  if (ConnectionState() == rpc::ClientState::Disconnected) co_await Connect(reconnect);
}

void NetworkManager::StartReconnect() {
  if (IsInert() || released_.load() || cancel_.IsCancellationRequested()) return;
  (void)Connect(true);
}

async::Task<void> NetworkManager::Connect(bool reconnect) {
  const std::shared_ptr<NetworkManager> self = shared_from_this();
  if (destroyed_.load() || released_.load()) co_return;
  bool expected = false;
  if (!connectInProcess_.compare_exchange_strong(expected, true)) co_return;

  // The follow-up is only noted inside the try and started at the end, because a Connect(true)
  // started while the mark is still set would return without doing anything.
  enum class Next { None, Reconnect, Rebuild };
  Next next = Next::None;
  std::exception_ptr failure;
  const async::CancellationToken token = cancel_.Token();
  try {
    status_.store(NetworkManagerStatus::Authentication);
    if (reconnect) co_await delay_(settings_.ReconnectWait, token);
    // A refusal for good may have come while this attempt waited.
    if (destroyed_.load()) throw async::OperationCanceledError();
    LogInformation(*logger_, "Token request");
    std::shared_ptr<rpc::IPayloadResolver> resolver;
    std::string tokenFailure;
    try {
      resolver = co_await payloadResolver_->GetResolver(!firstConnectionPassed_.load());
    } catch (const std::exception& e) {
      tokenFailure = e.what();
    }
    if (!resolver) {
      LogError(*logger_, "token request failed : " + (tokenFailure.empty() ? std::string("no resolver") : tokenFailure));
      next = Next::Reconnect;
    } else {
      const std::shared_ptr<CairnClient> client = CurrentClient();
      if (!client) throw async::OperationCanceledError();
      client->SetConnectionPayload(std::move(resolver));
      LogInformation(*logger_, "Connect to server");
      status_.store(NetworkManagerStatus::ConnectingToServer);
      const std::optional<rpc::IpEndPoint> server = GameServerEndPoint();
      if (!server) throw std::logic_error("the game server's end point is not known yet");
      const std::string endPoint = server->ToString();
      LogInformation(*logger_, "Connecting to server " + endPoint + " " + NameOf(client->Current()));
      if (client->Current() == rpc::ClientState::Disconnected) {
        LogInformation(*logger_, "ConnectionState is Disconnected. Connecting to server " + endPoint + " " +
                                     NameOf(client->Current()));
        std::string connectFailure;
        async::Task<void> connect = client->ConnectAsync(*server, {});
        // A source of its own lets the delay be stopped without cancelling the manager's token,
        // while a release still ends the delay through the link.
        async::CancellationTokenSource timer = async::CancellationTokenSource::CreateLinked({token});
        const async::Task<void> timeout = delay_(settings_.ConnectTimeout, timer.Token());
        co_await async::WhenAny(connect, timeout);
        timer.Cancel();
        // A release ends the delay too, so the token is checked before a pending connect counts as
        // timed out; otherwise a released manager would go on to build a new client. With the
        // default, 5000 ms without an answer lead to Rebuild, and so does a connect that fails
        // after 200 ms, with its own error text.
        if (!connect.IsCompleted()) {
          token.ThrowIfCancellationRequested();
          connectFailure = "the connect did not finish in " + std::to_string(settings_.ConnectTimeout.count()) + " ms";
        } else if (!connect.IsCompletedSuccessfully()) {
          token.ThrowIfCancellationRequested();
          connectFailure = ErrorText(connect.Exception());
        }
        if (!connectFailure.empty()) {
          LogError(*logger_, "connect failed : " + connectFailure + " , Recreating CairnClient");
          next = Next::Rebuild;
        }
      }
      if (next == Next::None) {
        firstConnectionPassed_.store(true);
        status_.store(NetworkManagerStatus::Connected);
        LogInformation(*logger_, "Connected");
      }
    }
  } catch (...) {
    // Kept rather than rethrown here: the mark must be cleared first, or every later attempt would
    // return at once. Anything caught here also drops the follow-up, so the failure goes to the
    // caller and is not retried.
    failure = std::current_exception();
    next = Next::None;
  }
  // The mark stays set during the rebuild, so no other attempt meets the moment without a client.
  // If the factory fails, its exception replaces the retry.
  if (next == Next::Rebuild) {
    // Off the client's own thread: the old client's release joins it.
    co_await async::SwitchTo(*jobs_);
    try {
      RebuildClient();
    } catch (...) {
      failure = std::current_exception();
      next = Next::None;
    }
  }
  // Cleared once, before any follow-up, so the follow-up holds the mark for its whole run.
  connectInProcess_.store(false);
  // The follow-up begins with ReconnectWait, which spaces out repeated failures: with the
  // defaults, a connect timed out after 5000 ms is followed by a token request at least 500 ms
  // later.
  if (next != Next::None) StartReconnect();
  if (failure) std::rethrow_exception(failure);
}

void NetworkManager::Push(GameIncompatibleReason reason) {
  if (events_) events_->PushEvent(GameIncompatibleWithServerEvent{reason, std::nullopt});
}

void NetworkManager::ProceedSessionCloseEvent(const rpc::SessionPtr& session) {
  if (destroyed_.load() || !session) return;
  status_.store(NetworkManagerStatus::None);
  LogInformation(*logger_, "Session closed");
  std::optional<Bytes> payload;
  try {
    payload = transport::SessionExtensions::GetPayload(*session);
  } catch (const std::exception& e) {
    LogError(*logger_, std::string("The session's close payload cannot be taken: ") + e.what());
  }
  const std::optional<transport::DisconnectReason> reason = transport::SessionExtensions::GetReason(*session);
  const auto closedWithoutPayload = [&] {
    LogWarning(*logger_, "Session closed by " + (reason ? NameOf(*reason) : std::string()));
    StartReconnect();
  };
  if (!payload || payload->empty()) {
    closedWithoutPayload();
    return;
  }
  PlayerRejectConnect reject;
  try {
    reject = serializer_.Deserialize<PlayerRejectConnect>(std::span<const std::byte>(payload->data(), payload->size()));
  } catch (const std::exception& e) {
    // The server's words are lost, not the connection: go on as after a plain close.
    LogError(*logger_, std::string("The session's refusal record cannot be read: ") + e.what());
    closedWithoutPayload();
    return;
  }
  LogWarning(*logger_, "Session closed by code " + reject.Status.ToString() + " with payload " +
                           reject.Message.value_or(std::string()));

  // The enum type is compared before the number, since the same number in another enum is a
  // different status. Such a close only pushes an event: destroyed_ and lastRefusal_ stay as they
  // are and no reconnect starts here.
  if (reject.Status.GetEnumType() != &rpc::StatusEnumTypeOf<ConnectionErrors>()) {
    Push(reason == transport::DisconnectReason::RemoteConnectionClose ? GameIncompatibleReason::KickByServer
                                                                       : GameIncompatibleReason::Unknown);
    return;
  }
  destroyed_.store(true);
  const uint16_t value = reject.Status.Value();
  // Kept in an int32_t: a code is 0 to 65535, so the initial -1 can stand for no refusal.
  lastRefusal_.store(value);
  switch (value) {
    case static_cast<uint16_t>(ConnectionErrors::TokenExpire):
    case static_cast<uint16_t>(ConnectionErrors::InvalidToken):
      payloadResolver_->DropCachedToken();
      // The mark must be cleared before StartReconnect, because Connect returns at once while it
      // is set. The cached token is dropped before that, so the new attempt does not start from
      // the refused one; the default case below keeps it.
      destroyed_.store(false);
      StartReconnect();
      return;
    case static_cast<uint16_t>(ConnectionErrors::IncompatibleClientVersion):
      Push(GameIncompatibleReason::WrongGameVersion);
      return;
    case static_cast<uint16_t>(ConnectionErrors::IncompatibleConfigVersion):
      Push(GameIncompatibleReason::WrongDefsVersion);
      return;
    case static_cast<uint16_t>(ConnectionErrors::BrokenClient):
      Push(GameIncompatibleReason::BrokenClient);
      return;
    case static_cast<uint16_t>(ConnectionErrors::OtherClientConnected):
      Push(GameIncompatibleReason::KickByServer);
      return;
    case static_cast<uint16_t>(ConnectionErrors::DowngradeVersion):
      Push(GameIncompatibleReason::VersionDownGrade);
      return;
    case static_cast<uint16_t>(ConnectionErrors::UserBlocked):
      Push(GameIncompatibleReason::UserBlocked);
      return;
    case static_cast<uint16_t>(ConnectionErrors::UpdateVersionFailed):
      Push(GameIncompatibleReason::MigrationError);
      return;
    default:
      // InvalidScope, MaxCountPlayerInServer, InvalidApplicationId and values beyond the list.
      destroyed_.store(false);
      StartReconnect();
      return;
  }
}

void NetworkManager::ReleaseUnmanagedResources(const GameCoreDestroyEvent&) {
  LogInformation(*logger_, "GameCoreDestroyEvent catch by Networking.NetworkManager");
  Dispose();
}

void NetworkManager::Dispose() {
  // The exchange lets one caller through, be it the destructor, the destroy event or an owner. The
  // mark is set before the cancel, so code woken by the cancellation cannot start a reconnect.
  if (released_.exchange(true)) return;
  cancel_.Cancel();
  std::shared_ptr<CairnClient> client;
  rpc::ObserverId id = 0;
  {
    std::lock_guard lock(clientMutex_);
    client = client_;
    id = closedObserver_;
  }
  if (client) {
    client->RemoveSessionClosed(id);
    client->Dispose();
  }
}

}  // namespace cairn::contract
