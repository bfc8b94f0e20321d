// Peer messages as the RPC framework receives them. The input is read as up to four messages
// (a count byte, then each message as a length byte and its bytes, the last one taking what
// remains). Each is decoded on its own, where a decoded message must encode to bytes that
// decode back to the same message, and then the messages are queued at both ends of a
// connection in turn: a server's dispatcher handles what reaches its end and answers, a
// client's dispatcher hands responses to a client executor with operations waiting. Any input must
// leave both sides standing and every answer the server sends must be a well-formed response;
// anything else is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/di/service_collection.h"
#include "core/logging/logger.h"
#include "engine/async/async.h"
#include "net/rpc/client_operation_executor.h"
#include "net/rpc/expression_dispatcher.h"
#include "net/rpc/in_memory_session.h"

namespace {

using namespace cairn;
using namespace cairn::rpc;
using Message = DefaultMessage;

struct Add {
  using Result = int32_t;
  int32_t A = 0;
  int32_t B = 0;
  // Only this operation names the side that handles it. Ping and Echo leave Handle at its default,
  // so the model built from the attributes holds both forms.
  static constexpr OperationAttribute Operation{.Code = 1, .Handle = Side::Server};
  CAIRN_RECORD(Add, "Fuzz.Add", Struct, (0, A), (1, B));
};
struct Ping {
  using Result = Empty;
  static constexpr OperationAttribute Operation{.Code = 2};
  CAIRN_RECORD(Ping, "Fuzz.Ping", Struct);
};
struct Echo {
  using Result = std::string;
  List<std::string> Parts;
  static constexpr OperationAttribute Operation{.Code = 5, .UseAsyncSerialize = true};
  CAIRN_RECORD(Echo, "Fuzz.Echo", Struct, (0, Parts));
};
using Operations = OperationList<Add, Ping, Echo>;

class AddHandler final : public IHandler<Add, int32_t, Message> {
 public:
  async::Task<OperationResult<int32_t>> Handle(const Add& op, const RequestContext<Message>&,
                                               async::CancellationToken) override {
    // A and B may come straight from the input, so the sum is taken in unsigned arithmetic, where
    // overflow wraps instead of being undefined: 2147483647 + 1 gives -2147483648.
    return async::FromResult(Return(static_cast<int32_t>(static_cast<uint32_t>(op.A) + static_cast<uint32_t>(op.B))));
  }
};
class PingHandler final : public IHandler<Ping, Empty, Message> {
 public:
  async::Task<OperationResult<Empty>> Handle(const Ping&, const RequestContext<Message>&,
                                             async::CancellationToken) override {
    return async::FromResult(ReturnEmpty());
  }
};
class EchoHandler final : public IHandler<Echo, std::string, Message> {
 public:
  async::Task<OperationResult<std::string>> Handle(const Echo& op, const RequestContext<Message>&,
                                                   async::CancellationToken) override {
    std::string all;
    // Parts are joined with no separator, so {"ab", "c"} answers "abc" and an empty list answers
    // an empty string.
    for (const std::string& p : op.Parts) all += p;
    return async::FromResult(Return(all));
  }
};

class QuietLogger final : public ILogger {
 public:
  // The line is formatted and the text dropped. Calling the formatter matters: it makes the code
  // that builds log text from input bytes run too, and an exception from it is not hidden here.
  void Log(LogLevel, EventId, const std::exception* e, const LogFormatter& f) override { (void)f(e); }
  bool IsEnabled(LogLevel) const override { return true; }
  IDisposable* BeginScope(IDisposable*) override { return nullptr; }
};
class QuietFactory final : public ILoggerFactory {
 public:
  std::shared_ptr<ILogger> CreateLogger(std::string_view) override { return std::make_shared<QuietLogger>(); }
  void AddProvider(std::shared_ptr<ILoggerProvider>) override {}
  void Dispose() override {}
};

using Dispatcher = ExpressionDispatcher<Message, Message>;

// Members are initialised in the order they are declared, and later ones use earlier ones: loop
// takes clock, handlers takes the container, and Make reads serializer, handlers, model and logs.
// The two dispatchers must therefore stay last.
struct World {
  engine::FakeClock clock;
  async::MainLoop loop{clock};
  QuietFactory logs;
  std::shared_ptr<const OperationRuntimeModel> model =
      std::make_shared<const OperationRuntimeModel>(OperationRuntimeModel::CreateFromAttribute(Operations::Candidates()));
  std::shared_ptr<const BaseSerializer> serializer = std::make_shared<MessagePackSerializer>();
  std::unique_ptr<di::ServiceContainer> container = [] {
    di::ServiceCollection services;
    services.AddSingleton<IHandler<Add, int32_t, Message>, AddHandler>();
    services.AddSingleton<IHandler<Ping, Empty, Message>, PingHandler>();
    services.AddTransient<IHandler<Echo, std::string, Message>, EchoHandler>();
    return std::make_unique<di::ServiceContainer>(std::move(services));
  }();
  std::shared_ptr<IHandlerFactory> handlers = std::make_shared<ServiceProviderFactoryHandler>(*container, *container);
  // Both dispatchers share the serializer, handlers, model and logs and differ only in their side.
  // Each gets its own lifetimes model, in which Echo alone is registered, with request scope.
  std::shared_ptr<Dispatcher> Make(Side side) {
    auto lifetimes = std::make_shared<DescriptionRuntimeModel>();
    lifetimes->Register<Echo>({Scope::Request});
    auto d = std::make_shared<Dispatcher>(serializer, handlers, model, logs, lifetimes, Dispatcher::StepsFor(Operations{}));
    d->SetExecutionSide(side);
    return d;
  }
  std::shared_ptr<Dispatcher> server = Make(Side::Server);
  std::shared_ptr<Dispatcher> client = Make(Side::Client);

  // A post may queue further posts, so passes repeat until one runs nothing.
  void Drain() {
    while (loop.RunPosts() > 0) {
    }
  }
};

// Built on the first input and kept for the rest of the process. Sessions, executor and
// cancellation source are made anew for each input instead.
World& TheWorld() {
  static World world;
  return world;
}

bool SameMessage(const Message& a, const Message& b) {
  return a.Type == b.Type && a.Id == b.Id && a.OperationCode == b.OperationCode && a.OperationData == b.OperationData &&
         a.Status == b.Status;
}

void CheckDecoding(World& world, std::span<const std::byte> bytes) {
  // The two readings have different error types: reading the kind may raise only msgpack::Error,
  // the whole message only SerializationError. Any other exception escapes and stops the run.
  try {
    (void)world.serializer->ReadMessageType(bytes);
  } catch (const msgpack::Error&) {
  }
  Message message;
  try {
    message = world.serializer->Deserialize<Message>(bytes);
  } catch (const formats::SerializationError&) {
    return;
  }
  // Messages are compared, not bytes, because MessagePack can write one value in several ways: 1
  // may arrive as 01 or as CC 01.
  const Bytes again = world.serializer->Serialize(message);
  if (!SameMessage(world.serializer->Deserialize<Message>(again), message)) std::abort();
}

// The spans are views into the input, which must outlive them. Bytes 02 01 AA 05 BB CC ask for 2 %
// 4 + 1 = 3 messages: AA, then BB CC (length 5 cut to the 2 bytes left), then an empty one.
std::vector<std::span<const std::byte>> Split(std::span<const std::byte> input) {
  std::vector<std::span<const std::byte>> messages;
  if (input.empty()) return messages;
  const size_t count = static_cast<size_t>(input[0]) % 4 + 1;
  input = input.subspan(1);
  for (size_t i = 0; i + 1 < count && !input.empty(); ++i) {
    // The loop condition guarantees a length byte, so size() - 1 cannot wrap, and the minimum
    // keeps both subspans in range.
    const size_t length = std::min(static_cast<size_t>(input[0]), input.size() - 1);
    messages.push_back(input.subspan(1, length));
    input = input.subspan(1 + length);
  }
  messages.push_back(input);
  return messages;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  World& world = TheWorld();
  const std::span<const std::byte> input(reinterpret_cast<const std::byte*>(data), size);
  const std::vector<std::span<const std::byte>> messages = Split(input);
  for (std::span<const std::byte> m : messages) CheckDecoding(world, m);

  auto [clientEnd, serverEnd] = InMemorySession::CreatePair(world.loop);
  auto executor = std::make_shared<DefaultClientOperationExecutor<Message, Message>>(world.model, world.serializer,
                                                                                    clientEnd, world.logs, world.loop);
  // A new generator seeded with 1 for each input keeps the ids independent of the inputs run
  // before it.
  executor->SetMessageIdGenerator(std::make_shared<SequentialGeneratorId>(1));
  world.client->Subscribe(executor);
  // The session holds this handler, so capturing a shared pointer to the session would make it own
  // itself and never be freed.
  std::weak_ptr<InMemorySession> weakServer = serverEnd;
  serverEnd->SetReceiveHandler([&world, weakServer] {
    if (auto s = weakServer.lock()) (void)world.server->DispatchAsync(s);
  });

  // Operations waiting with the first ids, so responses in the input can match them.
  async::CancellationTokenSource stop;
  auto add = executor->Execute(Add{.A = 1, .B = 2}, stop.Token());
  auto ping = executor->Execute(Ping{}, stop.Token());
  auto echo = executor->Execute(Echo{.Parts = {"a"}}, stop.Token());
  // Lets the server answer the three real requests. Those answers are then received and dropped
  // without being dispatched, so the operations are still waiting when the input's messages
  // arrive.
  world.Drain();
  while (clientEnd->HasAvailableData()) (void)clientEnd->ReceiveMessageAsync();

  for (std::span<const std::byte> m : messages) serverEnd->Inject(ReceivedMessage::Copy(m));
  world.Drain();
  // The server's answers.
  while (clientEnd->HasAvailableData()) {
    const ReceivedMessage answer = clientEnd->ReceiveMessageAsync().Result();
    // No catch here: an answer that does not decode ends the run as a finding.
    const Message response = world.serializer->Deserialize<Message>(answer.Bytes());
    if (response.Type != TypeMessage::Response) std::abort();
  }
  for (std::span<const std::byte> m : messages) clientEnd->Inject(ReceivedMessage::Copy(m));
  (void)world.client->DispatchAsync(clientEnd);
  // Cancelled only after the client's dispatch, so responses in the input get their chance first.
  // Operations they did not match end here, and the drain runs what the cancellation posted.
  stop.Cancel();
  world.Drain();
  // How an operation ended, by result, error or cancellation, is not looked at, only that none
  // still waits.
  if (!add.IsCompleted() || !ping.IsCompleted() || !echo.IsCompleted()) std::abort();
  if (executor->PendingOperations() != 0) std::abort();
  return 0;
}
