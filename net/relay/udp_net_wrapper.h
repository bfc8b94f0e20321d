#pragma once
// Carries the reliable-UDP transport's datagrams over one TCP connection, for game servers
// reached by TCP. The client form listens for datagrams on 127.0.0.1 and forwards them, framed
// (relay_frames.h), to the server; the server's frames come back as datagrams. The server form
// accepts TCP connections and delivers each one's frames as datagrams to a UDP port on
// 127.0.0.1, and that port's answers back.
//
// Each form accepts datagrams from one known port only: the client form from the transport's
// own port (the transport binds it, so the client may be rebuilt after a failed connect and
// still send from it), the server form from the port it delivers to. A datagram from any other
// local process is dropped, so nobody else can inject traffic or take the route over.
//
// A frame announcing more than the maximum closes the TCP connection with a log line. When the
// TCP connection closes or fails, the client form keeps its UDP listener open and connects
// again on the next datagram.
//
// One thread of the relay's own waits on every socket; Close() (or destruction) ends it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/logging/logger.h"
#include "net/relay/relay_frames.h"
#include "net/rpc/end_point.h"

namespace cairn::relay {

struct RelayClientSettings {
  // The game server's TCP end point.
  rpc::IpEndPoint Server;
  // The loopback UDP port the transport is pointed at instead of the server.
  uint16_t ListenPort = 50555;
  // The local UDP port the transport sends from (it binds there); only its datagrams are taken.
  uint16_t TransportPort = 0;
  size_t MaxFrame = kDefaultMaxFrame;
};

struct RelayServerSettings {
  // Where the TCP listener binds.
  rpc::IpEndPoint Listen;
  // The loopback UDP port that receives the delivered datagrams (and whose answers go back).
  uint16_t TargetPort = 0;
  size_t MaxFrame = kDefaultMaxFrame;
};

class UdpNetWrapper {
 public:
  static constexpr int kBuffSize = 1024 * 1024;

  UdpNetWrapper(RelayClientSettings settings, std::shared_ptr<ILogger> logger);
  UdpNetWrapper(RelayServerSettings settings, std::shared_ptr<ILogger> logger);
  ~UdpNetWrapper();
  UdpNetWrapper(const UdpNetWrapper&) = delete;
  UdpNetWrapper& operator=(const UdpNetWrapper&) = delete;

  // Binds and starts the relay's thread; false, with the reason logged, when a socket cannot
  // be bound (the listen port taken, say).
  bool Start();
  // Client form: the end point the transport is given instead of the server.
  rpc::IpEndPoint ListenIPEndPoint() const;
  // Server form: the TCP port it listens on.
  uint16_t TcpPort() const;
  // Ends the thread and closes every socket.
  void Close();

 private:
  struct Link;
  void Run();
  void OnDatagram(Link& link);
  // False when the link is gone.
  bool OnTcp(Link& link);
  void CloseTcp(Link& link);
  bool ConnectTcp(Link& link);
  void Accept();

  const bool server_;
  RelayClientSettings client_;
  RelayServerSettings serverSettings_;
  const std::shared_ptr<ILogger> logger_;
  int wake_[2] = {-1, -1};
  int listener_ = -1;
  uint16_t boundPort_ = 0;
  std::vector<std::unique_ptr<Link>> links_;
  std::thread thread_;
  std::mutex closeMutex_;
};

}  // namespace cairn::relay
