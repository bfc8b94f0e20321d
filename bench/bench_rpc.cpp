// The RPC message path, end to end in one process: a client executor sends a small operation
// over an in-memory session pair, the server's dispatcher decodes it, a handler from the
// container answers, and the client's dispatcher hands the response to the executor, whose
// result job turns it into the result. Everything runs on one main loop, drained per round
// trip, so the figure is the framework's own work (encoding, tables, pool, posts), with no
// transport or thread hand-off in it. Decoding one request on its own is measured beside it.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/di/service_collection.h"
#include "core/logging/logger.h"
#include "engine/async/async.h"
#include "net/rpc/client_operation_executor.h"
#include "net/rpc/expression_dispatcher.h"
#include "net/rpc/in_memory_session.h"

namespace cairn::rpc {
namespace {

using Message = DefaultMessage;

struct BenchAdd {
  using Result = int32_t;
  int32_t A = 0;
  int32_t B = 0;
  static constexpr OperationAttribute Operation{.Code = 1, .Handle = Side::Server};
  CAIRN_RECORD(BenchAdd, "Bench.Rpc.Add", Struct, (0, A), (1, B));
};
using BenchOperations = OperationList<BenchAdd>;

class AddHandler final : public IHandler<BenchAdd, int32_t, Message> {
 public:
  async::Task<OperationResult<int32_t>> Handle(const BenchAdd& op, const RequestContext<Message>&,
                                               async::CancellationToken) override {
    return async::FromResult(Return(op.A + op.B));
  }
};

using Dispatcher = ExpressionDispatcher<Message, Message>;

struct RoundTrip {
  engine::FakeClock clock;
  async::MainLoop loop{clock};
  NullLoggerFactory logs;
  std::shared_ptr<const OperationRuntimeModel> model = std::make_shared<const OperationRuntimeModel>(
      OperationRuntimeModel::CreateFromAttribute(BenchOperations::Candidates()));
  std::shared_ptr<const BaseSerializer> serializer = std::make_shared<MessagePackSerializer>();
  std::unique_ptr<di::ServiceContainer> container = [] {
    di::ServiceCollection services;
    services.AddSingleton<IHandler<BenchAdd, int32_t, Message>, AddHandler>();
    return std::make_unique<di::ServiceContainer>(std::move(services));
  }();
  std::shared_ptr<IHandlerFactory> handlers = std::make_shared<ServiceProviderFactoryHandler>(*container, *container);
  std::shared_ptr<Dispatcher> Make(Side side) {
    auto d = std::make_shared<Dispatcher>(serializer, handlers, model, logs, std::make_shared<DescriptionRuntimeModel>(),
                                          Dispatcher::StepsFor(BenchOperations{}));
    d->SetExecutionSide(side);
    return d;
  }
  std::shared_ptr<Dispatcher> server = Make(Side::Server);
  std::shared_ptr<Dispatcher> client = Make(Side::Client);
  InMemorySession::Pair pair = InMemorySession::CreatePair(loop);
  std::shared_ptr<DefaultClientOperationExecutor<Message, Message>> executor =
      std::make_shared<DefaultClientOperationExecutor<Message, Message>>(model, serializer, pair.first, logs, loop);

  RoundTrip() {
    client->Subscribe(executor);
    Serve(pair.first, client);
    Serve(pair.second, server);
  }
  void Serve(const std::shared_ptr<InMemorySession>& session, const std::shared_ptr<Dispatcher>& dispatcher) {
    std::weak_ptr<InMemorySession> weak = session;
    session->SetReceiveHandler([weak, dispatcher] {
      if (auto s = weak.lock()) (void)dispatcher->DispatchAsync(s);
    });
  }
  void Drain() {
    while (loop.RunPosts() > 0) {
    }
  }
};

void BM_RpcRoundTrip(benchmark::State& state) {
  RoundTrip world;
  int32_t a = 0;
  for (auto _ : state) {
    async::Task<OperationResult<int32_t>> result = world.executor->Execute(BenchAdd{.A = ++a, .B = 1});
    world.Drain();
    if (!result.IsCompletedSuccessfully() || result.Result().Result != a + 1) {
      state.SkipWithError("the round trip gave no result or a wrong one");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RpcRoundTrip);

void BM_RpcDecodeRequest(benchmark::State& state) {
  const MessagePackSerializer serializer;
  Message request;
  request.Type = TypeMessage::Request;
  request.Id = 123456;
  request.OperationCode = 1;
  request.OperationData = serializer.Serialize(BenchAdd{.A = 2, .B = 3});
  const Bytes raw = serializer.Serialize(request);
  for (auto _ : state) {
    Message decoded = serializer.Deserialize<Message>(raw);
    benchmark::DoNotOptimize(decoded);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * raw.size()));
}
BENCHMARK(BM_RpcDecodeRequest);

}  // namespace
}  // namespace cairn::rpc
