/*
 * Starts the client's UDP-to-TCP relay on loopback and hands back the address the transport must
 * use. Start first probes for ports by binding and releasing them, then gives the chosen numbers
 * to a UdpNetWrapper. The wrapper pointer doubles as the running state: while it is null, both end
 * point getters answer nothing.
 */
#include "net/relay/client_relay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include "core/logging/message_template.h"

namespace cairn::relay {
namespace {

// Binds a UDP socket on 127.0.0.1 at port (0: the system chooses) and lets it go again: the
// port bound, or none with errno set.
std::optional<uint16_t> TryLoopbackUdpPort(uint16_t port) {
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return std::nullopt;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(port);
  socklen_t size = sizeof a;
  std::optional<uint16_t> bound;
  // Binding to port 0 leaves the choice to the system, so getsockname overwrites the address with
  // the real port. If either call fails, the result stays empty.
  if (bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) == 0) {
    bound = ntohs(a.sin_port);
  }
  // close may change errno, and Start puts it into its messages, so the value from the failed call
  // is carried across.
  const int error = errno;
  close(fd);
  errno = error;
  return bound;
}

}  // namespace

ClientRelay::ClientRelay(std::shared_ptr<ILogger> logger, uint16_t listenPort)
    : logger_(std::move(logger)), listenPort_(listenPort) {}

rpc::IpEndPoint ClientRelay::Start(const rpc::IpEndPoint& server) {
  if (wrapper_) throw std::logic_error("the TCP relay runs already");
  const std::optional<uint16_t> transport = TryLoopbackUdpPort(0);
  if (!transport) {
    throw std::runtime_error("the TCP relay towards " + server.ToString() +
                             " found no loopback port for the transport: " + std::strerror(errno));
  }
  uint16_t listen = listenPort_;
  // A configured port of 0 needs no probe. A taken port, say 50555, turns into 0 here instead of
  // failing the start.
  if (listen != 0 && !TryLoopbackUdpPort(listen)) {
    LogTemplate(*logger_, LogLevel::Warning, "The relay's port 127.0.0.1:{port} is taken ({error}); it listens where the system chooses",
                {std::to_string(listen), std::strerror(errno)});
    listen = 0;
  }
  auto wrapper = std::make_unique<UdpNetWrapper>(
      RelayClientSettings{.Server = server, .ListenPort = listen, .TransportPort = *transport, .MaxFrame = kDefaultMaxFrame},
      logger_);
  if (!wrapper->Start()) {
    throw std::runtime_error("the TCP relay towards " + server.ToString() + " could not start; the log tells why");
  }
  // Members are set only once the wrapper has started, so after a throw the relay still counts as
  // not running and Start may be called again.
  transportPort_ = *transport;
  wrapper_ = std::move(wrapper);
  // Asked of the wrapper, because listen may be 0 here.
  const rpc::IpEndPoint local = wrapper_->ListenIPEndPoint();
  LogTemplate(*logger_, LogLevel::Information, "The relay carries the game server {server} from {local}",
              {server.ToString(), local.ToString()});
  return local;
}

std::optional<rpc::IpEndPoint> ClientRelay::ListenEndPoint() const {
  if (!wrapper_) return std::nullopt;
  return wrapper_->ListenIPEndPoint();
}

std::optional<rpc::IpEndPoint> ClientRelay::TransportEndPoint() const {
  if (!wrapper_) return std::nullopt;
  return rpc::IpEndPoint{rpc::IpAddress::V4(127, 0, 0, 1), transportPort_};
}

}  // namespace cairn::relay
