#pragma once
// A ping: whether an address answers, and how long it took. The game's is a timed TCP connect
// (TcpPing); tests script one per address (RecordingHost). Polled from the main thread: IsDone
// moves it on without waiting.

#include <chrono>
#include <memory>
#include <string_view>

namespace cairn::engine {

class Ping {
 public:
  virtual ~Ping() = default;
  virtual bool IsDone() = 0;
  // The round-trip time in milliseconds once done; negative when the address did not answer.
  virtual int Time() const = 0;
};

// Connects to port of address (an IPv4 or IPv6 literal; no name is looked up) without blocking.
// The host's answer, a connection or a refusal, is the round trip; no answer within limit, an
// unreadable address or a network error is a failure. Each IsDone polls the socket once.
std::shared_ptr<Ping> StartTcpPing(std::string_view address, unsigned short port = 53,
                                   std::chrono::milliseconds limit = std::chrono::seconds(5));

// A ping that is done from the start with the given time (negative: failed), or never done.
std::shared_ptr<Ping> DonePing(int timeMs);
std::shared_ptr<Ping> SilentPing();

}  // namespace cairn::engine
