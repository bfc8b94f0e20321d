#pragma once
// A small world for the RPC framework's tests: test operations and messages, a client and a
// server built on the framework over an in-memory session pair, handlers in a container, and a
// main loop on a fake clock that delivers every message and runs every result job, so a test
// decides when anything happens and never waits.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/di/service_collection.h"
#include "core/logging/logger.h"
#include "tests/support/logging/log_recorder.h"
#include "engine/async/async.h"
#include "net/rpc/abstract_client.h"
#include "net/rpc/client_operation_executor.h"
#include "net/rpc/expression_dispatcher.h"
#include "net/rpc/in_memory_session.h"
#include "net/rpc/operation_executor.h"
#include "net/rpc/session_collection.h"

namespace cairn::rpc::test {

// The application's request: the five message fields and a token the framework never prints.
struct TestRequest {
  TypeMessage Type = TypeMessage::None;
  int32_t Id = 0;
  uint32_t OperationCode = 0;
  Nullable<Bytes> OperationData;
  StatusCode Status;
  std::string AuthorizationToken;

  CAIRN_RECORD(TestRequest, "Tests.Rpc.Request", Struct, (0, Type), (1, Id), (2, OperationCode), (3, OperationData),
               (4, Status), (5, AuthorizationToken));
};
using TestResponse = DefaultMessage;

// Operations. Code 6 is left empty on purpose.
struct Add {
  using Result = int32_t;
  int32_t A = 0;
  int32_t B = 0;
  static constexpr OperationAttribute Operation{.Code = 1, .Handle = Side::Server};
  CAIRN_RECORD(Add, "Tests.Rpc.Add", Struct, (0, A), (1, B));
};
struct Ping {
  using Result = Empty;
  static constexpr OperationAttribute Operation{.Code = 2};
  CAIRN_RECORD(Ping, "Tests.Rpc.Ping", Struct);
};
struct Notify {
  using Result = Empty;
  std::string Text;
  static constexpr OperationAttribute Operation{.Code = 3, .Handle = Side::Client, .WaitResponse = false};
  CAIRN_RECORD(Notify, "Tests.Rpc.Notify", Struct, (0, Text));
};
// Answered when the test says so (or never): its handler waits on the fixture's gate.
struct Slow {
  using Result = int32_t;
  int32_t Tag = 0;
  static constexpr OperationAttribute Operation{.Code = 4, .Handle = Side::Server};
  CAIRN_RECORD(Slow, "Tests.Rpc.Slow", Struct, (0, Tag));
};
struct Echo {
  using Result = std::string;
  std::string Text;
  static constexpr OperationAttribute Operation{.Code = 5,
                                                .Handle = Side::Server,
                                                .UseAsyncSerialize = true,
                                                .ForResponse = DeliveryMode::Unreliable};
  CAIRN_RECORD(Echo, "Tests.Rpc.Echo", Struct, (0, Text));
};
// How many times this session asked: its handler lives in the session's scope.
struct CountMine {
  using Result = int32_t;
  static constexpr OperationAttribute Operation{.Code = 7, .Handle = Side::Server};
  CAIRN_RECORD(CountMine, "Tests.Rpc.CountMine", Struct);
};

using TestOperations = OperationList<Add, Ping, Notify, Slow, Echo, CountMine>;

using cairn::test::LogRecorder;

// The handlers' view of what happened, and the gate the Slow handler waits on.
struct HandlerWorld {
  std::mutex Mutex;
  std::vector<std::string> Notes;
  // Slow requests waiting, by tag: completing one answers it.
  std::vector<std::pair<int32_t, async::TaskCompletionSource<int32_t>>> SlowGates;
  std::vector<int32_t> SlowCancelled;
  int RequestHandlersMade = 0;
  int RequestHandlersDisposed = 0;
  int ScopedHandlersMade = 0;

  void Note(std::string text) {
    std::lock_guard lock(Mutex);
    Notes.push_back(std::move(text));
  }
  // Answers the waiting Slow request with that tag; false when none waits.
  bool Release(int32_t tag, int32_t value);
};

// Registers the test handlers (singletons, one request-scoped and one session-scoped).
void AddTestHandlers(di::ServiceCollection& services, std::shared_ptr<HandlerWorld> world);

struct Loop {
  engine::FakeClock Clock;
  async::MainLoop Main{Clock};
  // Runs posted work (deliveries, passes, result jobs, resumed coroutines) until none is left.
  void Drain() {
    while (Main.RunPosts() > 0) {
    }
  }
};

using TestDispatcher = BaseDispatcher<TestRequest, TestResponse>;
using TestExpressionDispatcher = ExpressionDispatcher<TestRequest, TestResponse>;

// One peer's side of the framework: the operation table, a serializer, handlers in a container
// and a dispatcher serving `side`.
// Jobs runs what the peer's executors and pairs hand on: deliveries, passes and result jobs.
struct Peer {
  Peer(async::Executor& jobs, LogRecorder& logs, Side side,
       std::shared_ptr<HandlerWorld> world = std::make_shared<HandlerWorld>());
  Peer(Loop& loop, LogRecorder& logs, Side side, std::shared_ptr<HandlerWorld> world = std::make_shared<HandlerWorld>())
      : Peer(loop.Main, logs, side, std::move(world)) {}

  async::Executor& Jobs;
  LogRecorder& Logs;
  std::shared_ptr<HandlerWorld> World;
  std::shared_ptr<const OperationRuntimeModel> Model;
  std::shared_ptr<const BaseSerializer> Serializer;
  std::shared_ptr<DescriptionRuntimeModel> Descriptions;
  std::unique_ptr<di::ServiceContainer> Container;
  std::shared_ptr<IHandlerFactory> Handlers;
  std::shared_ptr<TestExpressionDispatcher> Dispatcher;
};

// A server built on the framework: its sessions in a collection, a dispatch pass per message,
// and an executor per session for what it sends its clients.
class TestServer : public Peer {
 public:
  class SessionList final : public MutableSessionCollection {
   public:
    const NetworkStatistics* Statistics() const override { return nullptr; }
  };
  class Executor;

  TestServer(async::Executor& jobs, LogRecorder& logs, std::shared_ptr<HandlerWorld> world = std::make_shared<HandlerWorld>());
  TestServer(Loop& loop, LogRecorder& logs, std::shared_ptr<HandlerWorld> world = std::make_shared<HandlerWorld>())
      : TestServer(loop.Main, logs, std::move(world)) {}
  ~TestServer();

  // Takes the server's end of a pair.
  void Accept(const std::shared_ptr<InMemorySession>& session);
  // The executor that sends to that session.
  Executor& ExecutorFor(const std::shared_ptr<Session>& session);

  SessionList Connected;

 private:
  std::vector<std::pair<std::shared_ptr<Session>, std::shared_ptr<Executor>>> executors_;
};

class TestServer::Executor final : public BaseOperationExecutor<TestRequest, TestResponse> {
 public:
  Executor(TestServer& server, std::shared_ptr<Session> session);
  template <Operation TOp>
  async::Task<OperationResult<typename TOp::Result>> Send(TOp operation, async::CancellationToken token = {}) {
    return SendOperation(std::move(operation), {session_}, std::move(token));
  }

 protected:
  async::Task<void> SendRequest(const std::vector<std::shared_ptr<Session>>& receivers, const Bytes& request,
                                DeliveryMode mode) override;

 private:
  std::shared_ptr<Session> session_;
};

// A client built on the framework's client base over an in-memory pair to a TestServer.
class LoopbackClient final
    : public AbstractClient<TestRequest, TestResponse, std::shared_ptr<InMemorySession>> {
 public:
  using IClient::ConnectAsync;

  LoopbackClient(Peer& peer, TestServer* server);

  async::Task<void> ConnectAsync(IpEndPoint remote, async::CancellationToken token) override;
  async::Task<void> ConnectWithPayloadAsync(IpEndPoint remote, Bytes payload, async::CancellationToken token) override;
  async::Task<void> DisconnectAsync() override;
  void Dispose() override {}

  // The client's own end of the pair, once connected.
  std::shared_ptr<InMemorySession> OwnEnd() const { return ownEnd_; }
  std::shared_ptr<InMemorySession> ServerEnd() const { return serverEnd_; }
  std::optional<IpEndPoint> LastRemote;
  std::optional<Bytes> LastPayload;

  // The client base's steps, for tests that drive them as a transport would.
  using AbstractClient::CloseSession;
  using AbstractClient::CurrentSession;
  using AbstractClient::Dispatch;
  using AbstractClient::DoErrorSession;
  using AbstractClient::OpenSession;

 private:
  Peer& peer_;
  TestServer* server_;
  // One transport callback at a time, as a transport's event loop runs them: connecting,
  // disconnecting and a close reported by the pair.
  std::mutex transport_;
  std::shared_ptr<InMemorySession> ownEnd_;
  std::shared_ptr<InMemorySession> serverEnd_;
};

// The client's executor as the tests reach it.
using TestClientExecutor = DefaultClientOperationExecutor<TestRequest, TestResponse>;

// Encodes a message as a peer would send it.
template <class M>
Bytes Encode(const Peer& peer, const M& message) {
  return peer.Serializer->Serialize(message);
}

}  // namespace cairn::rpc::test
