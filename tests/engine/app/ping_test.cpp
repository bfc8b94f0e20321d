// The ping: a timed TCP connect to a literal address, and the recording host's scripted pings.

#include "engine/app/ping.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/app/application.h"

namespace cairn::engine {
namespace {

using namespace std::chrono_literals;

// Polls the ping until it is done, for at most a few seconds of real time.
bool Finish(Ping& ping) {
  const auto until = std::chrono::steady_clock::now() + 3s;
  while (!ping.IsDone()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

struct Listener {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  unsigned short port = 0;
  explicit Listener(bool listening) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    port = ntohs(address.sin_port);
    if (listening) ::listen(fd, 4);
  }
  ~Listener() { ::close(fd); }
};

TEST(PingTest, AHostThatAcceptsOrRefusesAnswersAndNoAddressOrNoAnswerFails) {
  Listener open(true);
  const auto accepted = StartTcpPing("127.0.0.1", open.port);
  ASSERT_TRUE(Finish(*accepted));
  EXPECT_GE(accepted->Time(), 0);

  Listener closed(false);  // bound, not listening: the connection is refused
  const auto refused = StartTcpPing("127.0.0.1", closed.port);
  ASSERT_TRUE(Finish(*refused));
  EXPECT_GE(refused->Time(), 0);

  for (const char* address : {"", "dns.example", "1.1.1", "::1::"}) {
    const auto unreadable = StartTcpPing(address);
    EXPECT_TRUE(unreadable->IsDone()) << address;
    EXPECT_LT(unreadable->Time(), 0) << address;
  }
}

TEST(PingTest, APingWithoutAnswerFailsAtItsLimit) {
  // A listener whose backlog is full holds further connections unanswered.
  Listener full(false);
  ::listen(full.fd, 0);
  const auto first = StartTcpPing("127.0.0.1", full.port, 50ms);
  const auto second = StartTcpPing("127.0.0.1", full.port, 50ms);
  const auto third = StartTcpPing("127.0.0.1", full.port, 50ms);
  for (const auto& ping : {first, second, third}) ASSERT_TRUE(Finish(*ping));
  EXPECT_LT(third->Time(), 0);
}

TEST(PingTest, TheRecordingHostAnswersAsScriptedPerAddress) {
  RecordingHost host;
  host.PingAnswers["1.1.1.1"] = 12;
  host.PingAnswers["8.8.8.8"] = std::nullopt;  // never answers
  EXPECT_EQ(host.StartPing("1.1.1.1")->Time(), 12);
  EXPECT_FALSE(host.StartPing("8.8.8.8")->IsDone());
  const auto unscripted = host.StartPing("9.9.9.9");
  EXPECT_TRUE(unscripted->IsDone());
  EXPECT_LT(unscripted->Time(), 0);
  EXPECT_EQ(host.PingedAddresses, (std::vector<std::string>{"1.1.1.1", "8.8.8.8", "9.9.9.9"}));
}

}  // namespace
}  // namespace cairn::engine
