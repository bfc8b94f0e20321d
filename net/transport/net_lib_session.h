#pragma once
// The RPC session over a peer of the reliable-UDP transport, its statistics, and the helpers
// that map delivery modes to channels and record why a peer went.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/rpc/queued_session.h"
#include "net/rpc/session_collection.h"
#include "net/transport/enet_manager.h"

namespace cairn::transport {

struct SessionConstants {
  static constexpr std::string_view DisconnectBytesPayload = "disconnectPayload";
  static constexpr std::string_view DisconnectReason = "disconnectReason";
};

// The transport's counters of one peer.
class LiteNetStatistics final : public rpc::NetworkStatistics {
 public:
  explicit LiteNetStatistics(std::shared_ptr<const EnetPeer> peer) : peer_(std::move(peer)) {}
  uint64_t ReceivedBytes() const override { return peer_->Statistics().BytesReceived; }
  uint64_t SentBytes() const override { return peer_->Statistics().BytesSent; }
  uint64_t SentPackets() const override { return peer_->Statistics().PacketsSent; }
  uint64_t ReceivedPackets() const override { return peer_->Statistics().PacketsReceived; }
  // "PacketLoss", "SequencedPacketLoss", "PacketLossPercent" (rounded down); NotSupportedError,
  // whose message is the name, for any other.
  uint64_t operator[](std::string_view counterName) const override;
  std::string ToString() const override { return peer_->Statistics().ToString(); }

 private:
  const std::shared_ptr<const EnetPeer> peer_;
};

class NetLibSession final : public rpc::QueuedSession {
 public:
  explicit NetLibSession(std::shared_ptr<EnetPeer> peer, std::vector<rpc::SessionProperty> properties = {});

  rpc::IpEndPoint NetworkAddress() const override { return peer_->EndPoint(); }
  const void* UntypedConnection() const override { return peer_.get(); }
  int64_t Id() const override { return peer_->Id(); }
  const rpc::NetworkStatistics* Statistics() const override { return &statistics_; }
  void SendClose(std::optional<std::span<const std::byte>> payload) override { peer_->Disconnect(payload); }
  rpc::SessionState State() const override;
  // On the channel of the mode; an unreliable or sequenced message too large for one packet
  // goes reliable ordered. Completes at once: the transport queues the bytes.
  async::Task<void> SendMessageAsync(std::span<const std::byte> data, rpc::DeliveryMode mode) override;

  const std::shared_ptr<EnetPeer>& Peer() const noexcept { return peer_; }

 private:
  const std::shared_ptr<EnetPeer> peer_;
  LiteNetStatistics statistics_;
};

// Makes the session of each peer the client opens.
class SessionFactory final : public rpc::IFactory<std::shared_ptr<EnetPeer>, std::shared_ptr<rpc::Session>> {
 public:
  std::shared_ptr<rpc::Session> Create(std::shared_ptr<EnetPeer> peer) override {
    return std::make_shared<NetLibSession>(std::move(peer));
  }
};

struct SessionExtensions {
  // The channel of a delivery mode: reliable and ordered, then reliable and sequenced, then
  // reliable, then exactly sequenced, else unreliable.
  static DeliveryMethod Convert(rpc::DeliveryMode mode);
  // The session state of a peer's flags: incoming gives Opening, else connected Opened, else
  // shutdown requested or disconnected Closed, else (an outgoing attempt) Unknown.
  static rpc::SessionState DecodeState(uint32_t flags);
  // The disconnect payload, or nothing; InvalidCastError for a value of another kind.
  static std::optional<Bytes> GetPayload(const rpc::Session& session);
  // The disconnect reason, or nothing when absent or of another kind.
  static std::optional<DisconnectReason> GetReason(const rpc::Session& session);
  // Stores a copy of a non-empty additional payload under "disconnectPayload", and the reason
  // under "disconnectReason".
  static void FillDisconnectInfo(rpc::Session& session, const DisconnectInfo& info);
};

}  // namespace cairn::transport
