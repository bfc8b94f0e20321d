#include "net/transport/net_lib_session.h"

#include <string>

#include "net/rpc/rpc_errors.h"

namespace cairn::transport {

uint64_t LiteNetStatistics::operator[](std::string_view counterName) const {
  const PeerStatistics s = peer_->Statistics();
  if (counterName == "PacketLoss") return s.PacketLoss;
  if (counterName == "SequencedPacketLoss") return s.SequencedPacketLoss;
  if (counterName == "PacketLossPercent") return static_cast<uint64_t>(s.PacketLossPercent);
  throw rpc::NotSupportedError(std::string(counterName));
}

NetLibSession::NetLibSession(std::shared_ptr<EnetPeer> peer, std::vector<rpc::SessionProperty> properties)
    : QueuedSession(std::move(properties)), peer_(std::move(peer)), statistics_(peer_) {}

rpc::SessionState NetLibSession::State() const { return SessionExtensions::DecodeState(peer_->ConnectionState()); }

async::Task<void> NetLibSession::SendMessageAsync(std::span<const std::byte> data, rpc::DeliveryMode mode) {
  DeliveryMethod method = SessionExtensions::Convert(mode);
  if (!rpc::HasFlag(mode, rpc::DeliveryMode::Reliable) && peer_->MaxSinglePacketSize(method) < data.size())
    method = DeliveryMethod::ReliableOrdered;
  peer_->Send(data, method);
  return async::CompletedTask();
}

DeliveryMethod SessionExtensions::Convert(rpc::DeliveryMode mode) {
  using rpc::DeliveryMode;
  const bool reliable = rpc::HasFlag(mode, DeliveryMode::Reliable);
  if (reliable && rpc::HasFlag(mode, DeliveryMode::Ordered)) return DeliveryMethod::ReliableOrdered;
  if (reliable && rpc::HasFlag(mode, DeliveryMode::Sequenced)) return DeliveryMethod::ReliableSequenced;
  if (reliable) return DeliveryMethod::ReliableUnordered;
  if (mode == DeliveryMode::Sequenced) return DeliveryMethod::Sequenced;
  return DeliveryMethod::Unreliable;
}

rpc::SessionState SessionExtensions::DecodeState(uint32_t flags) {
  if ((flags & kIncoming) != 0) return rpc::SessionState::Opening;
  if ((flags & kConnected) != 0) return rpc::SessionState::Opened;
  if ((flags & (kShutdownRequested | kDisconnected)) != 0) return rpc::SessionState::Closed;
  return rpc::SessionState::Unknown;
}

std::optional<Bytes> SessionExtensions::GetPayload(const rpc::Session& session) {
  const rpc::PropertyValue value = session.Get(SessionConstants::DisconnectBytesPayload);
  if (!value.HasValue()) return std::nullopt;
  return value.Get<Bytes>();
}

std::optional<DisconnectReason> SessionExtensions::GetReason(const rpc::Session& session) {
  const rpc::PropertyValue value = session.Get(SessionConstants::DisconnectReason);
  if (const DisconnectReason* reason = value.TryGet<DisconnectReason>()) return *reason;
  return std::nullopt;
}

void SessionExtensions::FillDisconnectInfo(rpc::Session& session, const DisconnectInfo& info) {
  if (info.AdditionalData && !info.AdditionalData->empty())
    session.Set(SessionConstants::DisconnectBytesPayload, rpc::PropertyValue::Of(*info.AdditionalData));
  session.Set(SessionConstants::DisconnectReason, rpc::PropertyValue::Of(info.Reason));
}

}  // namespace cairn::transport
