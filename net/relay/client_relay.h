#pragma once
// The client's relay towards a game server reached by TCP, as the start-up starts it when the
// running version's record asks for one: the client form of UdpNetWrapper, plus the two loopback
// ports it needs. The transport is pointed at ListenEndPoint instead of the server and sends from
// TransportEndPoint, the only port whose datagrams the relay takes.
//
// It listens on 127.0.0.1 at its listen port (50555), or at a port the system chooses when that
// one is taken (another game on this machine), so a busy port does not stop the start; the
// transport is given whichever it is. Once started it runs until it goes.

#include <cstdint>
#include <memory>
#include <optional>

#include "core/logging/logger.h"
#include "net/relay/udp_net_wrapper.h"
#include "net/rpc/end_point.h"

namespace cairn::relay {

class ClientRelay {
 public:
  explicit ClientRelay(std::shared_ptr<ILogger> logger, uint16_t listenPort = RelayClientSettings{}.ListenPort);
  ClientRelay(const ClientRelay&) = delete;
  ClientRelay& operator=(const ClientRelay&) = delete;

  // Starts the relay towards server and answers the end point the transport is to be given.
  // std::runtime_error naming the reason when it cannot start; std::logic_error when it runs.
  rpc::IpEndPoint Start(const rpc::IpEndPoint& server);
  bool IsRunning() const { return wrapper_ != nullptr; }
  // None before Start.
  std::optional<rpc::IpEndPoint> ListenEndPoint() const;
  std::optional<rpc::IpEndPoint> TransportEndPoint() const;

 private:
  std::shared_ptr<ILogger> logger_;
  uint16_t listenPort_;
  uint16_t transportPort_ = 0;
  std::unique_ptr<UdpNetWrapper> wrapper_;
};

}  // namespace cairn::relay
