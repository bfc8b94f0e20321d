// The UDP-over-TCP relay: its frame reassembly, and the client form between a UDP socket that
// stands for the transport and a TCP server on 127.0.0.1 (a plain socket, or the relay's own
// server form in front of a UDP echo), and the start-up's client relay with its ports. Every
// receive is bounded by a socket time-out.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "net/relay/client_relay.h"
#include "net/relay/relay_frames.h"
#include "net/relay/udp_net_wrapper.h"
#include "tests/support/logging/log_recorder.h"

namespace cairn::relay {
namespace {

using cairn::test::LogRecorder;

Bytes Text(std::string_view s) {
  Bytes b;
  for (char c : s) b.push_back(static_cast<std::byte>(c));
  return b;
}
Bytes Frame(const Bytes& datagram) {
  Bytes out(2);
  WriteFrameHeader(out.data(), datagram.size());
  out.insert(out.end(), datagram.begin(), datagram.end());
  return out;
}

// Feeds reads into a reader; the datagrams it delivered, and whether it went on.
struct Fed {
  std::vector<Bytes> Datagrams;
  bool Whole = true;
};
Fed Feed(FrameReader& reader, const std::vector<Bytes>& reads) {
  Fed fed;
  for (const Bytes& read : reads) {
    auto free = reader.Free();
    EXPECT_LE(read.size(), free.size());
    std::copy(read.begin(), read.end(), free.begin());
    fed.Whole = reader.Commit(read.size(), [&](std::span<const std::byte> d) { fed.Datagrams.emplace_back(d.begin(), d.end()); });
    if (!fed.Whole) break;
  }
  return fed;
}

TEST(RelayFrames, Reassembly) {
  Bytes two = Frame(Text("ab"));
  const Bytes second = Frame(Text("cde"));
  two.insert(two.end(), second.begin(), second.end());
  {
    FrameReader reader;
    const Fed fed = Feed(reader, {two});
    EXPECT_EQ(fed.Datagrams, (std::vector<Bytes>{Text("ab"), Text("cde")}));
  }
  {
    FrameReader reader;
    const Bytes f = Frame(Text("split"));
    EXPECT_TRUE(Feed(reader, {Bytes(f.begin(), f.begin() + 3)}).Datagrams.empty());
    EXPECT_EQ(Feed(reader, {Bytes(f.begin() + 3, f.end())}).Datagrams, std::vector<Bytes>{Text("split")});
    EXPECT_EQ(reader.Held(), 0u);
  }
  {
    // Two bytes alone wait, even when they announce an empty datagram.
    FrameReader reader;
    EXPECT_TRUE(Feed(reader, {Frame({})}).Datagrams.empty());
    EXPECT_EQ(Feed(reader, {Frame(Text("x"))}).Datagrams, (std::vector<Bytes>{Bytes{}, Text("x")}));
  }
  {
    // The largest datagram travels as a frame of 1,500 bytes; one over the maximum ends the stream.
    FrameReader reader;
    const Bytes largest(kMaxDatagram, std::byte{7});
    EXPECT_EQ(Frame(largest).size(), 1500u);
    EXPECT_EQ(Feed(reader, {Frame(largest)}).Datagrams.size(), 1u);
    Bytes over(2);
    WriteFrameHeader(over.data(), kDefaultMaxFrame + 1);
    over.push_back(std::byte{1});
    const Fed fed = Feed(reader, {over});
    EXPECT_FALSE(fed.Whole);
    EXPECT_EQ(reader.RefusedLength(), kDefaultMaxFrame + 1);
  }
}

int TimedSocket(int type) {
  const int fd = socket(AF_INET, type, 0);
  timeval limit{20, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  return fd;
}
sockaddr_in Loop(uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(port);
  return a;
}
uint16_t Bind(int fd, uint16_t port = 0) {
  sockaddr_in a = Loop(port);
  EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  socklen_t n = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
  return ntohs(a.sin_port);
}
void SendTo(int fd, uint16_t port, const Bytes& data) {
  const sockaddr_in a = Loop(port);
  sendto(fd, data.data(), data.size(), 0, reinterpret_cast<const sockaddr*>(&a), sizeof a);
}
Bytes ReceiveDatagram(int fd) {
  Bytes buffer(4096);
  const ssize_t n = recv(fd, buffer.data(), buffer.size(), 0);
  buffer.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return buffer;
}
// Reads exactly n bytes from a stream; fewer when it ends.
Bytes ReceiveStream(int fd, size_t n) {
  Bytes out(n);
  size_t got = 0;
  while (got < n) {
    const ssize_t r = recv(fd, out.data() + got, n - got, 0);
    if (r <= 0) break;
    got += static_cast<size_t>(r);
  }
  out.resize(got);
  return out;
}
int AcceptOne(int listener) {
  const int fd = accept(listener, nullptr, nullptr);
  timeval limit{20, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  return fd;
}

TEST(UdpNetWrapper, TheClientFormForwardsOnlyTheTransportsDatagramsAndReopensItsConnection) {
  LogRecorder logs;
  const int server = TimedSocket(SOCK_STREAM);
  const uint16_t serverPort = Bind(server);
  listen(server, 4);
  const int transport = TimedSocket(SOCK_DGRAM);
  const uint16_t transportPort = Bind(transport);
  const int stranger = TimedSocket(SOCK_DGRAM);
  Bind(stranger);

  UdpNetWrapper relay(RelayClientSettings{.Server = {rpc::IpAddress::V4(127, 0, 0, 1), serverPort},
                                          .ListenPort = 0,
                                          .TransportPort = transportPort,
                                          .MaxFrame = kDefaultMaxFrame},
                      logs.Factory().CreateLogger("Tests.Relay"));
  ASSERT_TRUE(relay.Start());
  const uint16_t relayPort = relay.ListenIPEndPoint().Port;

  // The first datagram opens the TCP connection.
  SendTo(transport, relayPort, Text("hello"));
  int tcp = AcceptOne(server);
  ASSERT_GE(tcp, 0);
  EXPECT_EQ(ReceiveStream(tcp, 7), Frame(Text("hello")));

  // Another local process is not taken: its datagram is dropped, the transport's next one
  // is the next frame.
  SendTo(stranger, relayPort, Text("inject"));
  ASSERT_TRUE([&] {
    for (int i = 0; i < 20000 && !logs.Contains("dropped a datagram from port"); ++i) usleep(1000);
    return logs.Contains("dropped a datagram from port");
  }());
  SendTo(transport, relayPort, Text("next"));
  EXPECT_EQ(ReceiveStream(tcp, 6), Frame(Text("next")));

  // Two frames in one write come back as two datagrams, in order, to the transport only.
  Bytes both = Frame(Text("one"));
  const Bytes two = Frame(Text("two"));
  both.insert(both.end(), two.begin(), two.end());
  send(tcp, both.data(), both.size(), 0);
  EXPECT_EQ(ReceiveDatagram(transport), Text("one"));
  EXPECT_EQ(ReceiveDatagram(transport), Text("two"));

  // The server closes: the relay stays, and the next datagram connects again.
  close(tcp);
  ASSERT_TRUE([&] {
    for (int i = 0; i < 20000 && !logs.Contains("closed by the other end"); ++i) usleep(1000);
    return logs.Contains("closed by the other end");
  }());
  SendTo(transport, relayPort, Text("again"));
  tcp = AcceptOne(server);
  ASSERT_GE(tcp, 0);
  EXPECT_EQ(ReceiveStream(tcp, 7), Frame(Text("again")));

  // A frame over the maximum closes the connection with a log line.
  Bytes over(2);
  WriteFrameHeader(over.data(), kDefaultMaxFrame + 1);
  over.push_back(std::byte{1});
  send(tcp, over.data(), over.size(), 0);
  EXPECT_TRUE(ReceiveStream(tcp, 1).empty());
  EXPECT_TRUE(logs.Contains("over the maximum of 2998"));

  // A second relay on the same listen port cannot bind, and says so.
  UdpNetWrapper second(RelayClientSettings{.Server = {}, .ListenPort = relayPort, .TransportPort = transportPort,
                                           .MaxFrame = kDefaultMaxFrame},
                       logs.Factory().CreateLogger("Tests.Relay"));
  EXPECT_FALSE(second.Start());
  EXPECT_TRUE(logs.Contains("could not bind 127.0.0.1:" + std::to_string(relayPort)));

  relay.Close();
  close(tcp);
  close(server);
  close(transport);
  close(stranger);
}

TEST(UdpNetWrapper, ClientAndServerFormsCarryDatagramsBothWays) {
  EXPECT_EQ(RelayClientSettings{}.ListenPort, 50555);
  LogRecorder logs;
  const int game = TimedSocket(SOCK_DGRAM);
  const uint16_t gamePort = Bind(game);
  UdpNetWrapper serverRelay(RelayServerSettings{.Listen = {rpc::IpAddress::V4(127, 0, 0, 1), 0},
                                                .TargetPort = gamePort,
                                                .MaxFrame = kDefaultMaxFrame},
                            logs.Factory().CreateLogger("Tests.ServerRelay"));
  ASSERT_TRUE(serverRelay.Start());
  const int transport = TimedSocket(SOCK_DGRAM);
  const uint16_t transportPort = Bind(transport);
  UdpNetWrapper clientRelay(
      RelayClientSettings{.Server = {rpc::IpAddress::V4(127, 0, 0, 1), serverRelay.TcpPort()},
                          .ListenPort = 0,
                          .TransportPort = transportPort,
                          .MaxFrame = kDefaultMaxFrame},
      logs.Factory().CreateLogger("Tests.ClientRelay"));
  ASSERT_TRUE(clientRelay.Start());

  const Bytes largest(kMaxDatagram, std::byte{0x5a});
  SendTo(transport, clientRelay.ListenIPEndPoint().Port, largest);
  sockaddr_in from{};
  socklen_t fromSize = sizeof from;
  Bytes buffer(4096);
  const ssize_t n = recvfrom(game, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &fromSize);
  ASSERT_EQ(n, static_cast<ssize_t>(kMaxDatagram));
  buffer.resize(static_cast<size_t>(n));
  EXPECT_EQ(buffer, largest);
  // The game server answers the port the datagram came from.
  const Bytes answer = Text("welcome");
  sendto(game, answer.data(), answer.size(), 0, reinterpret_cast<sockaddr*>(&from), fromSize);
  EXPECT_EQ(ReceiveDatagram(transport), answer);

  clientRelay.Close();
  serverRelay.Close();
  close(game);
  close(transport);
}

// The start-up's relay listens on its port, or where the system chooses when another holds it,
// and takes the datagrams of the transport's end point it names.
TEST(ClientRelay, ListensOnItsPortOrElsewhereWhenTakenAndCarriesTheTransportsDatagrams) {
  LogRecorder logs;
  const int server = TimedSocket(SOCK_STREAM);
  const rpc::IpEndPoint serverEnd{rpc::IpAddress::V4(127, 0, 0, 1), Bind(server)};
  listen(server, 4);
  const int probe = TimedSocket(SOCK_DGRAM);
  const uint16_t freePort = Bind(probe);
  close(probe);
  const int holder = TimedSocket(SOCK_DGRAM);
  const uint16_t takenPort = Bind(holder);

  ClientRelay own(logs.Factory().CreateLogger("Tests.Relay"), freePort);
  EXPECT_FALSE(own.TransportEndPoint());
  EXPECT_EQ(own.Start(serverEnd).Port, freePort);
  EXPECT_THROW(own.Start(serverEnd), std::logic_error);

  ClientRelay displaced(logs.Factory().CreateLogger("Tests.Relay"), takenPort);
  const rpc::IpEndPoint local = displaced.Start(serverEnd);
  EXPECT_NE(local.Port, takenPort);
  EXPECT_EQ(displaced.ListenEndPoint(), local);
  EXPECT_TRUE(logs.Contains("The relay's port 127.0.0.1:" + std::to_string(takenPort) + " is taken"));
  ASSERT_TRUE(displaced.TransportEndPoint());
  const int transport = TimedSocket(SOCK_DGRAM);
  ASSERT_EQ(Bind(transport, displaced.TransportEndPoint()->Port), displaced.TransportEndPoint()->Port);
  SendTo(transport, local.Port, Text("hello"));
  const int tcp = AcceptOne(server);
  ASSERT_GE(tcp, 0);
  EXPECT_EQ(ReceiveStream(tcp, 7), Frame(Text("hello")));

  close(tcp);
  close(transport);
  close(holder);
  close(server);
}

}  // namespace
}  // namespace cairn::relay
