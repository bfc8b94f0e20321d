/*
 * Drives one ENet host behind a HostCore that the manager shares with its peers. Connect, or a
 * link arriving at a listener, creates an EnetPeer in peers_ and stores its raw address in the
 * ENet peer's data, which is how later events find it. PollEvents has Handle and HandleFrame turn
 * ENet events into Pending entries, which Deliver then passes to the listener. The client sends
 * its connect frame once ENet reports the link up, and the listener answers with accept or close.
 * An accept is what sets kConnected, which Send and message receipt both require. Start must
 * precede Connect, and Stop detaches the peers before it destroys the host.
 */
#include "net/transport/enet_manager.h"

#include <enet/enet.h>

#include <cstring>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/logging/message_template.h"
#include "net/contract/network_serializer.h"
#include "net/rpc/rpc_errors.h"
#include "net/transport/handshake_frame.h"

namespace cairn::transport {
namespace detail {

// Held by shared_ptr from the manager and from each of its peers, so a peer that outlives the
// manager can still lock Mutex and find Host null.
struct HostCore {
  std::mutex Mutex;
  ENetHost* Host = nullptr;
  // Moves on at every Stop: a batch collected before it is not delivered after it.
  uint64_t Generation = 0;
  // A copy of the manager's option taken when the host is made, because peers reach the core but
  // not the manager. Changing the option later has no effect on a running host.
  size_t MaximumPacketSize = 0;
};

}  // namespace detail

namespace {

// The data of ENet's own disconnect command.
constexpr enet_uint32 kClosedByPeer = 1;
constexpr enet_uint32 kProtocolViolation = 2;

// Channel 0 carries the handshake and every reliable message, in order; channel 1 the others.
constexpr enet_uint8 kReliableChannel = 0;
constexpr enet_uint8 kUnreliableChannel = 1;
// Both sides ask for two channels; a send on a channel number the link does not have is refused by
// ENet.
constexpr size_t kChannels = 2;

// The local static makes the initialisation run once even when managers are built on several
// threads. If it throws, the static stays uninitialised and the next manager tries again.
void InitializeEnet() {
  static const bool initialized = [] {
    if (enet_initialize() != 0) throw std::runtime_error("ENet could not be initialised");
    return true;
  }();
  (void)initialized;
}

ENetAddress ToEnet(const rpc::IpEndPoint& endPoint) {
  if (endPoint.Address.GetFamily() != rpc::IpAddress::Family::V4)
    throw rpc::ArgumentError("The reliable-UDP transport reaches IPv4 end points only: " + endPoint.ToString());
  ENetAddress address{};
  std::memcpy(&address.host, endPoint.Address.Bytes().data(), 4);
  address.port = endPoint.Port;
  return address;
}

rpc::IpEndPoint FromEnet(const ENetAddress& address) {
  uint8_t b[4];
  std::memcpy(b, &address.host, 4);
  return {rpc::IpAddress::V4(b[0], b[1], b[2], b[3]), address.port};
}

enet_uint8 ChannelOf(DeliveryMethod method) {
  switch (method) {
    case DeliveryMethod::ReliableOrdered:
    case DeliveryMethod::ReliableUnordered:
    case DeliveryMethod::ReliableSequenced: return kReliableChannel;
    default: return kUnreliableChannel;
  }
}

enet_uint32 PacketFlagsOf(DeliveryMethod method) {
  switch (method) {
    case DeliveryMethod::ReliableOrdered:
    case DeliveryMethod::ReliableUnordered:
    case DeliveryMethod::ReliableSequenced: return ENET_PACKET_FLAG_RELIABLE;
    case DeliveryMethod::Sequenced: return 0;  // ENet's unreliable packets are sequenced
    case DeliveryMethod::Unreliable: return ENET_PACKET_FLAG_UNSEQUENCED;
  }
  return ENET_PACKET_FLAG_RELIABLE;
}

// The sender's method does not travel with the packet, so this rebuilds it from the channel and
// ENet's flags. A message sent as ReliableUnordered or ReliableSequenced is therefore reported as
// ReliableOrdered.
DeliveryMethod MethodOf(enet_uint8 channel, enet_uint32 flags) {
  if (channel == kReliableChannel) return DeliveryMethod::ReliableOrdered;
  return (flags & ENET_PACKET_FLAG_UNSEQUENCED) != 0 ? DeliveryMethod::Unreliable : DeliveryMethod::Sequenced;
}

// The caller must hold the core's lock. ENet copies data into the packet, so the caller's buffer
// may go as soon as this returns.
bool SendLocked(ENetHost* host, ENetPeer* peer, enet_uint8 channel, std::span<const std::byte> data,
                enet_uint32 flags) {
  ENetPacket* packet = enet_packet_create(data.data(), data.size(), flags);
  if (packet == nullptr) return false;
  // ENet owns the packet only when the send succeeds; after a refusal it is still ours and would
  // leak if it were not destroyed here.
  if (enet_peer_send(peer, channel, packet) < 0) {
    enet_packet_destroy(packet);
    return false;
  }
  // Without the flush the packet would wait for the next PollEvents.
  enet_host_flush(host);
  return true;
}

}  // namespace

std::string PeerStatistics::ToString() const {
  return "BytesReceived: " + std::to_string(BytesReceived) + ", PacketsReceived: " + std::to_string(PacketsReceived) +
         ", BytesSent: " + std::to_string(BytesSent) + ", PacketsSent: " + std::to_string(PacketsSent) +
         ", PacketLoss: " + std::to_string(PacketLoss) + ", PacketLossPercent: " + std::to_string(PacketLossPercent);
}

bool EnetPeer::Send(std::span<const std::byte> data, DeliveryMethod method) {
  std::lock_guard lock(core_->Mutex);
  // kConnected stays set after Disconnect, so this test alone does not stop later sends; ENet
  // refuses them because its own peer has left the connected state.
  if (enetPeer_ == nullptr || core_->Host == nullptr || (Flags() & kConnected) == 0) return false;
  if (data.size() > core_->MaximumPacketSize) return false;
  if (!SendLocked(core_->Host, static_cast<ENetPeer*>(enetPeer_), ChannelOf(method), data, PacketFlagsOf(method)))
    return false;
  // Only messages are counted here: handshake frames go through SendLocked directly. The received
  // counters differ, as Handle adds to them before it looks for a handshake frame.
  packetsSent_.fetch_add(1, std::memory_order_relaxed);
  bytesSent_.fetch_add(data.size(), std::memory_order_relaxed);
  return true;
}

void EnetPeer::Disconnect(std::optional<std::span<const std::byte>> payload) {
  std::lock_guard lock(core_->Mutex);
  if (enetPeer_ == nullptr || core_->Host == nullptr) return;
  auto* peer = static_cast<ENetPeer*>(enetPeer_);
  // Set before ENet is told, so that the disconnect event is reported as DisconnectPeerCalled and
  // not as a timeout or a remote close.
  flags_.fetch_or(kShutdownRequested, std::memory_order_acq_rel);
  if (payload) {
    // A payload over the limit is cut to it, unlike in Connect, which throws.
    const Bytes frame = EncodeHandshakeFrame(HandshakeKind::Close, payload->subspan(0, std::min(payload->size(), kMaxHandshakePayload)));
    SendLocked(core_->Host, peer, kReliableChannel, frame, ENET_PACKET_FLAG_RELIABLE);
  }
  // Later: what is queued (the close frame) goes first.
  enet_peer_disconnect_later(peer, kClosedByPeer);
  enet_host_flush(core_->Host);
}

size_t EnetPeer::MaxSinglePacketSize(DeliveryMethod method) const {
  std::lock_guard lock(core_->Mutex);
  if (enetPeer_ == nullptr) return 0;
  // ENet splits and reassembles reliable packets itself, so the configured maximum is the only
  // limit on this channel.
  if (ChannelOf(method) == kReliableChannel) return core_->MaximumPacketSize;
  const auto* peer = static_cast<const ENetPeer*>(enetPeer_);
  const size_t overhead = sizeof(ENetProtocolHeader) + sizeof(ENetProtocolSendUnsequenced);
  // The comparison keeps the unsigned subtraction from wrapping to a huge size.
  return peer->mtu > overhead ? peer->mtu - overhead : 0;
}

PeerStatistics EnetPeer::Statistics() const {
  PeerStatistics s;
  s.PacketsSent = packetsSent_.load(std::memory_order_relaxed);
  s.PacketsReceived = packetsReceived_.load(std::memory_order_relaxed);
  s.BytesSent = bytesSent_.load(std::memory_order_relaxed);
  s.BytesReceived = bytesReceived_.load(std::memory_order_relaxed);
  std::lock_guard lock(core_->Mutex);
  // The counters above are atomics and need no lock, but enetPeer_ is cleared by Stop and by the
  // disconnect event. Once it is null both loss figures stay 0.
  if (enetPeer_ != nullptr) {
    const auto* peer = static_cast<const ENetPeer*>(enetPeer_);
    s.PacketLoss = peer->packetsLost;
    // ENet keeps the mean as a fraction of 65536, so a packetLoss of 16384 gives 25 percent.
    s.PacketLossPercent = 100.0 * peer->packetLoss / static_cast<double>(ENET_PEER_PACKET_LOSS_SCALE);
  }
  return s;
}

// One collected event, waiting to be delivered without the lock. The entries are built with
// positional braces, so the order of the fields matters; those that a kind does not use stay
// empty.
struct EnetManager::Pending {
  enum class Kind { Connected, Disconnected, Receive, Request, Error } What;
  std::shared_ptr<EnetPeer> Peer;
  DisconnectInfo Info;
  rpc::ReceivedMessage Message;
  DeliveryMethod Method = DeliveryMethod::ReliableOrdered;
  Bytes Payload;
};

EnetManager::EnetManager(INetEventListener& listener, std::shared_ptr<ILogger> logger)
    : listener_(listener), logger_(std::move(logger)), core_(std::make_shared<detail::HostCore>()) {
  InitializeEnet();
}

EnetManager::~EnetManager() { Stop(); }

bool EnetManager::StartHost(const rpc::IpEndPoint* bind, size_t peerLimit, bool listener) {
  std::lock_guard lock(core_->Mutex);
  // A running host is left as it is: the new address, peer limit and role are ignored.
  if (core_->Host != nullptr) return true;
  ENetAddress address{};
  if (bind != nullptr) address = ToEnet(*bind);
  // A null address leaves the choice of port to the system; the two zeros set no bandwidth limit
  // in either direction.
  ENetHost* host = enet_host_create(bind != nullptr ? &address : nullptr, peerLimit, kChannels, 0, 0);
  if (host == nullptr) {
    LogTemplate(*logger_, LogLevel::Error, "The transport could not bind {endPoint}",
                {bind != nullptr ? bind->ToString() : std::string("any port")});
    return false;
  }
  host->maximumPacketSize = options_.MaximumPacketSize;
  core_->Host = host;
  core_->MaximumPacketSize = options_.MaximumPacketSize;
  listener_role_ = listener;
  return true;
}

bool EnetManager::Start() {
  const std::optional<rpc::IpEndPoint> local =
      options_.LocalEndPointSource ? options_.LocalEndPointSource() : options_.LocalEndPoint;
  // One peer slot, since a client has a single server. A second Connect while the first link still
  // holds the slot gets no peer from ENet and throws.
  return StartHost(local ? &*local : nullptr, 1, false);
}

bool EnetManager::StartListening(const rpc::IpEndPoint& endPoint, size_t peerLimit) {
  return StartHost(&endPoint, peerLimit, true);
}

bool EnetManager::IsRunning() const {
  std::lock_guard lock(core_->Mutex);
  return core_->Host != nullptr;
}

uint16_t EnetManager::LocalPort() const {
  std::lock_guard lock(core_->Mutex);
  return core_->Host != nullptr ? core_->Host->address.port : 0;
}

void EnetManager::Stop() {
  std::lock_guard lock(core_->Mutex);
  if (core_->Host == nullptr) return;
  // Peers may still be held by their users, so each is detached and marked gone before
  // enet_host_destroy frees the ENet peers they point to. enet_peer_disconnect_now raises no
  // event, so the flags have to be set here.
  for (auto& [id, peer] : peers_) {
    if (peer->enetPeer_ != nullptr) {
      enet_peer_disconnect_now(static_cast<ENetPeer*>(peer->enetPeer_), kClosedByPeer);
      static_cast<ENetPeer*>(peer->enetPeer_)->data = nullptr;
    }
    peer->enetPeer_ = nullptr;
    peer->flags_.fetch_or(kShutdownRequested | kDisconnected, std::memory_order_acq_rel);
  }
  peers_.clear();
  enet_host_destroy(core_->Host);
  core_->Host = nullptr;
  // Tells PollEvents that the rest of its batch is stale, even if a callback has started a new
  // host in the meantime.
  ++core_->Generation;
}

std::shared_ptr<EnetPeer> EnetManager::Connect(const rpc::IpEndPoint& remote, std::span<const std::byte> connectData) {
  // The address and the payload are checked before the host is touched, so a bad argument leaves
  // no half-made peer behind.
  const ENetAddress address = ToEnet(remote);
  if (connectData.size() > kMaxHandshakePayload)
    throw rpc::ArgumentError("A connect payload of " + std::to_string(connectData.size()) + " bytes is over the " +
                             std::to_string(kMaxHandshakePayload) + " a handshake carries");
  std::lock_guard lock(core_->Mutex);
  if (core_->Host == nullptr || listener_role_) throw rpc::InvalidOperationError("The transport is not running as a client");
  ENetPeer* enetPeer = enet_host_connect(core_->Host, &address, kChannels, 0);
  if (enetPeer == nullptr) throw rpc::InvalidOperationError("The transport has no free peer for " + remote.ToString());
  // The 0 keeps ENet's default retry limit. Equal minimum and maximum make the option's value the
  // one time that decides.
  enet_peer_timeout(enetPeer, 0, options_.DisconnectTimeoutMs, options_.DisconnectTimeoutMs);
  auto peer = std::shared_ptr<EnetPeer>(new EnetPeer(core_, nextId_++, remote, kOutgoing));
  peer->enetPeer_ = enetPeer;
  // Kept until ENet reports the link up; Handle sends it then as the first frame.
  peer->connectPayload_.assign(connectData.begin(), connectData.end());
  // A raw pointer that owns nothing: the entry in peers_ keeps the object alive for as long as
  // ENet may hand this address back.
  enetPeer->data = peer.get();
  peers_.emplace(peer->Id(), peer);
  enet_host_flush(core_->Host);
  return peer;
}

// Drops the peer at once, discarding what is queued for it. It stays in peers_ until ENet reports
// the disconnect, and the other side receives kProtocolViolation as the event's data.
void EnetManager::Violation(EnetPeer& peer, std::string_view what) {
  LogTemplate(*logger_, LogLevel::Warning, "Dropped peer {peer}: {what}", {peer.EndPoint().ToString(), std::string(what)});
  peer.flags_.fetch_or(kShutdownRequested, std::memory_order_acq_rel);
  enet_peer_disconnect(static_cast<ENetPeer*>(peer.enetPeer_), kProtocolViolation);
}

void EnetManager::HandleFrame(EnetPeer& peer, std::span<const std::byte> packet, std::vector<Pending>& out,
                              const std::shared_ptr<EnetPeer>& shared) {
  const std::optional<HandshakeFrame> frame = ParseHandshakeFrame(packet);
  if (!frame) return Violation(peer, "a malformed handshake frame");
  const uint32_t flags = peer.Flags();
  switch (frame->Kind) {
    case HandshakeKind::Connect:
      // kIncoming stays set until Deliver accepts the peer, so requested_ is what catches a second
      // connect frame that arrives before the answer.
      if (!listener_role_ || (flags & kIncoming) == 0 || peer.requested_)
        return Violation(peer, "a connect frame out of place");
      peer.requested_ = true;
      out.push_back({Pending::Kind::Request, shared, {}, {}, {}, Bytes(frame->Payload.begin(), frame->Payload.end())});
      return;
    case HandshakeKind::Accept:
      if (listener_role_ || (flags & kOutgoing) == 0) return Violation(peer, "an accept frame out of place");
      // Flags 2 (kOutgoing) become 4 (kConnected). With kOutgoing gone, a repeated accept fails
      // the test above and counts as a violation.
      peer.flags_.store((flags & ~kOutgoing) | kConnected, std::memory_order_release);
      out.push_back({Pending::Kind::Connected, shared, {}, {}, {}, {}});
      return;
    case HandshakeKind::Close:
      // Only stored: the disconnect that follows carries it to the listener as AdditionalData.
      peer.closePayload_ = Bytes(frame->Payload.begin(), frame->Payload.end());
      return;
  }
}

// Called with the lock held, so it must not call the listener; what the owner should hear of goes
// into out.
void EnetManager::Handle(void* rawEvent, std::vector<Pending>& out) {
  ENetEvent& event = *static_cast<ENetEvent*>(rawEvent);
  switch (event.type) {
    case ENET_EVENT_TYPE_CONNECT: {
      // Null data means that this side did not start the link. A listener takes it as a new peer,
      // while a client resets it without telling anyone.
      if (event.peer->data == nullptr) {
        if (!listener_role_) {
          enet_peer_reset(event.peer);
          return;
        }
        auto peer = std::shared_ptr<EnetPeer>(new EnetPeer(core_, nextId_++, FromEnet(event.peer->address), kIncoming));
        peer->enetPeer_ = event.peer;
        event.peer->data = peer.get();
        enet_peer_timeout(event.peer, 0, options_.DisconnectTimeoutMs, options_.DisconnectTimeoutMs);
        peers_.emplace(peer->Id(), std::move(peer));
        return;
      }
      // The link is one that Connect started. ENet's part is done, but the peer is not connected
      // until the accept frame arrives.
      auto& peer = *static_cast<EnetPeer*>(event.peer->data);
      const Bytes frame = EncodeHandshakeFrame(HandshakeKind::Connect, peer.connectPayload_);
      SendLocked(core_->Host, event.peer, kReliableChannel, frame, ENET_PACKET_FLAG_RELIABLE);
      return;
    }
    case ENET_EVENT_TYPE_RECEIVE: {
      // Frees the packet on each early return; for a message, the ReceivedMessage shares ownership
      // and keeps the bytes valid after the lock is released.
      std::shared_ptr<ENetPacket> packet(event.packet, &enet_packet_destroy);
      auto* peer = static_cast<EnetPeer*>(event.peer->data);
      if (peer == nullptr) return;
      const auto it = peers_.find(peer->Id());
      if (it == peers_.end()) return;
      const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(packet->data), packet->dataLength);
      peer->packetsReceived_.fetch_add(1, std::memory_order_relaxed);
      peer->bytesReceived_.fetch_add(bytes.size(), std::memory_order_relaxed);
      // Frames count only on the reliable channel; the same bytes on the other one are treated as
      // an ordinary message.
      if (event.channelID == kReliableChannel && IsHandshakeFrame(bytes)) return HandleFrame(*peer, bytes, out, it->second);
      if ((peer->Flags() & kConnected) == 0) return;  // nothing before the accept
      if (!contract::LooksLikeEnvelope(bytes)) {
        LogTemplate(*logger_, LogLevel::Warning, "Dropped a datagram of {size} bytes from {peer}: no message",
                    {std::to_string(bytes.size()), peer->EndPoint().ToString()});
        return;
      }
      out.push_back({Pending::Kind::Receive, it->second, {}, rpc::ReceivedMessage(packet, bytes),
                     MethodOf(event.channelID, packet->flags), {}});
      return;
    }
    case ENET_EVENT_TYPE_DISCONNECT: {
      auto* raw = static_cast<EnetPeer*>(event.peer->data);
      // ENet uses its peer slots again. A pointer left here would make the next incoming link in
      // this slot look like one that Connect started.
      event.peer->data = nullptr;
      if (raw == nullptr) return;
      const auto it = peers_.find(raw->Id());
      if (it == peers_.end()) return;
      std::shared_ptr<EnetPeer> peer = it->second;
      peers_.erase(it);
      // fetch_or returns the flags as they were before, so kConnected here tells whether the peer
      // had ever been accepted.
      const uint32_t flags = peer->flags_.fetch_or(kDisconnected, std::memory_order_acq_rel);
      peer->enetPeer_ = nullptr;
      const bool accepted = (flags & kConnected) != 0;
      DisconnectInfo info;
      // The order decides. Flags 12 (connected, shutdown requested) give DisconnectPeerCalled
      // whether or not the data is 1. Flags 4 with data 1 give RemoteConnectionClose, and with
      // data 0 Timeout. A client still at flags 2 gets ConnectionRejected or ConnectionFailed
      // instead.
      if (event.data == kProtocolViolation) info.Reason = DisconnectReason::InvalidProtocol;
      else if ((flags & kShutdownRequested) != 0) info.Reason = DisconnectReason::DisconnectPeerCalled;
      else if (event.data == kClosedByPeer)
        info.Reason = accepted ? DisconnectReason::RemoteConnectionClose : DisconnectReason::ConnectionRejected;
      else info.Reason = accepted ? DisconnectReason::Timeout : DisconnectReason::ConnectionFailed;
      info.AdditionalData = std::move(peer->closePayload_);
      // A listener's peer that was never accepted had no session to close.
      if (listener_role_ && !accepted) return;
      out.push_back({Pending::Kind::Disconnected, std::move(peer), std::move(info), {}, {}, {}});
      return;
    }
    default: return;
  }
}

// Runs without the lock, because the mutex is not recursive: a callback that sends or stops would
// otherwise block on itself.
void EnetManager::Deliver(Pending& p) {
  switch (p.What) {
    case Pending::Kind::Connected: return listener_.OnPeerConnected(p.Peer);
    case Pending::Kind::Disconnected: return listener_.OnPeerDisconnected(p.Peer, std::move(p.Info));
    case Pending::Kind::Receive: return listener_.OnNetworkReceive(p.Peer, std::move(p.Message), p.Method);
    // ENet reports neither an end point nor an error code for a failed service call, so an empty
    // end point and -1 stand in.
    case Pending::Kind::Error: return listener_.OnNetworkError(rpc::IpEndPoint{}, -1);
    case Pending::Kind::Request: {
      const std::optional<Bytes> refusal = listener_.OnConnectionRequest(*p.Peer, p.Payload);
      {
        std::lock_guard lock(core_->Mutex);
        // Read again under the lock: the peer may have gone, or the host stopped, while the
        // listener was deciding. Then neither an answer nor OnPeerConnected follows.
        auto* peer = static_cast<ENetPeer*>(p.Peer->enetPeer_);
        if (peer == nullptr || core_->Host == nullptr) return;
        if (refusal) {
          const Bytes frame = EncodeHandshakeFrame(
              HandshakeKind::Close, std::span<const std::byte>(*refusal).subspan(0, std::min(refusal->size(), kMaxHandshakePayload)));
          SendLocked(core_->Host, peer, kReliableChannel, frame, ENET_PACKET_FLAG_RELIABLE);
          p.Peer->flags_.fetch_or(kShutdownRequested, std::memory_order_acq_rel);
          enet_peer_disconnect_later(peer, kClosedByPeer);
          enet_host_flush(core_->Host);
          return;
        }
        // The accept is queued before kConnected is set, under one lock, so a Send from another
        // thread cannot put a message ahead of it on the reliable channel.
        SendLocked(core_->Host, peer, kReliableChannel, EncodeHandshakeFrame(HandshakeKind::Accept),
                   ENET_PACKET_FLAG_RELIABLE);
        // Flags 1 (kIncoming) become 4 (kConnected).
        p.Peer->flags_.store((p.Peer->Flags() & ~kIncoming) | kConnected, std::memory_order_release);
      }
      return listener_.OnPeerConnected(p.Peer);
    }
  }
}

void EnetManager::PollEvents() {
  std::vector<Pending> batch;
  uint64_t generation = 0;
  {
    std::lock_guard lock(core_->Mutex);
    if (core_->Host == nullptr) return;
    // If the batch is collected at generation 3 and a callback calls Stop, the count becomes 4 and
    // the remaining entries are dropped. Testing Host for null would miss a stop followed by a new
    // start.
    generation = core_->Generation;
    ENetEvent event;
    int serviced = 0;
    while ((serviced = enet_host_service(core_->Host, &event, 0)) > 0) Handle(&event, batch);
    // Events collected before the failure are still delivered, ahead of the error.
    if (serviced < 0) batch.push_back({Pending::Kind::Error, nullptr, {}, {}, {}, {}});
  }
  for (Pending& p : batch) {
    {
      std::lock_guard lock(core_->Mutex);
      if (core_->Generation != generation) return;  // stopped by a callback: its peers are gone
    }
    Deliver(p);
  }
}

}  // namespace cairn::transport
