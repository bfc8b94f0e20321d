/*
 * Runs a listener on loopback and answers contract operations through the real dispatcher. A
 * connecting peer first has its token recorded and judged, then gets a session; each message it
 * sends is queued on that session and starts a dispatch pass, which reaches the handlers
 * registered in the service container. Handlers and tests share one ServerWorld under its own
 * mutex, while the server's mutex guards the session list and the queued work. The polling thread
 * starts last in the constructor and is joined before anything it uses is torn down.
 */
#include "tests/net/transport/loopback_server.h"

#include <gtest/gtest.h>

namespace cairn::transport::test {
namespace {

using namespace contract;

// Environment set-up runs inside RUN_ALL_TESTS, before the first test. The check keeps the
// registration from being repeated when something else in the same binary has already made it.
class RegisterContract final : public ::testing::Environment {
 public:
  void SetUp() override {
    if (!rpc::StatusCode::IsEnumRegistered<ConnectionErrors>()) EnumContract::Register();
  }
};
// A namespace-scope initializer, so the environment is added before main runs the tests. gtest
// owns the object and deletes it; the pointer is kept only to give the call a place to run.
[[maybe_unused]] ::testing::Environment* const kRegistered = ::testing::AddGlobalTestEnvironment(new RegisterContract);


// The operations this server handles (its table holds no other).
using Ops = rpc::OperationList<SyncTime, GetUserData, LogicCommand, GetLastCommand>;

class SyncTimeHandler final : public rpc::IHandler<SyncTime, int64_t, Request> {
 public:
  using CairnInject = di::Inject<std::shared_ptr<ServerWorld>>;
  explicit SyncTimeHandler(std::shared_ptr<ServerWorld> world) : world_(std::move(world)) {}
  async::Task<rpc::OperationResult<int64_t>> Handle(const SyncTime&, const rpc::RequestContext<Request>& context,
                                                    async::CancellationToken) override {
    {
      // The token is noted for the tests to read. The lock ends with the block, before the reply
      // is made.
      std::lock_guard lock(world_->Mutex);
      world_->RequestTokens.push_back(context.Message.AuthorizationToken);
    }
    return async::FromResult(rpc::Return<int64_t>(1700000000000));
  }

 private:
  std::shared_ptr<ServerWorld> world_;
};

class LogicCommandHandler final : public rpc::IHandler<LogicCommand, LogicCommandResult, Request> {
 public:
  async::Task<rpc::OperationResult<LogicCommandResult>> Handle(const LogicCommand& op,
                                                               const rpc::RequestContext<Request>&,
                                                               async::CancellationToken) override {
    // The count is folded into the hash so that a test can tell the batch arrived whole: three
    // entries give 1003.
    const auto count = static_cast<int32_t>(op.Data.size());
    return async::FromResult(rpc::Return(LogicCommandResult{CommandResultCode::Success, 1000 + count}));
  }
};

class GetLastCommandHandler final : public rpc::IHandler<GetLastCommand, CommandInfo, Request> {
 public:
  async::Task<rpc::OperationResult<CommandInfo>> Handle(const GetLastCommand&, const rpc::RequestContext<Request>&,
                                                        async::CancellationToken) override {
    return async::FromResult(rpc::Return(CommandInfo{-1, 1700000000000}));
  }
};

// Held until the test answers it or the session goes.
class GetUserDataHandler final : public rpc::IHandler<GetUserData, formats::StateList, Request> {
 public:
  using CairnInject = di::Inject<std::shared_ptr<ServerWorld>>;
  explicit GetUserDataHandler(std::shared_ptr<ServerWorld> world) : world_(std::move(world)) {}
  async::Task<rpc::OperationResult<formats::StateList>> Handle(const GetUserData&, const rpc::RequestContext<Request>&,
                                                               async::CancellationToken) override {
    // The copy stored in the world has to share its state with this one: the coroutine awaits the
    // local source, while whoever releases the request completes the stored copy.
    async::TaskCompletionSource<formats::StateList> gate;
    {
      std::lock_guard lock(world_->Mutex);
      world_->HeldUserData.push_back(gate);
    }
    // Raised after the gate is stored, so a test that sees the count at 1 also finds the gate in
    // HeldUserData. The wait below comes after the lock is released, or every other user of the
    // world would block with it.
    world_->HeldCount.fetch_add(1);
    formats::StateList states = co_await gate.GetTask();
    co_return rpc::Return(std::move(states));
  }

 private:
  std::shared_ptr<ServerWorld> world_;
};

}  // namespace

namespace detail {
// Finishes when the watched task does, whether it succeeded, failed or was canceled, because it
// awaits the state and not the result. The promise is shared because WaitFor may time out and
// return while this coroutine is still waiting to set it.
async::Task<void> Watch(std::shared_ptr<async::detail::TaskStateBase> state, std::shared_ptr<std::promise<void>> done) {
  co_await async::detail::FinishedAwaiter(std::move(state));
  done->set_value();
}
}  // namespace detail

LoopbackServer::LoopbackServer(LogRecorder& logs) : logs_(logs) {
  di::ServiceCollection services;
  // The same object that World() hands to the tests, so what the handlers record is what the tests
  // read.
  services.AddSingletonInstance<ServerWorld>(world_);
  services.AddSingleton<rpc::IHandler<SyncTime, int64_t, Request>, SyncTimeHandler>();
  services.AddSingleton<rpc::IHandler<LogicCommand, LogicCommandResult, Request>, LogicCommandHandler>();
  services.AddSingleton<rpc::IHandler<GetLastCommand, CommandInfo, Request>, GetLastCommandHandler>();
  services.AddSingleton<rpc::IHandler<GetUserData, formats::StateList, Request>, GetUserDataHandler>();
  container_ = std::make_unique<di::ServiceContainer>(std::move(services));
  auto model = std::make_shared<const rpc::OperationRuntimeModel>(
      rpc::OperationRuntimeModel::CreateFromAttribute(Ops::Candidates()));
  using D = rpc::ExpressionDispatcher<Request, Response>;
  dispatcher_ = std::make_shared<D>(serializer_, std::make_shared<rpc::ServiceProviderFactoryHandler>(*container_, *container_),
                                    model, logs_.Factory(), std::make_shared<rpc::DescriptionRuntimeModel>(),
                                    D::StepsFor(Ops{}));
  dispatcher_->SetExecutionSide(rpc::Side::Server);
  manager_ = std::make_unique<EnetManager>(*this, logs_.Factory().CreateLogger("Tests.LoopbackServer"));
  manager_->Options().DisconnectTimeoutMs = 2000;
  // A throw here leaves the constructor before the thread exists. After it, the destructor would
  // not run and a joinable std::thread member would end the process.
  if (!manager_->StartListening({rpc::IpAddress::V4(127, 0, 0, 1), 0})) throw std::runtime_error("no listener");
  // Started last, since the loop uses the manager at once and the callbacks need the dispatcher.
  thread_ = std::thread([this] {
    while (!stop_.load()) {
      manager_->PollEvents();
      std::vector<std::function<void()>> work;
      {
        std::lock_guard lock(mutex_);
        // Swapped out and run without the lock, because queued work calls Sessions(), which takes
        // the same non-recursive mutex.
        work.swap(work_);
      }
      for (auto& w : work) w();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
}

LoopbackServer::~LoopbackServer() {
  // The loop must have ended before the manager is stopped below, since it polls that manager on
  // every turn.
  stop_.store(true);
  thread_.join();
  // Held requests end with the server.
  std::vector<async::TaskCompletionSource<formats::StateList>> held;
  {
    std::lock_guard lock(world_->Mutex);
    held.swap(world_->HeldUserData);
  }
  // Canceled outside the lock, as completing a gate may resume its handler on the spot, and while
  // the dispatcher and container the handler came from still exist.
  for (auto& gate : held) gate.TrySetCanceled();
  manager_->Stop();
}

std::vector<std::shared_ptr<NetLibSession>> LoopbackServer::Sessions() const {
  std::lock_guard lock(mutex_);
  return sessions_;
}

void LoopbackServer::RunOnLoop(std::function<void()> work) {
  std::lock_guard lock(mutex_);
  work_.push_back(std::move(work));
}

// Returning nullopt accepts the peer; returning bytes refuses it and hands it those bytes. A
// payload that cannot be read is refused before any token is noted, whereas an expired token is
// noted first and so shows up in ConnectTokens.
std::optional<Bytes> LoopbackServer::OnConnectionRequest(const EnetPeer&, std::span<const std::byte> payload) {
  PlayerConnectRequest request;
  try {
    request = serializer_->Deserialize<PlayerConnectRequest>(payload);
  } catch (const std::exception&) {
    return serializer_->Serialize(PlayerRejectConnect{{}, ConnectionErrors::BrokenClient, "unreadable payload"});
  }
  const std::string token = request.AuthorizationToken.value_or("");
  {
    std::lock_guard lock(world_->Mutex);
    world_->ConnectTokens.push_back(token);
  }
  if (token == "expired") return serializer_->Serialize(PlayerRejectConnect{{}, ConnectionErrors::TokenExpire, "expired"});
  return std::nullopt;
}

void LoopbackServer::OnPeerConnected(std::shared_ptr<EnetPeer> peer) {
  std::lock_guard lock(mutex_);
  sessions_.push_back(std::make_shared<NetLibSession>(std::move(peer)));
}

void LoopbackServer::OnPeerDisconnected(std::shared_ptr<EnetPeer> peer, DisconnectInfo) {
  std::lock_guard lock(mutex_);
  // Drops only the server's own reference; a session copied out by Sessions() lives on with its
  // holder.
  std::erase_if(sessions_, [&](const auto& s) { return s->Peer() == peer; });
}

void LoopbackServer::OnNetworkReceive(std::shared_ptr<EnetPeer> peer, rpc::ReceivedMessage message, DeliveryMethod) {
  std::shared_ptr<NetLibSession> session;
  {
    std::lock_guard lock(mutex_);
    for (const auto& s : sessions_)
      if (s->Peer() == peer) session = s;
  }
  // A message from a peer without a session is dropped.
  if (!session) return;
  // Queued before the pass that is to consume it. The pass is not awaited, so a held GetUserData
  // does not stop the polling loop.
  session->OnReceiveData(std::move(message));
  (void)dispatcher_->DispatchAsync(session);
}

}  // namespace cairn::transport::test
