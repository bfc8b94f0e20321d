// The game's client and a listener exchanging the handshake, requests and responses over real
// ENet sockets on 127.0.0.1: accepted and refused connects, a dropped peer and a reconnect,
// a disconnect by request and a release. Every wait is bounded; nothing is timed.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/async/worker_pool.h"
#include "net/contract/cairn_client.h"
#include "net/contract/cairn_payload_resolver.h"
#include "net/relay/udp_net_wrapper.h"
#include "tests/net/transport/loopback_server.h"

namespace cairn::transport {
namespace {

using namespace contract;
using namespace test;

// What the client's SessionClosed observers saw.
struct ClosedNote {
  // Empty when the session closed without a record from the server.
  std::optional<Bytes> Payload;
  // Empty when the client itself asked for the disconnect.
  std::optional<DisconnectReason> Reason;
};

// Acts both as the identity and as the source that hands it out. The token is returned in an
// already completed task, which lets ClientKit's constructor obtain its payload without waiting.
class FixedIdentity final : public IServerIdentity, public IIdentitySource {
 public:
  explicit FixedIdentity(std::string token) : token_(std::move(token)) {}
  async::Task<Nullable<std::string>> GetServerToken() override { return async::FromResult(Nullable<std::string>(token_)); }
  void DropCachedToken() override {}
  std::shared_ptr<IServerIdentity> Identity() const override {
    return std::const_pointer_cast<FixedIdentity>(self_.lock());
  }
  // Weak, because an owning pointer to itself would keep the object alive for good. Whoever
  // creates the object sets it; until then Identity() returns null.
  std::weak_ptr<FixedIdentity> self_;

 private:
  std::string token_;
};

class FixedConfig final : public IConnectConfig {
 public:
  std::string GameName() const override { return "com.cairn.game"; }
  Nullable<Version> GameVersion() const override { return Version{1, 4, 2}; }
  int32_t DefinitionsVersion() const override { return 31; }
  std::string DeviceUniqueIdentifier() const override { return "device-1"; }
  async::CancellationToken GlobalCancellationToken() const override { return {}; }
};

// The game's client as the container chain builds it, with the token of `token`.
struct ClientKit {
  // The timeout is a parameter because the tests of unanswered connects need a very short one and
  // a very long one. The local end point is given only when the client must send from a known
  // port.
  explicit ClientKit(LogRecorder& logs, const std::string& token = "good-token", uint32_t timeoutMs = 2000,
                     std::optional<rpc::IpEndPoint> local = std::nullopt) {
    di::ServiceCollection services;
    services.AddSingletonInstance<ILoggerFactory>(logs.SharedFactory());
    services.AddSingletonInstance<async::Executor>(pool);
    AddCairnClient(services, {.DisconnectTimeoutMs = timeoutMs, .LocalEndPoint = local});
    container = std::make_unique<di::ServiceContainer>(std::move(services));
    client = container->GetRequiredService<CairnClient>();
    // The observer captures this and may run on another thread, so the kit has to dispose the
    // client before the mutex and the list go.
    client->AddSessionClosed([this](const rpc::SessionPtr& session) {
      std::lock_guard lock(mutex);
      // Payload and reason are read during the notification, because the bag they come from may be
      // emptied once it is over.
      closed.push_back({SessionExtensions::GetPayload(*session), SessionExtensions::GetReason(*session)});
    });
    auto identity = std::make_shared<FixedIdentity>(token);
    identity->self_ = identity;
    resolver = std::make_shared<CairnPayloadResolver>(identity, std::make_shared<FixedConfig>(),
                                                      std::make_shared<NetworkSerializer>(), nullptr);
    resolver->DropCachedToken();
    auto made = resolver->GetResolver(true);
    // The next line reads the result without waiting, so the resolver has to complete
    // synchronously; with FixedIdentity's completed task it does.
    EXPECT_TRUE(made.IsCompletedSuccessfully());
    client->SetConnectionPayload(made.Result());
  }
  // Written out because the members' own reverse order would destroy the list and the mutex first,
  // while the client could still be notifying the observer. The client goes before the container
  // that made it, and the pool, which is the client's executor, goes last.
  ~ClientKit() {
    resolver->DropCachedToken();
    client->Dispose();
    client.reset();
    container.reset();
    pool.reset();
  }
  std::vector<ClosedNote> Closed() {
    // Returns a copy, so a test can look at the notes while the client may be adding another.
    std::lock_guard lock(mutex);
    return closed;
  }

  std::shared_ptr<async::WorkerPool> pool = std::make_shared<async::WorkerPool>(2);
  std::unique_ptr<di::ServiceContainer> container;
  std::shared_ptr<CairnClient> client;
  std::shared_ptr<CairnPayloadResolver> resolver;
  std::mutex mutex;
  std::vector<ClosedNote> closed;
};

// Finished includes failed and canceled, so callers check the outcome themselves. ASSERT_TRUE
// leaves only this function: after a timeout the calling test goes on.
template <class T>
void ExpectDone(const async::Task<T>& task) {
  ASSERT_TRUE(WaitFor(task)) << "did not finish in time";
}

TEST(ReliableUdpLoopback, HandshakeRequestsAndResponses) {
  // Declared first and so destroyed last: the server and the client keep loggers made from it.
  LogRecorder logs;
  LoopbackServer server(logs);
  ClientKit kit(logs);
  EXPECT_TRUE(logs.Contains("CairnNetworkClient client .ctor"));
  const auto connect = kit.client->ConnectAsync(server.EndPoint(), {});
  ExpectDone(connect);
  ASSERT_TRUE(connect.IsCompletedSuccessfully());
  EXPECT_EQ(kit.client->Current(), rpc::ClientState::Connected);

  const auto time = kit.client->Executor()->Execute(SyncTime{});
  ExpectDone(time);
  ASSERT_TRUE(time.IsCompletedSuccessfully());
  EXPECT_EQ(time.Result().Result, 1700000000000);
  LogicCommand batch;
  batch.Data.resize(3);
  const auto logic = kit.client->Executor()->Execute(batch);
  // Sent before the batch's reply is awaited, so two requests are in flight and each reply has to
  // find its own task.
  const auto last = kit.client->Executor()->Execute(GetLastCommand{});
  ExpectDone(logic);
  ExpectDone(last);
  // Three entries in the batch, and the server's handler answers 1000 plus their number.
  EXPECT_EQ(logic.Result().Result.Hash, 1003);
  EXPECT_EQ(last.Result().Result.Id, -1);
  {
    const auto world = server.World();
    std::lock_guard lock(world->Mutex);
    EXPECT_EQ(world->ConnectTokens, std::vector<std::string>{"good-token"});
    // One entry for three requests, because only the SyncTime handler records the token.
    ASSERT_EQ(world->RequestTokens.size(), 1u);
    EXPECT_EQ(world->RequestTokens[0], std::optional<std::string>("good-token"));
  }
  // A second connect while connected changes nothing.
  const auto again = kit.client->ConnectAsync(server.EndPoint(), {});
  // Checked without a wait: on a connected client the call returns a task that is already
  // complete.
  EXPECT_TRUE(again.IsCompletedSuccessfully());
  EXPECT_TRUE(logs.Contains("Client already connected"));

  const auto statistics = kit.client->Executor();
  ASSERT_EQ(server.Sessions().size(), 1u);
  // The list returned by Sessions() is a temporary, but the pointer stays valid because the server
  // holds the session itself for as long as the peer is connected.
  const rpc::NetworkStatistics* counters = server.Sessions()[0]->Statistics();
  // A lower bound: the connect and the three requests make four, and the transport may count more.
  EXPECT_GE(counters->ReceivedPackets(), 4u);
  // A counter can be read by name. One that is kept but has counted nothing gives 0, while a name
  // that is not supported throws instead of passing for zero.
  EXPECT_EQ((*counters)["SequencedPacketLoss"], 0u);
  EXPECT_THROW((void)(*counters)["Latency"], rpc::NotSupportedError);
}

TEST(ReliableUdpLoopback, ARefusedConnectHandsItsRecordToTheCloseObservers) {
  LogRecorder logs;
  LoopbackServer server(logs);
  ClientKit kit(logs, "expired");
  const auto connect = kit.client->ConnectAsync(server.EndPoint(), {});
  ExpectDone(connect);
  // A refusal ends the connect as canceled, not faulted; the cause reaches the client only through
  // the close notification.
  EXPECT_TRUE(connect.IsCanceled());
  // The connect fails when the peer's loss cancels it; the close observers hear of it after.
  ASSERT_TRUE(WaitUntil([&] { return !kit.Closed().empty(); }));
  EXPECT_EQ(kit.client->Current(), rpc::ClientState::Disconnected);
  const auto closed = kit.Closed();
  ASSERT_EQ(closed.size(), 1u);
  EXPECT_EQ(closed[0].Reason, DisconnectReason::ConnectionRejected);
  ASSERT_TRUE(closed[0].Payload.has_value());
  // The payload is exactly the record the server serialized in OnConnectionRequest, so it reads
  // back with its status and message.
  const auto record = NetworkSerializer().Deserialize<PlayerRejectConnect>(*closed[0].Payload);
  EXPECT_TRUE(record.Status == ConnectionErrors::TokenExpire);
  EXPECT_EQ(record.Message, std::optional<std::string>("expired"));
  // The not-connected session's bag is empty again after the notification.
  EXPECT_TRUE(WaitUntil([] {
    // Default() is reached without the kit, so its bag is shared beyond this client, and a record
    // left in it could turn up in a later notification. Polled because the emptying follows the
    // notification.
    return !SessionExtensions::GetPayload(
                *rpc::AbstractClient<Request, Response, std::shared_ptr<EnetPeer>>::NotConnectedSession::Default())
                .has_value();
  }));
  // A refused peer does not get as far as OnPeerConnected, so no session was made for it.
  EXPECT_TRUE(server.Sessions().empty());
}

TEST(ReliableUdpLoopback, ADroppedPeerCancelsWaitingOperationsAndTheClientReconnects) {
  LogRecorder logs;
  LoopbackServer server(logs);
  ClientKit kit(logs);
  ExpectDone(kit.client->ConnectAsync(server.EndPoint(), {}));
  ASSERT_EQ(kit.client->Current(), rpc::ClientState::Connected);
  const auto held = kit.client->Executor()->Execute(GetUserData{});
  // The close must not overtake the request: only when the handler holds it is there an operation
  // waiting on both sides.
  ASSERT_TRUE(WaitUntil([&] { return server.World()->HeldCount.load() == 1; }));
  // Read now, since the session leaves the server's list when the peer disconnects.
  const uint16_t firstPort = server.Sessions().at(0)->Peer()->EndPoint().Port;

  // The server closes the session with a record, as it does when another client connects.
  const Bytes record = NetworkSerializer().Serialize(PlayerRejectConnect{{}, ConnectionErrors::OtherClientConnected, {}});
  // The close runs on the server's thread between two polls. The record is captured by value
  // because the work runs later; the server can be captured by reference because its destructor
  // joins that thread.
  server.RunOnLoop([&server, record] { server.Sessions().at(0)->Close(record); });
  ExpectDone(held);
  EXPECT_TRUE(held.IsCanceled());
  // The canceled operation, the client's state and the notification are not seen to change at one
  // moment, so each is waited for separately.
  ASSERT_TRUE(WaitUntil([&] { return kit.client->Current() == rpc::ClientState::Disconnected; }));
  ASSERT_TRUE(WaitUntil([&] { return !kit.Closed().empty(); }));
  const ClosedNote note = kit.Closed()[0];
  EXPECT_EQ(note.Reason, DisconnectReason::RemoteConnectionClose);
  ASSERT_TRUE(note.Payload.has_value());
  EXPECT_TRUE(NetworkSerializer().Deserialize<PlayerRejectConnect>(*note.Payload).Status ==
              ConnectionErrors::OtherClientConnected);

  // The transport went with its peer; the reconnect comes from another port, out of reach
  // of anything the old exchange still had in flight.
  EXPECT_FALSE(kit.client->Manager()->IsRunning());
  const auto reconnect = kit.client->ConnectAsync(server.EndPoint(), {});
  ExpectDone(reconnect);
  ASSERT_TRUE(reconnect.IsCompletedSuccessfully());
  // The client can know it is connected before the server has listed the new session.
  ASSERT_TRUE(WaitUntil([&] { return server.Sessions().size() == 1u; }));
  EXPECT_NE(server.Sessions()[0]->Peer()->EndPoint().Port, firstPort);
  const auto time = kit.client->Executor()->Execute(SyncTime{});
  ExpectDone(time);
  EXPECT_EQ(time.Result().Result, 1700000000000);
}

// What waits for an operation may connect again the moment the peer's loss cancels it, from
// within the loss itself: that connect is made on a fresh transport and succeeds.
struct LaterConnect {
  // Empty until the coroutine below has started its connect. The task is copied out under the
  // lock, so the test can wait on it without holding the mutex.
  std::optional<async::Task<void>> Task() {
    std::lock_guard lock(Mutex);
    return Connect;
  }
  std::mutex Mutex;
  std::optional<async::Task<void>> Connect;
};

// Awaits the held operation's state, so its cancellation resumes the coroutine and is not thrown
// into it. The client is taken by reference and must outlive the coroutine; the result goes into a
// shared object that both sides keep alive.
async::Task<void> ConnectOnceCanceled(std::shared_ptr<async::detail::TaskStateBase> held, CairnClient& client,
                                      rpc::IpEndPoint server, std::shared_ptr<LaterConnect> later) {
  co_await async::detail::FinishedAwaiter(std::move(held));
  // Called before the lock is taken, so that none of the client's own work runs while the test's
  // polling is kept waiting on the mutex.
  async::Task<void> connect = client.ConnectAsync(server, {});
  std::lock_guard lock(later->Mutex);
  later->Connect = std::move(connect);
}

TEST(ReliableUdpLoopback, AConnectStartedAsThePeersLossCancelsAnOperationSucceeds) {
  LogRecorder logs;
  LoopbackServer server(logs);
  ClientKit kit(logs);
  ExpectDone(kit.client->ConnectAsync(server.EndPoint(), {}));
  const auto held = kit.client->Executor()->Execute(GetUserData{});
  ASSERT_TRUE(WaitUntil([&] { return server.World()->HeldCount.load() == 1; }));
  auto later = std::make_shared<LaterConnect>();
  // Must be in place before the close below, as it is the loss of the peer that is meant to set it
  // off.
  const async::Task<void> watcher = ConnectOnceCanceled(held.State(), *kit.client, server.EndPoint(), later);
  const Bytes record = NetworkSerializer().Serialize(PlayerRejectConnect{{}, ConnectionErrors::OtherClientConnected, {}});
  server.RunOnLoop([&server, record] { server.Sessions().at(0)->Close(record); });
  ExpectDone(held);
  // Waits only until the connect has been started; whether it succeeds is checked on the task
  // itself.
  ASSERT_TRUE(WaitUntil([&] { return later->Task().has_value(); }));
  const async::Task<void> connect = *later->Task();
  ExpectDone(connect);
  EXPECT_TRUE(connect.IsCompletedSuccessfully());
  ASSERT_TRUE(WaitUntil([&] { return kit.client->Current() == rpc::ClientState::Connected; }));
  const auto time = kit.client->Executor()->Execute(SyncTime{});
  ExpectDone(time);
  EXPECT_EQ(time.Result().Result, 1700000000000);
}

TEST(ReliableUdpLoopback, DisconnectByRequestAndRelease) {
  LogRecorder logs;
  LoopbackServer server(logs);
  {
    ClientKit kit(logs);
    ExpectDone(kit.client->ConnectAsync(server.EndPoint(), {}));
    // A disconnect by request is complete on return, and so are the state change and the single
    // notification: the checks below need no wait.
    const auto disconnect = kit.client->DisconnectAsync();
    EXPECT_TRUE(disconnect.IsCompletedSuccessfully());
    EXPECT_EQ(kit.client->Current(), rpc::ClientState::Disconnected);
    ASSERT_EQ(kit.Closed().size(), 1u);
    // No reason is recorded for a close the client asked for, which sets it apart from a refusal,
    // a remote close or a failed connect.
    EXPECT_FALSE(kit.Closed()[0].Reason.has_value());
    // A second disconnect completes at once and only logs.
    EXPECT_TRUE(kit.client->DisconnectAsync().IsCompletedSuccessfully());
    EXPECT_TRUE(logs.Contains("Client already disconnect"));
    // The next connect starts the stopped transport again.
    const auto reconnect = kit.client->ConnectAsync(server.EndPoint(), {});
    ExpectDone(reconnect);
    EXPECT_TRUE(reconnect.IsCompletedSuccessfully());
  }
  {
    ClientKit kit(logs);
    ExpectDone(kit.client->ConnectAsync(server.EndPoint(), {}));
    const auto held = kit.client->Executor()->Execute(GetUserData{});
    ASSERT_TRUE(WaitUntil([&] { return server.World()->HeldCount.load() == 1; }));
    // The first kit was disposed with the same recorder, so its log line has to go before this one
    // can be looked for.
    logs.Clear();
    // The kit's destructor disposes the client once more, so Dispose has to bear a second call.
    kit.client->Dispose();
    EXPECT_TRUE(logs.Contains("Disposing client"));
    ExpectDone(held);
    EXPECT_TRUE(held.IsCanceled());
    // Dispose cancels the waiting operation but does not notify the close observers, unlike
    // DisconnectAsync. It also gives up the manager, which after a mere disconnect or loss is kept
    // for the next connect.
    EXPECT_TRUE(kit.Closed().empty());
    EXPECT_EQ(kit.client->Manager(), nullptr);
  }
}

// A bound UDP port that never answers.
class SilentPort {
 public:
  // The port in the zeroed address is 0, so the system picks a free one and getsockname reads it
  // back. The socket stays open and unread: datagrams sent to it vanish quietly, whereas a closed
  // port could be reported to the sender as unreachable.
  SilentPort() {
    fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
    port_ = ntohs(a.sin_port);
  }
  ~SilentPort() { ::close(fd_); }
  rpc::IpEndPoint EndPoint() const { return {rpc::IpAddress::V4(127, 0, 0, 1), port_}; }

 private:
  int fd_ = -1;
  uint16_t port_ = 0;
};

TEST(ReliableUdpLoopback, AConnectNobodyAnswersEndsWithCancellation) {
  LogRecorder logs;
  SilentPort silent;
  {
    // Short, so that the client's own timeout ends the attempt well within WaitFor's limit of 20
    // seconds. This ending is notified, with ConnectionFailed and no payload.
    ClientKit kit(logs, "good-token", 300);
    const auto connect = kit.client->ConnectAsync(silent.EndPoint(), {});
    ExpectDone(connect);
    EXPECT_TRUE(connect.IsCanceled());
    ASSERT_TRUE(WaitUntil([&] { return !kit.Closed().empty(); }));
    ASSERT_EQ(kit.Closed().size(), 1u);
    EXPECT_EQ(kit.Closed()[0].Reason, DisconnectReason::ConnectionFailed);
    EXPECT_FALSE(kit.Closed()[0].Payload.has_value());
    EXPECT_FALSE(kit.client->Manager()->IsRunning());
  }
  {
    // A minute is longer than WaitFor would wait, so only the caller's token can end this connect
    // in time.
    ClientKit kit(logs, "good-token", 60000);
    async::CancellationTokenSource caller;
    const auto connect = kit.client->ConnectAsync(silent.EndPoint(), caller.Token());
    caller.Cancel();
    ExpectDone(connect);
    EXPECT_TRUE(connect.IsCanceled());
    // The transport is already stopped when the canceled task is seen, and no session closed that
    // observers would have to hear of.
    EXPECT_FALSE(kit.client->Manager()->IsRunning());
    EXPECT_TRUE(kit.Closed().empty());
  }
  {
    ClientKit kit(logs);
    const auto v6 = kit.client->ConnectAsync({*rpc::IpAddress::TryParse("::1"), 9}, {});
    // An IPv6 end point fails the call itself: the task is faulted on return, neither pending nor
    // canceled.
    EXPECT_TRUE(v6.IsFaulted());
  }
}

TEST(ReliableUdpLoopback, DatagramsThatAreNoMessageAreDropped) {
  LogRecorder logs;
  LoopbackServer server(logs);
  ClientKit kit(logs);
  ExpectDone(kit.client->ConnectAsync(server.EndPoint(), {}));
  // Sent through the peer directly, so the bytes reach the client as they stand, without passing
  // through the session.
  server.RunOnLoop([&server] {
    auto peer = server.Sessions().at(0)->Peer();
    for (const Bytes& junk : {Bytes{}, Bytes{std::byte{0x96}}, Bytes{std::byte{0xdc}, std::byte{0x00}, std::byte{0x06}},
                              Bytes{std::byte{0x01}, std::byte{0x01}}})
      peer->Send(junk, DeliveryMethod::ReliableOrdered);
  });
  // Four datagrams are sent and at least three log lines expected; the exact number is left open.
  ASSERT_TRUE(WaitUntil([&] { return logs.Matching("no message").size() >= 3; }));
  // The connection has to outlive the junk: an ordinary request on the same session still gets its
  // answer.
  const auto time = kit.client->Executor()->Execute(SyncTime{});
  ExpectDone(time);
  EXPECT_TRUE(time.IsCompletedSuccessfully());
}

// A local UDP port free at the moment of asking.
uint16_t FreeUdpPort() {
  // The probe holds the port only until this function returns, which frees it for the transport to
  // bind.
  SilentPort probe;
  return probe.EndPoint().Port;
}

TEST(ReliableUdpLoopback, ThroughTheTcpRelayFromTheTransportsOwnPort) {
  LogRecorder logs;
  LoopbackServer server(logs);
  // Datagrams go from the client to the client relay, over TCP to the server relay, and from there
  // to the server's UDP port; replies come back the same way.
  relay::UdpNetWrapper serverRelay(relay::RelayServerSettings{.Listen = {rpc::IpAddress::V4(127, 0, 0, 1), 0},
                                                              .TargetPort = server.EndPoint().Port,
                                                              .MaxFrame = relay::kDefaultMaxFrame},
                                   logs.Factory().CreateLogger("Tests.ServerRelay"));
  ASSERT_TRUE(serverRelay.Start());
  // Settled before either user of it exists, because the client relay is told the port in its
  // settings and the client must then bind the very same one.
  const uint16_t transportPort = FreeUdpPort();
  // Built after the server relay has started, since its settings need the TCP port that relay
  // listens on.
  relay::UdpNetWrapper clientRelay(
      relay::RelayClientSettings{.Server = {rpc::IpAddress::V4(127, 0, 0, 1), serverRelay.TcpPort()},
                                 .ListenPort = 0,
                                 .TransportPort = transportPort,
                                 .MaxFrame = relay::kDefaultMaxFrame},
      logs.Factory().CreateLogger("Tests.ClientRelay"));
  ASSERT_TRUE(clientRelay.Start());
  // Two clients in turn, as the network manager rebuilds its client: both send from the port.
  for (int round = 0; round < 2; ++round) {
    // The kit is destroyed at the end of each round, which releases the port so that the second
    // client can bind it again.
    ClientKit kit(logs, "good-token", 2000, rpc::IpEndPoint{rpc::IpAddress::V4(127, 0, 0, 1), transportPort});
    const auto connect = kit.client->ConnectAsync(clientRelay.ListenIPEndPoint(), {});
    ExpectDone(connect);
    ASSERT_TRUE(connect.IsCompletedSuccessfully()) << round;
    const auto time = kit.client->Executor()->Execute(SyncTime{});
    ExpectDone(time);
    EXPECT_EQ(time.Result().Result, 1700000000000);
    ExpectDone(kit.client->DisconnectAsync());
  }
  // Both clients sent from the port the relay was told to expect, so it had no datagram to turn
  // away.
  EXPECT_FALSE(logs.Contains("dropped a datagram from port"));
  clientRelay.Close();
  serverRelay.Close();
}

}  // namespace
}  // namespace cairn::transport
