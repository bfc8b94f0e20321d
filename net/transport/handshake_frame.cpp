#include "net/transport/handshake_frame.h"

namespace cairn::transport {

Bytes EncodeHandshakeFrame(HandshakeKind kind, std::span<const std::byte> payload) {
  Bytes out;
  out.reserve(2 + payload.size());
  out.push_back(kHandshakeMarker);
  out.push_back(static_cast<std::byte>(kind));
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

std::optional<HandshakeFrame> ParseHandshakeFrame(std::span<const std::byte> packet) noexcept {
  if (packet.size() < 2 || packet[0] != kHandshakeMarker) return std::nullopt;
  const auto kind = static_cast<uint8_t>(packet[1]);
  if (kind < 1 || kind > 3) return std::nullopt;
  const std::span<const std::byte> payload = packet.subspan(2);
  if (payload.size() > kMaxHandshakePayload) return std::nullopt;
  if (static_cast<HandshakeKind>(kind) == HandshakeKind::Accept && !payload.empty()) return std::nullopt;
  return HandshakeFrame{static_cast<HandshakeKind>(kind), payload};
}

}  // namespace cairn::transport
