/*
 * Plays the game server over a real transport on a loopback port, with a real SharedLogicCore
 * behind it. A background thread polls EnetManager, whose callbacks reach State; received messages
 * go through the dispatcher to TokenFilter and to one DoubleHandler per operation, which applies
 * any scripted fault and asks State for the answer. Tests steer and inspect it from their own
 * threads, so the scripts, logs, sessions and core are shared under State's Mutex. That mutex is
 * not recursive, and code that may resume a handler or call back into State runs after it is
 * released.
 */
#include "tests/support/net/game_server_double.h"

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

#include "core/di/service_collection.h"
#include "core/logic/commands_history_module.h"
#include "core/logic/modules_changes_tracker.h"
#include "engine/async/async.h"
#include "net/contract/network_serializer.h"
#include "net/rpc/expression_dispatcher.h"
#include "net/transport/enet_manager.h"
#include "net/transport/net_lib_session.h"

namespace cairn::test {

using namespace contract;

// Polls on the calling thread, about once a millisecond. The condition is tested before the
// deadline, so one that already holds succeeds at once. A condition that blocks can overrun the
// limit.
bool WaitUntil(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + kNetWaitLimit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

namespace {

using Ops = rpc::OperationList<SyncTime, GetUserData, LogicCommand, GetLastCommand, DeleteUser>;

int64_t UtcNowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

// Both the transport's listener and the holder of all server data. The constructor sets up the
// container, dispatcher and manager before the thread starts; what changes during a test is
// guarded by Mutex.
struct GameServerDouble::State final : transport::INetEventListener {
  explicit State(LogRecorder& logs, GameServerDoubleOptions options) : Logs(logs), Options(std::move(options)) {}

  LogRecorder& Logs;
  GameServerDoubleOptions Options;
  const std::shared_ptr<const NetworkSerializer> Serializer = std::make_shared<NetworkSerializer>();

  mutable std::mutex Mutex;
  // Guarded by Mutex.
  std::unique_ptr<SharedLogicCore> Core;
  std::string ValidToken;
  std::set<std::string> Expired;
  // A queue of faults per operation code, used up from the front, one for each request.
  std::map<uint32_t, std::vector<ReplyFault>> Faults;
  // Result codes for coming LogicCommand batches, one per batch, oldest first.
  std::vector<CommandResultCode> Forced;
  std::optional<ConnectionErrors> Refusal;
  bool Silent = false;
  // One gate per handler that is waiting to be let go; Release completes them and the destructor
  // cancels them.
  std::vector<async::TaskCompletionSource<void>> Held;
  std::vector<std::string> ConnectTokens;
  std::vector<PlayerConnectRequest> ConnectPayloads;
  std::vector<Nullable<std::string>> RequestTokens;
  std::vector<uint32_t> Codes;
  std::vector<size_t> Batches;
  std::vector<CommandData> Applied;
  std::vector<std::shared_ptr<transport::NetLibSession>> Sessions;
  std::vector<std::function<void()>> Work;

  // Members are destroyed in reverse order, so the manager goes first and the container last. The
  // dispatcher's handler factory is built on a reference to the container.
  std::unique_ptr<di::ServiceContainer> Container;
  std::shared_ptr<rpc::ExpressionDispatcher<Request, Response>> Dispatcher;
  std::unique_ptr<transport::EnetManager> Manager;
  std::atomic<bool> Stop{false};
  std::thread Thread;

  // What the token allows: nothing (accepted), or the refusal code.
  std::optional<ConnectionErrors> Check(const Nullable<std::string>& token) const {
    // Called with Mutex held, so it must not lock. A missing token counts as an empty one. The
    // expired set is checked first, so expiring the current valid token yields TokenExpire;
    // entries are not removed, and making such a token valid again does not revive it.
    const std::string t = token.value_or("");
    if (Expired.count(t) != 0) return ConnectionErrors::TokenExpire;
    if (t != ValidToken) return ConnectionErrors::InvalidToken;
    return std::nullopt;
  }

  // Logs the code before choosing a fault, so withheld and failed requests are counted too. While
  // Silent is set, queued faults are left in place and apply after Release.
  std::optional<ReplyFault> TakeFault(uint32_t code) {
    std::lock_guard lock(Mutex);
    Codes.push_back(code);
    if (Silent) return ReplyFault::Withhold;
    auto it = Faults.find(code);
    if (it == Faults.end() || it->second.empty()) return std::nullopt;
    const ReplyFault fault = it->second.front();
    it->second.erase(it->second.begin());
    return fault;
  }

  // Suspends the calling handler until its gate is completed. The lock ends before the co_await,
  // otherwise Release could not take the mutex to reach the gate.
  async::Task<void> WaitReleased() {
    async::TaskCompletionSource<void> gate;
    {
      std::lock_guard lock(Mutex);
      Held.push_back(gate);
    }
    co_await gate.GetTask();
  }

  rpc::OperationResult<int64_t> Answer(const SyncTime&) {
    return rpc::Return<int64_t>(Options.Clock ? Options.Clock() : UtcNowMs());
  }
  // The states are rebuilt from the core's serialized bytes, so the answer does not carry the
  // pointers the core itself works on.
  rpc::OperationResult<formats::StateList> Answer(const GetUserData&) {
    std::lock_guard lock(Mutex);
    const Bytes state = Core->SerializedState();
    ModuleStateList states = Core->GetRequiredService<SerializerBase>()->Deserialize<ModuleStateList>(
        std::span<const std::byte>(state.data(), state.size()));
    return rpc::Return(formats::StateList(states.begin(), states.end()));
  }
  // Runs a batch in order and stops at the first command that fails. If the third of five fails,
  // the first two stay applied and are listed in Applied, the third's code is returned, and
  // Batches still records 5.
  rpc::OperationResult<LogicCommandResult> Answer(const LogicCommand& batch) {
    std::lock_guard lock(Mutex);
    Batches.push_back(batch.Data.size());
    // A lambda, so the hash is taken at the moment of answering and covers the commands that ran
    // before it. It relies on the lock held by this method.
    const auto hash = [&] { return Core->GetRequiredService<IModulesChangesTracker>()->ModulesHash(); };
    // A forced code answers the batch without running any of its commands, so the hash is that of
    // the unchanged core.
    if (!Forced.empty()) {
      const CommandResultCode code = Forced.front();
      Forced.erase(Forced.begin());
      return rpc::Return(LogicCommandResult{code, hash()});
    }
    for (const CommandData& command : batch.Data) {
      const auto r = Core->ProcessCommand<CommandResult<TVoid>, TVoid>(command);
      if (r.ResultCode != CommandResultCode::Success) return rpc::Return(LogicCommandResult{r.ResultCode, hash()});
      Applied.push_back(command);
    }
    return rpc::Return(LogicCommandResult{CommandResultCode::Success, hash()});
  }
  rpc::OperationResult<CommandInfo> Answer(const GetLastCommand&) {
    std::lock_guard lock(Mutex);
    const CommandsHistoryData& history = Core->GetRequiredService<CommandsHistoryModule>()->Data();
    return rpc::Return(CommandInfo{history.LastCommandId, history.LastCommandTimeStamp.Value});
  }
  rpc::OperationResult<rpc::Empty> Answer(const DeleteUser&) {
    // Takes no lock here, because FreshCore locks Mutex itself.
    FreshCore();
    return rpc::ReturnEmpty();
  }
  void FreshCore() {
    // The caller's factory runs outside the lock, so it may take its time or query the double.
    // Only Applied is cleared with the old core; the logs of codes, batches and tokens go on.
    std::unique_ptr<SharedLogicCore> fresh = Options.MakeCore();
    std::lock_guard lock(Mutex);
    Core = std::move(fresh);
    Applied.clear();
  }

  void CloseAll(const Bytes& payload) {
    std::vector<std::shared_ptr<transport::NetLibSession>> sessions;
    {
      std::lock_guard lock(Mutex);
      // Works on a copy so the mutex is free while disconnecting. OnPeerDisconnected locks it and
      // edits Sessions, which would deadlock or upset the loop if it ran within this call.
      sessions = Sessions;
    }
    for (const auto& s : sessions) s->Peer()->Disconnect(std::span<const std::byte>(payload.data(), payload.size()));
  }

  // Listener callbacks, on the server's thread.
  std::optional<Bytes> OnConnectionRequest(const transport::EnetPeer&, std::span<const std::byte> payload) override {
    // Returning nothing accepts the peer; returned bytes are the serialized rejection. An
    // unreadable payload is rejected as BrokenClient and does not appear in the connect logs.
    PlayerConnectRequest request;
    try {
      request = Serializer->Deserialize<PlayerConnectRequest>(payload);
    } catch (const std::exception&) {
      return Serializer->Serialize(PlayerRejectConnect{{}, ConnectionErrors::BrokenClient, "unreadable payload"});
    }
    std::lock_guard lock(Mutex);
    // Logged before the decision, so refused attempts are visible to tests as well.
    ConnectTokens.push_back(request.AuthorizationToken.value_or(""));
    ConnectPayloads.push_back(request);
    // A scripted refusal takes precedence over the token, even a valid one.
    std::optional<ConnectionErrors> refusal = Refusal ? Refusal : Check(request.AuthorizationToken);
    if (!refusal) return std::nullopt;
    return Serializer->Serialize(PlayerRejectConnect{{}, *refusal, "refused by the test server"});
  }
  void OnPeerConnected(std::shared_ptr<transport::EnetPeer> peer) override {
    std::lock_guard lock(Mutex);
    Sessions.push_back(std::make_shared<transport::NetLibSession>(std::move(peer)));
  }
  void OnPeerDisconnected(std::shared_ptr<transport::EnetPeer> peer, transport::DisconnectInfo) override {
    std::lock_guard lock(Mutex);
    std::erase_if(Sessions, [&](const auto& s) { return s->Peer() == peer; });
  }
  void OnNetworkError(const rpc::IpEndPoint&, int32_t) override {}
  void OnNetworkReceive(std::shared_ptr<transport::EnetPeer> peer, rpc::ReceivedMessage message,
                        transport::DeliveryMethod) override {
    std::shared_ptr<transport::NetLibSession> session;
    {
      std::lock_guard lock(Mutex);
      for (const auto& s : Sessions)
        if (s->Peer() == peer) session = s;
    }
    // A message from a peer without a session, for instance one already removed on disconnect, is
    // dropped.
    if (!session) return;
    // The message is put into the session first, as the dispatcher is given only the session. Both
    // calls run without the lock, since handlers lock Mutex. The returned task is not awaited, so
    // a withheld answer does not stop the polling loop.
    session->OnReceiveData(std::move(message));
    (void)Dispatcher->DispatchAsync(session);
  }
};

namespace {

using State = GameServerDouble::State;

// Handlers reach the state through this, so the container the state owns holds no cycle.
struct StateRef {
  State* S = nullptr;
};

// Handles each operation the same way: take the next fault, act on it, and let overload resolution
// pick State's Answer for the operation type.
template <class TOp>
class DoubleHandler final : public rpc::IHandler<TOp, typename TOp::Result, Request> {
  using R = typename TOp::Result;

 public:
  using CairnInject = di::Inject<std::shared_ptr<StateRef>>;
  explicit DoubleHandler(std::shared_ptr<StateRef> ref) : s_(ref->S) {}

  async::Task<rpc::OperationResult<R>> Handle(const TOp& op, const rpc::RequestContext<Request>& context,
                                              async::CancellationToken) override {
    const std::optional<ReplyFault> fault = s_->TakeFault(TOp::Operation.Code);
    // After Release the handler carries on and answers normally, so a withheld command reaches the
    // core only then.
    if (fault == ReplyFault::Withhold) co_await s_->WaitReleased();
    // Thrown before Answer, so the operation leaves no trace in the core; only its code has been
    // logged.
    if (fault == ReplyFault::InternalError) throw std::runtime_error("scripted internal error");
    // Answer runs before the reply is spoiled: with a wrong id, a wrong code or a double reply the
    // operation has really taken effect.
    rpc::OperationResult<R> result = s_->Answer(op);
    if (fault == ReplyFault::WrongId || fault == ReplyFault::WrongCode || fault == ReplyFault::Twice) {
      Response r;
      r.Type = rpc::TypeMessage::Response;
      // A request with id 5 is answered with id 7782 under WrongId. Under Twice both id and code
      // stay right, so the client sees two matching replies.
      r.Id = context.Message.Id + (fault == ReplyFault::WrongId ? 7777 : 0);
      r.OperationCode = context.Message.OperationCode + (fault == ReplyFault::WrongCode ? 100 : 0);
      r.OperationData = s_->Serializer->Serialize(result.Result);
      r.Status = result.Status;
      const Bytes raw = s_->Serializer->Serialize(r);
      co_await context.Session->SendMessageAsync(raw, rpc::MinRequiredDeliveryMode::ReliableWithOrdered);
      // Twice goes straight on to the regular reply. The other two wait here, so the client gets
      // just the wrong message until Release lets the correct one follow.
      if (fault != ReplyFault::Twice) co_await s_->WaitReleased();
    }
    co_return result;
  }

 private:
  State* s_;
};

// The token check for requests, using the same rules as connecting. A token that expires after the
// connection was made is therefore refused on the next request.
class TokenFilter final : public rpc::IRequestFilter<Request, Response> {
 public:
  explicit TokenFilter(State& s) : s_(s) {}
  async::Task<Response> Handle(const rpc::RequestContext<Request>& context) override {
    Response answer;
    answer.OperationCode = context.Message.OperationCode;
    std::optional<ConnectionErrors> refusal;
    {
      std::lock_guard lock(s_.Mutex);
      // Stored as received, so a missing token remains distinguishable from an empty one; the
      // connect log turns both into an empty string.
      s_.RequestTokens.push_back(context.Message.AuthorizationToken);
      refusal = s_.Check(context.Message.AuthorizationToken);
    }
    answer.Status = refusal ? rpc::StatusCode(*refusal) : rpc::StatusCode(rpc::BuiltInOperationState::Success);
    return async::FromResult(std::move(answer));
  }

 private:
  State& s_;
};

}  // namespace

GameServerDouble::GameServerDouble(LogRecorder& logs, GameServerDoubleOptions options)
    : state_(std::make_shared<State>(logs, std::move(options))) {
  // The registration outlives one double, so a second double in the same process must not repeat
  // it.
  if (!rpc::StatusCode::IsEnumRegistered<ConnectionErrors>()) EnumContract::Register();
  State& s = *state_;
  if (!s.Options.MakeCore) throw std::invalid_argument("the game server double needs a core");
  // Set without the lock, which is fine because the server thread starts only at the end of this
  // constructor.
  s.Core = s.Options.MakeCore();
  s.ValidToken = s.Options.ValidToken;

  di::ServiceCollection services;
  services.AddSingletonInstance<StateRef>(std::make_shared<StateRef>(StateRef{&s}));
  // Each operation in Ops has its handler registered here. A new operation needs an entry in Ops,
  // an Answer overload in State and a line in this list.
  services.AddSingleton<rpc::IHandler<SyncTime, int64_t, Request>, DoubleHandler<SyncTime>>();
  services.AddSingleton<rpc::IHandler<GetUserData, formats::StateList, Request>, DoubleHandler<GetUserData>>();
  services.AddSingleton<rpc::IHandler<LogicCommand, LogicCommandResult, Request>, DoubleHandler<LogicCommand>>();
  services.AddSingleton<rpc::IHandler<GetLastCommand, CommandInfo, Request>, DoubleHandler<GetLastCommand>>();
  services.AddSingleton<rpc::IHandler<DeleteUser, rpc::Empty, Request>, DoubleHandler<DeleteUser>>();
  s.Container = std::make_unique<di::ServiceContainer>(std::move(services));
  auto model = std::make_shared<const rpc::OperationRuntimeModel>(
      rpc::OperationRuntimeModel::CreateFromAttribute(Ops::Candidates()));
  using D = rpc::ExpressionDispatcher<Request, Response>;
  s.Dispatcher = std::make_shared<D>(s.Serializer,
                                     std::make_shared<rpc::ServiceProviderFactoryHandler>(*s.Container, *s.Container),
                                     model, logs.Factory(), std::make_shared<rpc::DescriptionRuntimeModel>(),
                                     D::StepsFor(Ops{}));
  s.Dispatcher->SetExecutionSide(rpc::Side::Server);
  s.Dispatcher->SetGlobalRequestFilter(std::make_shared<TokenFilter>(s));
  s.Manager = std::make_unique<transport::EnetManager>(s, logs.Factory().CreateLogger("Tests.GameServerDouble"));
  s.Manager->Options().DisconnectTimeoutMs = 3000;
  // Port 0 asks the system for a free port; EndPoint reports the one that was chosen.
  if (!s.Manager->StartListening({rpc::IpAddress::V4(127, 0, 0, 1), 0})) {
    throw std::runtime_error("the game server double cannot listen on 127.0.0.1");
  }
  // Captures the State rather than the double. Callbacks from PollEvents run on this thread.
  s.Thread = std::thread([&s] {
    while (!s.Stop.load()) {
      s.Manager->PollEvents();
      std::vector<std::function<void()>> work;
      {
        std::lock_guard lock(s.Mutex);
        work.swap(s.Work);
      }
      for (auto& w : work) w();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
}

GameServerDouble::~GameServerDouble() {
  State& s = *state_;
  s.Stop.store(true);
  // Joined before anything else is taken down, so no listener callback runs while the gates are
  // cancelled and the manager stops.
  s.Thread.join();
  std::vector<async::TaskCompletionSource<void>> held;
  {
    std::lock_guard lock(s.Mutex);
    held.swap(s.Held);
  }
  // Cancelled outside the lock, because completing a gate may resume a handler on this thread.
  for (auto& gate : held) gate.TrySetCanceled();
  s.Manager->Stop();
}

rpc::IpEndPoint GameServerDouble::EndPoint() const {
  return {rpc::IpAddress::V4(127, 0, 0, 1), state_->Manager->LocalPort()};
}

// Tokens that were valid until now become InvalidToken, not TokenExpire, unless they are also
// passed to ExpireToken. Open sessions stay up, but their next request is checked against the new
// value.
void GameServerDouble::SetValidToken(std::string token) {
  std::lock_guard lock(state_->Mutex);
  state_->ValidToken = std::move(token);
}

void GameServerDouble::ExpireToken(std::string token) {
  std::lock_guard lock(state_->Mutex);
  state_->Expired.insert(std::move(token));
}

// Adds to the operation's queue without replacing it. Two Withhold followed by one Twice hold back
// the first two requests and double the third. A count of zero or less adds nothing.
void GameServerDouble::FaultNext(uint32_t operationCode, ReplyFault fault, int count) {
  std::lock_guard lock(state_->Mutex);
  for (int i = 0; i < count; ++i) state_->Faults[operationCode].push_back(fault);
}

// The count is in batches, not commands: a forced code is used up by one LogicCommand however many
// commands it carries.
void GameServerDouble::ForceLogicCode(CommandResultCode code, int count) {
  std::lock_guard lock(state_->Mutex);
  for (int i = 0; i < count; ++i) state_->Forced.push_back(code);
}

// Affects new connections only, and lasts until it is called with no code, which brings the token
// check back.
void GameServerDouble::RefuseConnects(std::optional<ConnectionErrors> code) {
  std::lock_guard lock(state_->Mutex);
  state_->Refusal = code;
}

void GameServerDouble::CloseSessions(ConnectionErrors code) {
  CloseSessionsWith(state_->Serializer->Serialize(PlayerRejectConnect{{}, code, "closed by the test server"}));
}

// Sends the bytes as they are, so a test can close sessions with a payload that is not a valid
// PlayerRejectConnect.
void GameServerDouble::CloseSessionsWith(Bytes payload) { state_->CloseAll(payload); }

// Has the same effect on the core as a DeleteUser request, but without a request in the logs, and
// sessions stay open.
void GameServerDouble::LoseGame() { state_->FreshCore(); }

// Withholds requests of all operations from now on. Connecting still works, since connection
// requests do not go through TakeFault.
void GameServerDouble::StopAnswering() {
  std::lock_guard lock(state_->Mutex);
  state_->Silent = true;
}

void GameServerDouble::Release() {
  std::vector<async::TaskCompletionSource<void>> held;
  {
    std::lock_guard lock(state_->Mutex);
    state_->Silent = false;
    held.swap(state_->Held);
  }
  // Done after the lock is released: a resumed handler goes on to Answer, which may lock Mutex on
  // this same thread.
  for (auto& gate : held) gate.TrySetResult();
}

std::vector<std::string> GameServerDouble::ConnectTokens() const {
  std::lock_guard lock(state_->Mutex);
  return state_->ConnectTokens;
}

std::vector<Nullable<std::string>> GameServerDouble::RequestTokens() const {
  std::lock_guard lock(state_->Mutex);
  return state_->RequestTokens;
}

std::vector<PlayerConnectRequest> GameServerDouble::ConnectPayloads() const {
  std::lock_guard lock(state_->Mutex);
  return state_->ConnectPayloads;
}

std::vector<uint32_t> GameServerDouble::RequestCodes() const {
  std::lock_guard lock(state_->Mutex);
  return state_->Codes;
}

// Includes requests that were withheld or made to fail, so a client's retries show up in the
// count.
int GameServerDouble::RequestsOf(uint32_t operationCode) const {
  std::lock_guard lock(state_->Mutex);
  return static_cast<int>(std::count(state_->Codes.begin(), state_->Codes.end(), operationCode));
}

std::vector<size_t> GameServerDouble::BatchSizes() const {
  std::lock_guard lock(state_->Mutex);
  return state_->Batches;
}

std::vector<CommandData> GameServerDouble::Applied() const {
  std::lock_guard lock(state_->Mutex);
  return state_->Applied;
}

// Takes no lock of its own because Answer does. ModulesHash below reads the core directly and has
// to lock.
CommandInfo GameServerDouble::LastCommand() const { return state_->Answer(GetLastCommand{}).Result; }

int32_t GameServerDouble::ModulesHash() const {
  std::lock_guard lock(state_->Mutex);
  return state_->Core->GetRequiredService<IModulesChangesTracker>()->ModulesHash();
}

size_t GameServerDouble::OpenSessions() const {
  std::lock_guard lock(state_->Mutex);
  return state_->Sessions.size();
}

// Besides withheld requests this counts handlers that sent a wrong id or code and are waiting to
// send the right reply.
int GameServerDouble::Withheld() const {
  std::lock_guard lock(state_->Mutex);
  return static_cast<int>(state_->Held.size());
}

}  // namespace cairn::test
