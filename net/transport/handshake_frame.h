#pragma once
// The handshake of the reliable-UDP transport. ENet's own connect and disconnect data is one
// 32-bit number, too small for a connect payload or a refusal record, so both travel in a
// frame of our own on channel 0, the reliable ordered channel that also carries every reliable
// message: a frame is thus never overtaken by the messages around it.
//
//   byte 0    0xc1, the one byte that begins no MessagePack value, so a frame is never taken
//             for a message and a message never for a frame
//   byte 1    the kind: 1 connect, 2 accept, 3 close
//   bytes 2-  connect: the connect payload; accept: nothing; close: the disconnect payload
//             (a refusal record, or empty)
//
// The client sends connect as soon as ENet reports the link; the listener answers accept, or
// close and a disconnect. The session opens only with the accept. A close frame from either
// side precedes the disconnect that ends the session, and its payload is what the peer's close
// observers find as the disconnect payload.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "core/records/value_types.h"

namespace cairn::transport {

enum class HandshakeKind : uint8_t { Connect = 1, Accept = 2, Close = 3 };

struct HandshakeFrame {
  HandshakeKind Kind = HandshakeKind::Connect;
  std::span<const std::byte> Payload;
};

inline constexpr std::byte kHandshakeMarker{0xc1};
// The largest payload a frame may carry: a connect payload or a refusal record is a few
// hundred bytes; more is no handshake.
inline constexpr size_t kMaxHandshakePayload = 16 * 1024;

Bytes EncodeHandshakeFrame(HandshakeKind kind, std::span<const std::byte> payload = {});
// Whether a received packet is meant as a frame (its first byte is the marker).
inline bool IsHandshakeFrame(std::span<const std::byte> packet) noexcept {
  return !packet.empty() && packet[0] == kHandshakeMarker;
}
// The frame in packet, or nothing for a packet that is no well-formed frame: too short, no
// marker, an unknown kind, an accept with a payload, or a payload over kMaxHandshakePayload.
// The payload is a view into packet.
std::optional<HandshakeFrame> ParseHandshakeFrame(std::span<const std::byte> packet) noexcept;

}  // namespace cairn::transport
