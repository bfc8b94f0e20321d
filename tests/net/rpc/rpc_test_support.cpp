#include "tests/net/rpc/rpc_test_support.h"

#include <stdexcept>

namespace cairn::rpc::test {
namespace {

// Handlers.
class AddHandler final : public IHandler<Add, int32_t, TestRequest> {
 public:
  async::Task<OperationResult<int32_t>> Handle(const Add& op, const RequestContext<TestRequest>&,
                                               async::CancellationToken) override {
    if (op.A < 0) throw std::runtime_error("cannot add " + std::to_string(op.A));
    return async::FromResult(Return(op.A + op.B));
  }
};

class PingHandler final : public IHandler<Ping, Empty, TestRequest> {
 public:
  using CairnInject = di::Inject<std::shared_ptr<HandlerWorld>>;
  explicit PingHandler(std::shared_ptr<HandlerWorld> world) : world_(std::move(world)) {}
  async::Task<OperationResult<Empty>> Handle(const Ping&, const RequestContext<TestRequest>& context,
                                             async::CancellationToken) override {
    world_->Note("ping from " + std::to_string(context.Session->Id()));
    return async::FromResult(ReturnEmpty());
  }

 private:
  std::shared_ptr<HandlerWorld> world_;
};

class NotifyHandler final : public IHandler<Notify, Empty, TestRequest> {
 public:
  using CairnInject = di::Inject<std::shared_ptr<HandlerWorld>>;
  explicit NotifyHandler(std::shared_ptr<HandlerWorld> world) : world_(std::move(world)) {}
  async::Task<OperationResult<Empty>> Handle(const Notify& op, const RequestContext<TestRequest>&,
                                             async::CancellationToken) override {
    world_->Note("notify " + op.Text);
    if (op.Text == "fail") throw std::runtime_error("notify failed");
    return async::FromResult(ReturnEmpty());
  }

 private:
  std::shared_ptr<HandlerWorld> world_;
};

class SlowHandler final : public IHandler<Slow, int32_t, TestRequest> {
 public:
  using CairnInject = di::Inject<std::shared_ptr<HandlerWorld>>;
  explicit SlowHandler(std::shared_ptr<HandlerWorld> world) : world_(std::move(world)) {}
  async::Task<OperationResult<int32_t>> Handle(const Slow& op, const RequestContext<TestRequest>&,
                                               async::CancellationToken token) override {
    async::TaskCompletionSource<int32_t> gate;
    {
      std::lock_guard lock(world_->Mutex);
      world_->SlowGates.emplace_back(op.Tag, gate);
    }
    async::CancellationRegistration stop = token.Register([gate] { gate.TrySetCanceled(); });
    std::exception_ptr failure;
    int32_t value = 0;
    try {
      value = co_await gate.GetTask();
    } catch (...) {
      failure = std::current_exception();
    }
    if (failure) {
      {
        std::lock_guard lock(world_->Mutex);
        world_->SlowCancelled.push_back(op.Tag);
      }
      std::rethrow_exception(failure);
    }
    co_return Return(value);
  }

 private:
  std::shared_ptr<HandlerWorld> world_;
};

// Made for each request and taken back after it.
class EchoHandler final : public IHandler<Echo, std::string, TestRequest>, public IDisposable {
 public:
  using CairnInject = di::Inject<std::shared_ptr<HandlerWorld>>;
  explicit EchoHandler(std::shared_ptr<HandlerWorld> world) : world_(std::move(world)) {
    std::lock_guard lock(world_->Mutex);
    ++world_->RequestHandlersMade;
  }
  async::Task<OperationResult<std::string>> Handle(const Echo& op, const RequestContext<TestRequest>&,
                                                   async::CancellationToken) override {
    if (op.Text == "fail") throw std::runtime_error("echo failed");
    return async::FromResult(Return(op.Text));
  }
  void Dispose() override {
    std::lock_guard lock(world_->Mutex);
    ++world_->RequestHandlersDisposed;
  }

 private:
  std::shared_ptr<HandlerWorld> world_;
};

// One per session: counts that session's requests.
class CountMineHandler final : public IHandler<CountMine, int32_t, TestRequest> {
 public:
  using CairnInject = di::Inject<std::shared_ptr<HandlerWorld>>;
  explicit CountMineHandler(std::shared_ptr<HandlerWorld> world) {
    std::lock_guard lock(world->Mutex);
    ++world->ScopedHandlersMade;
  }
  async::Task<OperationResult<int32_t>> Handle(const CountMine&, const RequestContext<TestRequest>&,
                                               async::CancellationToken) override {
    return async::FromResult(Return(++count_));
  }

 private:
  int32_t count_ = 0;
};

class SameSession final : public IFactory<std::shared_ptr<InMemorySession>, std::shared_ptr<Session>> {
 public:
  std::shared_ptr<Session> Create(std::shared_ptr<InMemorySession> end) override { return end; }
};

// Responses to what the server sent, to whichever of its executors waits for them.
class ResponseRouter final : public IResponseReceiver<TestResponse> {
 public:
  explicit ResponseRouter(std::function<bool(const TestResponse&)> route) : route_(std::move(route)) {}
  bool Receive(const TestResponse& message) override { return route_(message); }

 private:
  std::function<bool(const TestResponse&)> route_;
};

}  // namespace

bool HandlerWorld::Release(int32_t tag, int32_t value) {
  std::optional<async::TaskCompletionSource<int32_t>> gate;
  {
    std::lock_guard lock(Mutex);
    for (auto it = SlowGates.begin(); it != SlowGates.end(); ++it) {
      if (it->first == tag) {
        gate = it->second;
        SlowGates.erase(it);
        break;
      }
    }
  }
  return gate && gate->TrySetResult(value);
}

void AddTestHandlers(di::ServiceCollection& services, std::shared_ptr<HandlerWorld> world) {
  services.AddSingletonInstance<HandlerWorld>(std::move(world));
  services.AddSingleton<IHandler<Add, int32_t, TestRequest>, AddHandler>();
  services.AddSingleton<IHandler<Ping, Empty, TestRequest>, PingHandler>();
  services.AddSingleton<IHandler<Notify, Empty, TestRequest>, NotifyHandler>();
  services.AddSingleton<IHandler<Slow, int32_t, TestRequest>, SlowHandler>();
  services.AddTransient<IHandler<Echo, std::string, TestRequest>, EchoHandler>();
  services.AddScoped<IHandler<CountMine, int32_t, TestRequest>, CountMineHandler>();
}

Peer::Peer(async::Executor& jobs, LogRecorder& logs, Side side, std::shared_ptr<HandlerWorld> world)
    : Jobs(jobs),
      Logs(logs),
      World(std::move(world)),
      Model(std::make_shared<const OperationRuntimeModel>(
          OperationRuntimeModel::CreateFromAttribute(TestOperations::Candidates()))),
      Serializer(std::make_shared<MessagePackSerializer>(msgpack::Options::Network())),
      Descriptions(std::make_shared<DescriptionRuntimeModel>()) {
  Descriptions->Register<Echo>({Scope::Request});
  Descriptions->Register<CountMine>({Scope::Session});
  di::ServiceCollection services;
  AddTestHandlers(services, World);
  Container = std::make_unique<di::ServiceContainer>(std::move(services));
  Handlers = std::make_shared<ServiceProviderFactoryHandler>(*Container, *Container);
  Dispatcher = std::make_shared<TestExpressionDispatcher>(Serializer, Handlers, Model, logs.Factory(), Descriptions,
                                                          TestExpressionDispatcher::StepsFor(TestOperations{}));
  Dispatcher->SetExecutionSide(side);
}

TestServer::TestServer(async::Executor& jobs, LogRecorder& logs, std::shared_ptr<HandlerWorld> world)
    : Peer(jobs, logs, Side::Server, std::move(world)) {
  Dispatcher->Subscribe(std::make_shared<ResponseRouter>([this](const TestResponse& response) {
    for (auto& [session, executor] : executors_)
      if (executor->Receive(response)) return true;
    return false;
  }));
}

TestServer::~TestServer() = default;

void TestServer::Accept(const std::shared_ptr<InMemorySession>& session) {
  Connected.Add(session);
  std::weak_ptr<InMemorySession> weak = session;
  session->SetReceiveHandler([this, weak] {
    if (auto s = weak.lock()) (void)Dispatcher->DispatchAsync(s);
  });
  session->SetCloseHandler([this, weak](std::optional<Bytes>) {
    if (auto s = weak.lock()) Connected.Remove(s);
  });
  Connected.OpenSession(session);
}

TestServer::Executor& TestServer::ExecutorFor(const std::shared_ptr<Session>& session) {
  for (auto& [s, executor] : executors_)
    if (s == session) return *executor;
  executors_.emplace_back(session, std::make_shared<Executor>(*this, session));
  return *executors_.back().second;
}

TestServer::Executor::Executor(TestServer& server, std::shared_ptr<Session> session)
    : BaseOperationExecutor(server.Model, server.Serializer, server.Logs.Factory(), server.Jobs,
                            "Tests.TestServer.Executor"),
      session_(std::move(session)) {}

async::Task<void> TestServer::Executor::SendRequest(const std::vector<std::shared_ptr<Session>>& receivers,
                                                    const Bytes& request, DeliveryMode mode) {
  for (const auto& receiver : receivers) co_await receiver->SendMessageAsync(request, mode);
}

LoopbackClient::LoopbackClient(Peer& peer, TestServer* server)
    : AbstractClient(std::make_shared<SameSession>(),
                     std::make_shared<DefaultClientOperationExecutorFactory<TestRequest, TestResponse>>(
                         peer.Model, peer.Serializer, peer.Logs.SharedFactory(), peer.Jobs),
                     peer.Dispatcher, peer.Logs.Factory(), "Tests.LoopbackClient"),
      peer_(peer),
      server_(server) {}

async::Task<void> LoopbackClient::ConnectAsync(IpEndPoint remote, async::CancellationToken token) {
  return ConnectWithPayloadAsync(remote, ConnectionPayload()->Resolve(), std::move(token));
}

async::Task<void> LoopbackClient::ConnectWithPayloadAsync(IpEndPoint remote, Bytes payload, async::CancellationToken) {
  std::lock_guard lock(transport_);
  LastRemote = remote;
  LastPayload = std::move(payload);
  if (CurrentSession()->State() != SessionState::Closed) return async::CompletedTask();
  auto [own, other] = InMemorySession::CreatePair(peer_.Jobs);
  ownEnd_ = own;
  serverEnd_ = other;
  if (server_ != nullptr) server_->Accept(other);
  std::weak_ptr<InMemorySession> weak = own;
  own->SetReceiveHandler([this] { (void)Dispatch(); });
  own->SetCloseHandler([this, weak](std::optional<Bytes> payload) {
    std::lock_guard lock(transport_);
    auto self = weak.lock();
    if (!self || CurrentSession() != self) return;
    if (payload) self->Set("disconnectPayload", PropertyValue::Of(std::move(*payload)));
    CloseSession();
  });
  OpenSession(own);
  return async::CompletedTask();
}

async::Task<void> LoopbackClient::DisconnectAsync() {
  std::lock_guard lock(transport_);
  std::shared_ptr<Session> session = CurrentSession();
  if (session->State() != SessionState::Opened) return async::CompletedTask();
  session->Close();
  CloseSession();
  return async::CompletedTask();
}

}  // namespace cairn::rpc::test
