#pragma once
// The transport-independent half of an RPC client: the current session (a shared
// not-connected session while there is none, so it is never absent), the executor bound to it,
// the dispatcher of incoming messages and the connect payload's resolver. A transport subclass
// connects, disconnects and releases, and calls the session steps from its callbacks:
// OpenSession when its peer connected, CloseSession when it went, DoErrorSession on a network
// error, Dispatch for every datagram it queued in the session. The client base never opens,
// closes or releases anything by itself.
//
// The session and the executor are read from any thread (the network manager, the command send
// job) while the transport's thread replaces them; readers see the old or the new one whole.

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string_view>
#include <utility>

#include "core/disposable.h"
#include "core/logging/logger.h"
#include "engine/async/cancellation.h"
#include "engine/async/task.h"
#include "net/rpc/client_operation_executor.h"
#include "net/rpc/dispatcher.h"
#include "net/rpc/end_point.h"
#include "net/rpc/payload_resolver.h"
#include "net/rpc/session_collection.h"

namespace cairn::rpc {

enum class ClientState : int32_t { Disconnected = 0, Connected = 1, Connecting = 2 };
CAIRN_ENUM(ClientState, "Parley.Client.ClientState", Disconnected, Connected, Connecting);

class IClient : public IDisposable {
 public:
  virtual ClientState Current() const = 0;
  // The executor of the open session; InvalidOperationError "Client not connected" without one.
  virtual std::shared_ptr<IClientOperationExecutor> Executor() const = 0;
  virtual std::shared_ptr<IPayloadResolver> ConnectionPayload() const = 0;
  virtual void SetConnectionPayload(std::shared_ptr<IPayloadResolver> resolver) = 0;
  // Connects with the resolver's plain payload.
  virtual async::Task<void> ConnectAsync(IpEndPoint remote, async::CancellationToken token) = 0;
  // Connects with the resolver's payload made from payload, resolved at once.
  template <class T>
  async::Task<void> ConnectAsync(IpEndPoint remote, const T& payload, async::CancellationToken token) {
    Bytes bytes;
    try {
      bytes = ConnectionPayload()->Resolve(payload);
    } catch (...) {
      return async::FromException(std::current_exception());
    }
    return ConnectWithPayloadAsync(remote, std::move(bytes), std::move(token));
  }
  virtual async::Task<void> ConnectWithPayloadAsync(IpEndPoint remote, Bytes payload, async::CancellationToken token) = 0;
  virtual async::Task<void> DisconnectAsync() = 0;
};

template <OperationMessage TRequest, OperationMessage TResponse, class TConnection>
class AbstractClient : public SessionEvents, public IClient {
 public:
  using SessionFactory = IFactory<TConnection, std::shared_ptr<Session>>;
  using ExecutorFactory = IFactory<std::shared_ptr<Session>, std::shared_ptr<IClientOperationExecutor>>;
  using Dispatcher = BaseDispatcher<TRequest, TResponse>;

  // The session of a client with no connection, shared by every client of this type (property
  // bag included). Sending or receiving on it fails at once.
  class NotConnectedSession final : public Session {
   public:
    static const std::shared_ptr<NotConnectedSession>& Default() {
      static const std::shared_ptr<NotConnectedSession> session(new NotConnectedSession());
      return session;
    }
    IpEndPoint NetworkAddress() const override { return {IpAddress::V4(255, 255, 255, 255), 0}; }
    const void* UntypedConnection() const override { return nullptr; }
    int64_t Id() const override { return 0; }
    const NetworkStatistics* Statistics() const override { return nullptr; }
    void SendClose(std::optional<std::span<const std::byte>>) override {}
    SessionState State() const override { return SessionState::Closed; }
    bool HasAvailableData() const override { return false; }
    async::Task<void> SendMessageAsync(std::span<const std::byte>, DeliveryMode) override {
      throw InvalidOperationError();
    }
    async::Task<ReceivedMessage> ReceiveMessageAsync() override { throw InvalidOperationError(); }

   private:
    NotConnectedSession() = default;
  };

  // The transport's poll period in milliseconds.
  int32_t PollTimeInMs() const noexcept { return pollTimeInMs_.load(std::memory_order_relaxed); }
  void SetPollTimeInMs(int32_t ms) noexcept { pollTimeInMs_.store(ms, std::memory_order_relaxed); }

  // From the current session's state, at every call.
  ClientState Current() const override {
    const std::shared_ptr<Session> session = CurrentSession();
    if (!session) return ClientState::Disconnected;
    switch (session->State()) {
      case SessionState::Opened: return ClientState::Connected;
      case SessionState::Opening: return ClientState::Connecting;
      default: return ClientState::Disconnected;
    }
  }

  std::shared_ptr<IClientOperationExecutor> Executor() const override {
    std::lock_guard lock(mutex_);
    if (!executor_) throw InvalidOperationError("Client not connected");
    return executor_;
  }

  std::shared_ptr<IPayloadResolver> ConnectionPayload() const override {
    std::lock_guard lock(mutex_);
    return payload_;
  }
  void SetConnectionPayload(std::shared_ptr<IPayloadResolver> resolver) override {
    std::lock_guard lock(mutex_);
    payload_ = std::move(resolver);
  }

  const std::shared_ptr<Dispatcher>& GetDispatcher() const noexcept { return dispatcher_; }

 protected:
  // Sets the dispatcher's execution side to Client.
  AbstractClient(std::shared_ptr<SessionFactory> sessionFactory, std::shared_ptr<ExecutorFactory> executorFactory,
                 std::shared_ptr<Dispatcher> dispatcher, ILoggerFactory& loggerFactory, std::string_view category)
      : sessionFactory_(std::move(sessionFactory)),
        executorFactory_(std::move(executorFactory)),
        dispatcher_(std::move(dispatcher)),
        logger_(loggerFactory.CreateLogger(category)) {
    dispatcher_->SetExecutionSide(Side::Client);
  }

  std::shared_ptr<Session> CurrentSession() const {
    std::lock_guard lock(mutex_);
    return session_;
  }

  // The peer connected: makes its session and executor, subscribes the executor to the
  // dispatcher's responses and tells SessionOpened. An executor that is no receiver of
  // TResponse fails with InvalidCastError, after session and executor were taken on.
  void OpenSession(TConnection connection) {
    std::shared_ptr<Session> session = sessionFactory_->Create(std::move(connection));
    std::shared_ptr<IClientOperationExecutor> executor = executorFactory_->Create(session);
    {
      std::lock_guard lock(mutex_);
      session_ = session;
      executor_ = executor;
    }
    auto receiver = std::dynamic_pointer_cast<IResponseReceiver<TResponse>>(executor);
    if (!receiver) throw InvalidCastError("The session's executor receives no responses of this client's type");
    dispatcher_->Subscribe(std::move(receiver));
    RaiseOpened(session);
  }

  // The peer went (or a disconnect completed): SessionClosed sees the session with its
  // properties, then the session closes (its bag is emptied) and the client holds the
  // not-connected session again, unless a new session was opened meanwhile; an observer's
  // failure reaches the caller after that.
  void CloseSession() {
    std::shared_ptr<Session> taken;
    {
      std::lock_guard lock(mutex_);
      taken = session_;
      executor_.reset();
    }
    if (!taken) return;
    std::exception_ptr observerFailure;
    try {
      RaiseClosed(taken);
    } catch (...) {
      observerFailure = std::current_exception();
    }
    std::exception_ptr closingFailure;
    try {
      taken->OnClosingSession();
    } catch (...) {
      closingFailure = std::current_exception();
    }
    {
      std::lock_guard lock(mutex_);
      // A session the transport opened meanwhile, from its other thread, stays the client's.
      if (session_ == taken) session_ = NotConnectedSession::Default();
    }
    if (observerFailure) std::rethrow_exception(observerFailure);
    if (closingFailure) std::rethrow_exception(closingFailure);
  }

  void DoErrorSession(const IpEndPoint& endPoint, int32_t socketError) {
    RaiseError(CurrentSession(), endPoint, socketError);
  }

  // Starts a dispatch pass over the current session; nobody need wait for it.
  async::Task<void> Dispatch() { return dispatcher_->DispatchAsync(CurrentSession()); }

  ILogger& Logger() const noexcept { return *logger_; }

 private:
  const std::shared_ptr<SessionFactory> sessionFactory_;
  const std::shared_ptr<ExecutorFactory> executorFactory_;
  const std::shared_ptr<Dispatcher> dispatcher_;
  const std::shared_ptr<ILogger> logger_;
  std::atomic<int32_t> pollTimeInMs_{10};

  mutable std::mutex mutex_;
  std::shared_ptr<Session> session_ = NotConnectedSession::Default();
  std::shared_ptr<IClientOperationExecutor> executor_;
  std::shared_ptr<IPayloadResolver> payload_ = std::make_shared<NullPayloadResolver>();
};

}  // namespace cairn::rpc
