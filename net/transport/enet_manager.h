#pragma once
// The reliable-UDP transport on ENet, in both roles: a client that connects to one server, and
// a listener that accepts peers (for loopback tests and local tools). The RPC layer sees only
// this file: ENet's own header stays in enet_manager.cpp.
//
// ENet is not thread-safe; a manager keeps its host behind one lock. PollEvents (the owner's
// event loop) services the host under the lock and collects what happened, then delivers the
// callbacks without it, one at a time, so a callback may send, disconnect or stop the manager.
// Sends and disconnects come from any thread.
//
// The handshake (handshake_frame.h) runs inside the manager: a client peer is connected only
// once the listener accepted its connect payload, and a refusal or close record sent by the
// other side reaches OnPeerDisconnected as the disconnect's additional data. Every packet is
// checked before use: frames are parsed strictly, messages must look like an array-form
// envelope (a one-byte array header, then a positive fixint), and nothing reaches a callback
// from a peer that is not connected.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>

#include "core/logging/logger.h"
#include "core/records/enum.h"
#include "core/records/value_types.h"
#include "net/rpc/end_point.h"
#include "net/rpc/session.h"

namespace cairn::transport {

// The five channel kinds a message may travel on.
enum class DeliveryMethod : uint8_t {
  Unreliable = 0,
  ReliableUnordered = 1,
  Sequenced = 2,
  ReliableOrdered = 3,
  ReliableSequenced = 4,
};
CAIRN_ENUM(DeliveryMethod, "Transport.DeliveryMethod", Unreliable, ReliableUnordered, Sequenced, ReliableOrdered,
           ReliableSequenced);

// Why a peer went.
enum class DisconnectReason : uint8_t {
  ConnectionFailed = 0,       // no answer to the connect: the link timed out before any accept
  Timeout = 1,                // the connected peer stopped answering
  RemoteConnectionClose = 2,  // the other side closed the session
  DisconnectPeerCalled = 3,   // this side closed it
  ConnectionRejected = 4,     // the listener refused the connect payload
  InvalidProtocol = 5,        // a handshake frame out of place, or malformed
};
CAIRN_ENUM(DisconnectReason, "Transport.DisconnectReason", ConnectionFailed, Timeout, RemoteConnectionClose,
           DisconnectPeerCalled, ConnectionRejected, InvalidProtocol);

struct DisconnectInfo {
  DisconnectReason Reason = DisconnectReason::ConnectionFailed;
  // The payload of the close frame the other side sent, when it sent one.
  std::optional<Bytes> AdditionalData;
};

// A peer's connection-state flags.
enum PeerFlag : uint32_t {
  kIncoming = 1,           // a listener's peer whose connect is not yet accepted
  kOutgoing = 2,           // a client's peer whose connect is not yet accepted
  kConnected = 4,          // accepted
  kShutdownRequested = 8,  // this side asked to disconnect
  kDisconnected = 16,      // gone
};

struct PeerStatistics {
  uint64_t PacketsSent = 0;
  uint64_t PacketsReceived = 0;
  uint64_t BytesSent = 0;
  uint64_t BytesReceived = 0;
  // Reliable packets ENet had to send again in its current loss period.
  uint64_t PacketLoss = 0;
  // ENet does not report dropped sequenced packets; always 0.
  uint64_t SequencedPacketLoss = 0;
  // ENet's running mean of the loss, in percent.
  double PacketLossPercent = 0;

  std::string ToString() const;
};

namespace detail {
struct HostCore;
}

class EnetManager;

// One peer of a manager. It stays valid after the peer went: it then sends nothing.
class EnetPeer {
 public:
  int32_t Id() const noexcept { return id_; }
  const rpc::IpEndPoint& EndPoint() const noexcept { return endPoint_; }
  uint32_t Flags() const noexcept { return flags_.load(std::memory_order_acquire); }
  // The peer's one connection state as a flag, as sessions read it: gone, else shutting down,
  // else whether it is incoming, outgoing or connected. Flags() keeps what the peer went through
  // (a disconnected peer that had been accepted still holds kConnected).
  uint32_t ConnectionState() const noexcept { return ConnectionStateOf(Flags()); }
  static constexpr uint32_t ConnectionStateOf(uint32_t held) noexcept {
    if ((held & kDisconnected) != 0) return kDisconnected;
    if ((held & kShutdownRequested) != 0) return kShutdownRequested;
    return held & (kIncoming | kOutgoing | kConnected);
  }

  // Queues data (copied) on the channel of method and flushes; false when the peer is not
  // connected or ENet refused the packet. Any thread.
  bool Send(std::span<const std::byte> data, DeliveryMethod method);
  // Closes the session: the payload travels in a close frame ahead of the disconnect. Nothing
  // when the peer is already gone. Any thread.
  void Disconnect(std::optional<std::span<const std::byte>> payload = std::nullopt);
  // The largest message that travels as one packet on method's channel; 0 once gone.
  size_t MaxSinglePacketSize(DeliveryMethod method) const;
  PeerStatistics Statistics() const;

 private:
  friend class EnetManager;
  EnetPeer(std::shared_ptr<detail::HostCore> core, int32_t id, rpc::IpEndPoint endPoint, uint32_t flags)
      : core_(std::move(core)), id_(id), endPoint_(std::move(endPoint)), flags_(flags) {}

  const std::shared_ptr<detail::HostCore> core_;
  const int32_t id_;
  const rpc::IpEndPoint endPoint_;
  std::atomic<uint32_t> flags_;
  std::atomic<uint64_t> packetsSent_{0};
  std::atomic<uint64_t> packetsReceived_{0};
  std::atomic<uint64_t> bytesSent_{0};
  std::atomic<uint64_t> bytesReceived_{0};
  // Guarded by the core's lock.
  void* enetPeer_ = nullptr;
  Bytes connectPayload_;
  std::optional<Bytes> closePayload_;
  bool requested_ = false;
};

// What a manager tells its owner; every call comes from PollEvents.
class INetEventListener {
 public:
  virtual ~INetEventListener() = default;
  virtual void OnPeerConnected(std::shared_ptr<EnetPeer> peer) = 0;
  virtual void OnPeerDisconnected(std::shared_ptr<EnetPeer> peer, DisconnectInfo info) = 0;
  virtual void OnNetworkError(const rpc::IpEndPoint& endPoint, int32_t socketError) = 0;
  // message keeps ENet's packet alive until it goes: no copy.
  virtual void OnNetworkReceive(std::shared_ptr<EnetPeer> peer, rpc::ReceivedMessage message,
                                DeliveryMethod method) = 0;
  // Listener role: the connect payload of a new peer. Nothing accepts it; a record (encoded)
  // refuses it, and the peer receives the record with its disconnect.
  virtual std::optional<Bytes> OnConnectionRequest(const EnetPeer&, std::span<const std::byte>) {
    return std::nullopt;
  }
};

struct ManagerOptions {
  // How long a peer may stay silent (and a connect unanswered) before it is dropped.
  uint32_t DisconnectTimeoutMs = 5000;
  // The largest message ENet assembles or sends; larger ones are refused.
  size_t MaximumPacketSize = 4 * 1024 * 1024;
  // Client role: the local address and port the host binds to; no port (the default) lets the
  // system choose. Set when the datagrams must come from a known port (the TCP relay). When set,
  // the source is asked instead, as the host is made: the port may be learnt after the client.
  std::optional<rpc::IpEndPoint> LocalEndPoint;
  std::function<std::optional<rpc::IpEndPoint>()> LocalEndPointSource{};
};

class EnetManager {
 public:
  EnetManager(INetEventListener& listener, std::shared_ptr<ILogger> logger);
  ~EnetManager();
  EnetManager(const EnetManager&) = delete;
  EnetManager& operator=(const EnetManager&) = delete;

  // Read when the host is made, and for each new peer.
  ManagerOptions& Options() noexcept { return options_; }

  // Client role: makes the host; true when it runs (also when it ran already). A bind failure
  // is logged and answers false.
  bool Start();
  // Listener role on endPoint (port 0: the system chooses; LocalPort tells which).
  bool StartListening(const rpc::IpEndPoint& endPoint, size_t peerLimit = 16);
  bool IsRunning() const;
  uint16_t LocalPort() const;
  // Drops every peer at once (ENet tells them) and destroys the host; no callback follows for
  // them. Harmless when not running; any thread, a callback included.
  void Stop();

  // Client role: starts the link to an IPv4 end point; the connect payload goes in the first
  // frame. InvalidOperationError when not running; ArgumentError for another address family
  // or a payload over the frame's limit.
  std::shared_ptr<EnetPeer> Connect(const rpc::IpEndPoint& remote, std::span<const std::byte> connectData);

  // Services the host and delivers what happened. One caller at a time (the event loop).
  void PollEvents();

 private:
  struct Pending;
  void Handle(void* event, std::vector<Pending>& out);
  void HandleFrame(EnetPeer& peer, std::span<const std::byte> packet, std::vector<Pending>& out,
                   const std::shared_ptr<EnetPeer>& shared);
  void Violation(EnetPeer& peer, std::string_view what);
  void Deliver(Pending& pending);
  bool StartHost(const rpc::IpEndPoint* bind, size_t peerLimit, bool listener);

  INetEventListener& listener_;
  const std::shared_ptr<ILogger> logger_;
  ManagerOptions options_;
  const std::shared_ptr<detail::HostCore> core_;
  // Guarded by the core's lock.
  std::unordered_map<int32_t, std::shared_ptr<EnetPeer>> peers_;
  int32_t nextId_ = 1;
  bool listener_role_ = false;
};

}  // namespace cairn::transport
