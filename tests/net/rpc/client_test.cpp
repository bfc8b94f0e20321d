// The client base over a server built on the same framework, its session steps driven as a
// transport drives them, the connect payload, and connecting by name or address text.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "net/rpc/abstract_client.h"
#include "net/rpc/client_extensions.h"
#include "net/rpc/payload_resolver.h"
#include "tests/net/rpc/rpc_test_support.h"

namespace cairn::rpc {
namespace {

using namespace test;
using Trace = std::vector<std::string>;

const IpEndPoint kServer{IpAddress::V4(10, 0, 0, 5), 7777};

struct Hello {
  std::string Name;
  int32_t Visit = 0;
  CAIRN_RECORD(Hello, "Tests.Rpc.Hello", Struct, (0, Name), (1, Visit));
};

class Connected : public ::testing::Test {
 protected:
  Loop loop;
  LogRecorder logs;
  TestServer server{loop, logs};
  Peer clientPeer{loop, logs, Side::Client};
  LoopbackClient client{clientPeer, &server};
  Trace trace;

  void SetUp() override { StatusCode::UnregisterAll(); }

  void Connect(LoopbackClient& c) {
    auto connect = c.ConnectAsync(kServer, async::CancellationToken{});
    loop.Drain();
    ASSERT_TRUE(connect.IsCompletedSuccessfully());
  }
  template <class T>
  T Await(async::Task<T> task) {
    loop.Drain();
    EXPECT_TRUE(task.IsCompleted());
    return task.Result();
  }
};

TEST_F(Connected, ANewClientIsDisconnectedWithoutAnExecutor) {
  EXPECT_EQ(client.Current(), ClientState::Disconnected);
  EXPECT_EQ(client.CurrentSession(), LoopbackClient::NotConnectedSession::Default());
  try {
    (void)client.Executor();
    FAIL() << "an executor without a session";
  } catch (const InvalidOperationError& e) {
    EXPECT_STREQ(e.what(), "Client not connected");
  }
  EXPECT_EQ(clientPeer.Dispatcher->ExecutionSide(), Side::Client) << "a client's dispatcher serves the client side";
  EXPECT_EQ(client.PollTimeInMs(), 10);
}

TEST_F(Connected, RunsOperationsBothWaysOverTheSameFramework) {
  client.AddSessionOpened([this](const SessionPtr& s) { trace.push_back("opened " + std::to_string(s->Id())); });
  Connect(client);
  EXPECT_EQ(trace, (Trace{"opened 1"}));
  EXPECT_EQ(client.Current(), ClientState::Connected);
  EXPECT_EQ(server.Connected.Count(), 1);

  const auto executor = client.Executor();
  EXPECT_EQ(Await(executor->Execute(Add{.A = 20, .B = 22})).Result, 42);
  EXPECT_EQ(Await(executor->Execute(Echo{.Text = "there"})).Result, "there");
  EXPECT_EQ(Await(executor->Execute(CountMine{})).Result, 1);
  EXPECT_EQ(Await(executor->Execute(CountMine{})).Result, 2) << "one handler for the session";
  EXPECT_EQ(Await(executor->Execute(Add{.A = -1})).Status, BuiltInOperationState::InternalError);

  // The server reaches its client the same way.
  auto& toClient = server.ExecutorFor(client.ServerEnd());
  EXPECT_EQ(Await(toClient.Send(Notify{.Text = "news"})).Status, BuiltInOperationState::NoWaiting);
  EXPECT_EQ(Await(toClient.Send(Ping{})).Status, BuiltInOperationState::Success);
  EXPECT_EQ(Await(toClient.Send(Add{})).Status, BuiltInOperationState::InternalError)
      << "the client does not serve server operations";
  EXPECT_EQ(clientPeer.World->Notes, (Trace{"notify news", "ping from 1"}));

  // A second client gets a session scope of its own.
  LoopbackClient second{clientPeer, &server};
  Connect(second);
  EXPECT_EQ(Await(second.Executor()->Execute(CountMine{})).Result, 1);
}

TEST_F(Connected, ClosingShowsObserversTheSessionWithItsPropertiesThenEmptiesIt) {
  Connect(client);
  client.AddSessionClosed([this](const SessionPtr& s) {
    const PropertyValue payload = s->Get("disconnectPayload");
    trace.push_back("closed with " + std::to_string(payload.HasValue() ? payload.Get<Bytes>().size() : 0) + " bytes");
  });
  const SessionPtr open = client.CurrentSession();
  async::CancellationTokenSource giveUp;
  auto waiting = client.Executor()->Execute(Slow{.Tag = 1}, giveUp.Token());
  loop.Drain();
  const Bytes reason{std::byte{4}, std::byte{2}};
  client.ServerEnd()->Close(reason);  // the server lets the client go
  loop.Drain();
  EXPECT_EQ(trace, (Trace{"closed with 2 bytes"}));
  EXPECT_TRUE(open->Properties().empty());
  EXPECT_EQ(client.Current(), ClientState::Disconnected);
  EXPECT_EQ(client.CurrentSession(), LoopbackClient::NotConnectedSession::Default());
  EXPECT_THROW((void)client.Executor(), InvalidOperationError);
  EXPECT_EQ(server.Connected.Count(), 0);
  EXPECT_FALSE(waiting.IsCompleted()) << "the framework has no time-out; the transport's global token ends such waits";
  giveUp.Cancel();
  EXPECT_TRUE(server.World->Release(1, 0)) << "the server's handler still waits";
  loop.Drain();
  EXPECT_TRUE(waiting.IsCanceled());

  // A new connection gets a new session and executor.
  Connect(client);
  EXPECT_NE(client.CurrentSession(), open);
  EXPECT_EQ(Await(client.Executor()->Execute(Add{.A = 1, .B = 1})).Result, 2);
  auto disconnect = client.DisconnectAsync();
  EXPECT_TRUE(disconnect.IsCompletedSuccessfully());
  EXPECT_EQ(client.Current(), ClientState::Disconnected);
}

TEST_F(Connected, ASessionOpenedWhileTheLastOneClosesStaysTheClients) {
  Connect(client);
  InMemorySession::Pair next;
  client.AddSessionClosed([&](const SessionPtr&) {
    // The transport's other thread has the next connection up before this close is done.
    next = InMemorySession::CreatePair(loop.Main);
    client.OpenSession(next.first);
  });
  client.CloseSession();
  EXPECT_EQ(client.CurrentSession(), next.first);
  EXPECT_EQ(client.Current(), ClientState::Connected);
  EXPECT_NO_THROW((void)client.Executor());
}

TEST_F(Connected, CloseWithoutAConnectionReportsTheNotConnectedSessionAndClearsItsBag) {
  const auto notConnected = LoopbackClient::NotConnectedSession::Default();
  notConnected->Set("disconnectReason", PropertyValue::Of(std::string("ConnectionFailed")));
  client.AddSessionClosed([this](const SessionPtr& s) {
    trace.push_back("closed " + s->Get("disconnectReason").Get<std::string>());
    throw std::runtime_error("observer failed");
  });
  client.AddSessionError([this](const SessionPtr& s, const IpEndPoint& at, int32_t code) {
    trace.push_back("error on " + std::to_string(s->Id()) + " at " + at.ToString() + " " + std::to_string(code));
  });
  client.DoErrorSession(kServer, 10061);
  EXPECT_THROW(client.CloseSession(), std::runtime_error);
  EXPECT_EQ(trace, (Trace{"error on 0 at 10.0.0.5:7777 10061", "closed ConnectionFailed"}));
  EXPECT_TRUE(notConnected->Properties().empty());
  EXPECT_EQ(client.Current(), ClientState::Disconnected);
  EXPECT_THROW((void)client.Executor(), InvalidOperationError);
}

TEST_F(Connected, TheNotConnectedSessionRefusesTraffic) {
  const auto session = LoopbackClient::NotConnectedSession::Default();
  EXPECT_EQ(session->NetworkAddress(), (IpEndPoint{IpAddress::V4(255, 255, 255, 255), 0}));
  EXPECT_EQ(session->Id(), 0);
  EXPECT_EQ(session->Statistics(), nullptr);
  EXPECT_EQ(session->State(), SessionState::Closed);
  EXPECT_FALSE(session->HasAvailableData());
  EXPECT_THROW((void)session->SendMessageAsync({}, DeliveryMode::Reliable), InvalidOperationError);
  EXPECT_THROW((void)session->ReceiveMessageAsync(), InvalidOperationError);
}

// A client whose sessions report whatever state the test gives them, and whose executors may
// be no receivers of its responses.
class StateSession final : public QueuedSession {
 public:
  explicit StateSession(SessionState state) : state_(state) {}
  IpEndPoint NetworkAddress() const override { return {}; }
  const void* UntypedConnection() const override { return nullptr; }
  int64_t Id() const override { return 9; }
  const NetworkStatistics* Statistics() const override { return nullptr; }
  void SendClose(std::optional<std::span<const std::byte>>) override {}
  SessionState State() const override { return state_; }
  async::Task<void> SendMessageAsync(std::span<const std::byte>, DeliveryMode) override { return async::CompletedTask(); }

 private:
  SessionState state_;
};

class StateClient final : public AbstractClient<TestRequest, TestResponse, SessionState> {
 public:
  struct Sessions final : SessionFactory {
    std::shared_ptr<Session> Create(SessionState state) override { return std::make_shared<StateSession>(state); }
  };
  struct Mute final : IClientOperationExecutor {
    async::Task<ErasedResult> ExecuteOperation(const RuntimeType&, const RuntimeType&, const void*,
                                               async::CancellationToken) override {
      return async::FromResult(ErasedResult{});
    }
  };
  struct Executors final : ExecutorFactory {
    Peer& P;
    bool Receivers = true;
    explicit Executors(Peer& p) : P(p) {}
    std::shared_ptr<IClientOperationExecutor> Create(std::shared_ptr<Session> s) override {
      if (!Receivers) return std::make_shared<Mute>();
      return std::make_shared<TestClientExecutor>(P.Model, P.Serializer, s, P.Logs.Factory(), P.Jobs);
    }
  };

  StateClient(Peer& peer, std::shared_ptr<Executors> executors)
      : AbstractClient(std::make_shared<Sessions>(), executors, peer.Dispatcher, peer.Logs.Factory(), "Tests.StateClient") {}

  using AbstractClient::CloseSession;
  using AbstractClient::OpenSession;
  async::Task<void> ConnectAsync(IpEndPoint, async::CancellationToken) override { return async::CompletedTask(); }
  async::Task<void> ConnectWithPayloadAsync(IpEndPoint, Bytes, async::CancellationToken) override {
    return async::CompletedTask();
  }
  async::Task<void> DisconnectAsync() override { return async::CompletedTask(); }
  void Dispose() override {}
};

TEST_F(Connected, StateFollowsTheSessionAndAnExecutorThatReceivesNothingIsRefused) {
  auto executors = std::make_shared<StateClient::Executors>(clientPeer);
  StateClient states(clientPeer, executors);
  int opened = 0;
  states.AddSessionOpened([&](const SessionPtr&) { ++opened; });
  struct Row {
    SessionState Session;
    ClientState Client;
  };
  for (const Row& row : {Row{SessionState::Opening, ClientState::Connecting}, Row{SessionState::Opened, ClientState::Connected},
                         Row{SessionState::Unknown, ClientState::Disconnected},
                         Row{SessionState::Closed, ClientState::Disconnected}}) {
    states.OpenSession(row.Session);
    EXPECT_EQ(states.Current(), row.Client) << static_cast<int>(row.Session);
    states.CloseSession();
  }
  EXPECT_EQ(opened, 4);

  executors->Receivers = false;
  EXPECT_THROW(states.OpenSession(SessionState::Opened), InvalidCastError);
  EXPECT_EQ(states.Current(), ClientState::Connected) << "the session was taken on before the refusal";
  EXPECT_EQ(opened, 4) << "and nobody was told it opened";
}

TEST_F(Connected, ConnectsWithTheResolversPayload) {
  EXPECT_EQ(client.ConnectionPayload()->Resolve(), Bytes{std::byte{0}});
  EXPECT_EQ(client.ConnectionPayload()->Resolve(Hello{.Name = "ignored"}), Bytes{std::byte{0}});
  Connect(client);
  EXPECT_EQ(client.LastPayload, Bytes{std::byte{0}}) << "the null payload until a resolver is set";
  EXPECT_EQ(client.LastRemote, kServer);
  ASSERT_TRUE(client.DisconnectAsync().IsCompletedSuccessfully());

  int made = 0;
  client.SetConnectionPayload(std::make_shared<PayloadResolverOf<Hello>>(
      [&made] { return Hello{.Name = "fresh", .Visit = ++made}; }, clientPeer.Serializer));
  Connect(client);
  EXPECT_EQ(clientPeer.Serializer->Deserialize<Hello>(*client.LastPayload).Visit, 1);
  EXPECT_EQ(clientPeer.Serializer->Deserialize<Hello>(client.ConnectionPayload()->Resolve()).Visit, 2)
      << "a factory makes a new payload at every resolve";
  ASSERT_TRUE(client.DisconnectAsync().IsCompletedSuccessfully());

  client.SetConnectionPayload(std::make_shared<PayloadResolverOf<Hello>>(Hello{.Name = "kept"}, clientPeer.Serializer));
  auto connect = client.ConnectAsync(kServer, Hello{.Name = "given", .Visit = 7}, async::CancellationToken{});
  loop.Drain();
  ASSERT_TRUE(connect.IsCompletedSuccessfully());
  EXPECT_EQ(clientPeer.Serializer->Deserialize<Hello>(*client.LastPayload).Name, "given");
  EXPECT_EQ(clientPeer.Serializer->Deserialize<Hello>(client.ConnectionPayload()->Resolve()).Name, "kept");
}

// Name lookups the test answers, recording what was asked.
class FakeResolver final : public IHostResolver {
 public:
  std::vector<std::string> Asked;
  std::vector<IpAddress> Answer{IpAddress::V4(127, 0, 0, 1)};
  async::Task<std::vector<IpAddress>> ResolveAsync(std::string host) override {
    Asked.push_back(host);
    return async::FromResult(Answer);
  }
};

TEST_F(Connected, ConnectsByAddressTextWithTheLookupOnlyForNames) {
  FakeResolver resolver;
  struct Row {
    std::string Text;
    std::optional<IpEndPoint> Reached;  // nothing: the connect fails
    bool LooksUp;
  };
  const IpAddress v6 = *IpAddress::TryParse("2001:db8::7");
  const Row rows[] = {
      {"10.0.0.5:7777", IpEndPoint{IpAddress::V4(10, 0, 0, 5), 7777}, false},
      {"localhost:7777", IpEndPoint{IpAddress::V4(127, 0, 0, 1), 7777}, true},
      {"10.0.0.5:8000:extra", IpEndPoint{IpAddress::V4(10, 0, 0, 5), 8000}, false},
      {"10.0.0.5: +80 ", IpEndPoint{IpAddress::V4(10, 0, 0, 5), 80}, false},
      {"10.0.0.5", std::nullopt, false},
      {"10.0.0.5:port", std::nullopt, false},
      {"10.0.0.5:70000", std::nullopt, false},
      {"10.0.0.5:-1", std::nullopt, false},
      {"10.0.0.5:99999999999", std::nullopt, false},
      {"2001:db8::7:7777", std::nullopt, false},  // cut at its first colon: port "db8"
  };
  for (const Row& row : rows) {
    resolver.Asked.clear();
    client.LastRemote.reset();
    if (client.Current() == ClientState::Connected) {
      ASSERT_TRUE(client.DisconnectAsync().IsCompletedSuccessfully());
    }
    auto connect = ConnectAsync(client, row.Text, {}, resolver);
    loop.Drain();
    if (row.Reached) {
      EXPECT_TRUE(connect.IsCompletedSuccessfully()) << row.Text;
      EXPECT_EQ(client.LastRemote, row.Reached) << row.Text;
    } else {
      EXPECT_TRUE(connect.IsFaulted()) << row.Text;
    }
    EXPECT_EQ(!resolver.Asked.empty(), row.LooksUp) << row.Text;
  }
  EXPECT_THROW(ConnectAsync(client, "10.0.0.5", {}, resolver).Result(), IndexOutOfRangeError);
  EXPECT_THROW(ConnectAsync(client, "10.0.0.5:port", {}, resolver).Result(), TextFormatError);
  EXPECT_THROW(ConnectAsync(client, "10.0.0.5:99999999999", {}, resolver).Result(), OverflowError);
  EXPECT_THROW(ConnectAsync(client, "10.0.0.5:70000", {}, resolver).Result(), ArgumentOutOfRangeError);

  ASSERT_TRUE(client.DisconnectAsync().IsCompletedSuccessfully());
  auto withPort = ConnectAsync(client, "2001:db8::7", 7777, {}, resolver);
  loop.Drain();
  ASSERT_TRUE(withPort.IsCompletedSuccessfully());
  EXPECT_EQ(client.LastRemote, (IpEndPoint{v6, 7777})) << "the form with a separate port takes an IPv6 literal";

  resolver.Answer.clear();
  try {
    (void)GetIpAddress("nowhere.invalid", resolver).Result();
    FAIL() << "an empty answer gave an address";
  } catch (const ArgumentError& e) {
    EXPECT_STREQ(e.what(), "nowhere.invalid wrong address");
  }
}

}  // namespace
}  // namespace cairn::rpc
