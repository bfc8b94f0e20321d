#pragma once
// The RPC client over the reliable-UDP transport. It owns one transport manager, runs the
// event loop that polls it, connects to a server with the connect payload, turns the
// transport's callbacks into the client base's session steps, disconnects and releases.
//
// It has no time-out, retry or reconnect of its own: a connect ends when the session opens,
// when the transport reports the peer gone (refused or unanswered), when the caller's token
// fires or when the client is released. A refused connect's record reaches SessionClosed
// observers as the not-connected session's "disconnectPayload", beside "disconnectReason".
//
// Threads: the event loop is one thread of the client's own that polls every PollTimeInMs
// (10 ms); every transport callback, and so every session step and the start of every dispatch
// pass, runs there, one at a time. A connect runs on the caller's thread up to its wait. One
// connect at a time (the network manager's loop guarantees it).

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "core/logging/message_template.h"
#include "engine/async/cancellation.h"
#include "engine/async/task.h"
#include "net/rpc/abstract_client.h"
#include "net/transport/enet_manager.h"
#include "net/transport/net_lib_session.h"

namespace cairn::transport {

template <rpc::OperationMessage TRequest, rpc::OperationMessage TResponse>
class Client : public rpc::AbstractClient<TRequest, TResponse, std::shared_ptr<EnetPeer>>, public INetEventListener {
  using Base = rpc::AbstractClient<TRequest, TResponse, std::shared_ptr<EnetPeer>>;

 public:
  using typename Base::Dispatcher;
  using typename Base::ExecutorFactory;
  using typename Base::SessionFactory;
  using rpc::IClient::ConnectAsync;

  Client(std::shared_ptr<SessionFactory> sessionFactory, std::shared_ptr<ExecutorFactory> executorFactory,
         std::shared_ptr<Dispatcher> dispatcher, ILoggerFactory& loggerFactory,
         std::string_view category = "Parley.LiteNet.Client.Client")
      : Base(std::move(sessionFactory), std::move(executorFactory), std::move(dispatcher), loggerFactory, category),
        loopLogger_(loggerFactory.CreateLogger(category)),
        manager_(std::make_shared<EnetManager>(*this, loopLogger_)),
        loop_(std::make_shared<LoopState>()) {}

  ~Client() override {
    GlobalCancel(true);
    {
      std::lock_guard lock(mutex_);
      manager_.reset();
    }
    JoinLoop();
  }

  // The transport manager; null once released. Its options are set before the first connect.
  std::shared_ptr<EnetManager> Manager() const {
    std::lock_guard lock(mutex_);
    return manager_;
  }

  async::Task<void> ConnectAsync(rpc::IpEndPoint remote, async::CancellationToken token) override {
    Bytes payload;
    try {
      payload = this->ConnectionPayload()->Resolve();
    } catch (...) {
      return async::FromException(std::current_exception());
    }
    return InternalConnect(std::move(remote), std::move(token), std::move(payload));
  }

  async::Task<void> ConnectWithPayloadAsync(rpc::IpEndPoint remote, Bytes payload,
                                            async::CancellationToken token) override {
    return InternalConnect(std::move(remote), std::move(token), std::move(payload));
  }

  async::Task<void> DisconnectAsync() override {
    const std::shared_ptr<rpc::Session> session = this->CurrentSession();
    if (!session || session->State() != rpc::SessionState::Opened) {
      LogWarning(this->Logger(), "Client already disconnect");
      return async::CompletedTask();
    }
    if (auto manager = Manager()) manager->Stop();
    try {
      this->CloseSession();
    } catch (...) {
      return async::FromException(std::current_exception());
    }
    return async::CompletedTask();
  }

  // Stops the transport, tells the loop to end, cancels every waiting operation and a pending
  // connect, and drops the manager; no SessionClosed follows. A second release does nothing.
  void Dispose() override {
    GlobalCancel(true);
    {
      std::lock_guard lock(mutex_);
      manager_.reset();
    }
    JoinLoop();
  }

  // Transport callbacks, from the event loop.
  void OnPeerConnected(std::shared_ptr<EnetPeer> peer) override {
    std::exception_ptr failure;
    try {
      this->OpenSession(std::move(peer));
    } catch (...) {
      failure = std::current_exception();
    }
    const std::shared_ptr<rpc::IClientOperationExecutor> executor = this->Executor();
    if (auto* global = dynamic_cast<rpc::IGlobalCancellation*>(executor.get())) global->SetGlobalToken(GlobalToken());
    std::optional<async::TaskCompletionSource<uint8_t>> connect;
    {
      std::lock_guard lock(mutex_);
      connect = connectSource_;
    }
    if (connect) connect->SetResult(uint8_t{0});
    if (failure) std::rethrow_exception(failure);
  }

  // The transport stops with its one peer: the next connect binds a fresh port, so a late
  // datagram of the old exchange (a repeated disconnect) cannot reach the new, still
  // connecting peer, which takes any datagram from the server's address before its accept. It
  // stops before the waiting operations hear of the loss: a reconnect they start at once then
  // starts a fresh transport rather than one about to stop.
  void OnPeerDisconnected(std::shared_ptr<EnetPeer>, DisconnectInfo info) override {
    if (auto manager = Manager()) manager->Stop();
    GlobalCancel(false);
    const std::shared_ptr<rpc::Session> session = this->CurrentSession();
    if (session) SessionExtensions::FillDisconnectInfo(*session, info);
    this->CloseSession();
  }

  void OnNetworkError(const rpc::IpEndPoint& endPoint, int32_t socketError) override {
    this->DoErrorSession(endPoint, socketError);
  }

  void OnNetworkReceive(std::shared_ptr<EnetPeer>, rpc::ReceivedMessage message, DeliveryMethod) override {
    const std::shared_ptr<rpc::Session> session = this->CurrentSession();
    auto* transportSession = dynamic_cast<NetLibSession*>(session.get());
    if (transportSession == nullptr) throw rpc::InvalidCastError("A datagram arrived while no session is open");
    transportSession->OnReceiveData(std::move(message));
    (void)this->Dispatch();
  }

 private:
  struct LoopState {
    std::mutex Mutex;
    std::condition_variable Wake;
    bool Run = false;
    std::thread Thread;
  };

  async::CancellationToken GlobalToken() const {
    std::lock_guard lock(mutex_);
    return globalSource_ ? globalSource_->Token() : async::CancellationToken();
  }

  void InitEventLoop() {
    if (auto manager = Manager()) manager->Start();
    std::lock_guard lock(loop_->Mutex);
    loop_->Run = true;
    if (loop_->Thread.joinable()) return;
    loop_->Thread = std::thread([this, loop = loop_] { RunLoop(*loop); });
  }

  void RunLoop(LoopState& loop) {
    while (true) {
      try {
        if (auto manager = Manager()) manager->PollEvents();
      } catch (const std::exception& e) {
        LogTemplate(*loopLogger_, LogLevel::Warning, "Client event loop error {E}", {e.what()}, &e);
      } catch (...) {
        LogTemplate(*loopLogger_, LogLevel::Warning, "Client event loop error {E}", {"unknown failure"});
      }
      std::unique_lock lock(loop.Mutex);
      loop.Wake.wait_for(lock, std::chrono::milliseconds(this->PollTimeInMs()), [&] { return !loop.Run; });
      if (!loop.Run) return;
    }
  }

  void JoinLoop() {
    std::thread thread;
    {
      std::lock_guard lock(loop_->Mutex);
      if (!loop_->Thread.joinable()) return;
      thread = std::move(loop_->Thread);
    }
    if (thread.get_id() == std::this_thread::get_id()) thread.detach();  // released from its own callback
    else thread.join();
  }

  void GlobalCancel(bool stopEventLoop) {
    if (stopEventLoop) {
      if (auto manager = Manager()) manager->Stop();
      std::lock_guard lock(loop_->Mutex);
      loop_->Run = false;
      loop_->Wake.notify_all();
    }
    std::shared_ptr<async::CancellationTokenSource> source;
    {
      std::lock_guard lock(mutex_);
      source = std::move(globalSource_);
      globalSource_.reset();
    }
    if (source) source->Cancel();
  }

  async::Task<void> InternalConnect(rpc::IpEndPoint remote, async::CancellationToken token, Bytes payload) {
    const std::shared_ptr<rpc::Session> session = this->CurrentSession();
    if (session && session->State() != rpc::SessionState::Closed) {
      LogWarning(this->Logger(), "Client already connected");
      co_return;
    }
    {
      std::lock_guard lock(mutex_);
      if (!globalSource_) globalSource_ = std::make_shared<async::CancellationTokenSource>();
    }
    InitEventLoop();
    async::CancellationTokenSource linked = async::CancellationTokenSource::CreateLinked({GlobalToken(), token});
    async::TaskCompletionSource<uint8_t> connect;
    {
      std::lock_guard lock(mutex_);
      connectSource_ = connect;
    }
    async::CancellationRegistration registration = linked.Token().Register([connect] { connect.TrySetCanceled(); });
    // Held across the wait: a cancel by the client's own destruction may resume this after the
    // client is gone, so nothing past the wait may reach the client itself.
    const std::shared_ptr<EnetManager> manager = Manager();
    if (!manager) throw async::OperationCanceledError();
    manager->Connect(remote, payload);
    try {
      co_await connect.GetTask();
    } catch (const async::OperationCanceledError&) {
      manager->Stop();
      throw;
    }
  }

  const std::shared_ptr<ILogger> loopLogger_;
  mutable std::mutex mutex_;
  std::shared_ptr<EnetManager> manager_;
  std::shared_ptr<async::CancellationTokenSource> globalSource_;
  std::optional<async::TaskCompletionSource<uint8_t>> connectSource_;
  const std::shared_ptr<LoopState> loop_;
};

}  // namespace cairn::transport
