// Handshake frames as a peer sends them. A frame that parses must encode back to exactly the
// packet it came from, and stay within its limit; anything else is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "net/transport/handshake_frame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cairn::transport;
  const std::span<const std::byte> packet(reinterpret_cast<const std::byte*>(data), size);
  const auto frame = ParseHandshakeFrame(packet);
  if (!frame) return 0;
  if (!IsHandshakeFrame(packet) || frame->Payload.size() > kMaxHandshakePayload) std::abort();
  if (frame->Kind == HandshakeKind::Accept && !frame->Payload.empty()) std::abort();
  const cairn::Bytes again = EncodeHandshakeFrame(frame->Kind, frame->Payload);
  if (again.size() != size || !std::equal(again.begin(), again.end(), packet.begin())) std::abort();
  return 0;
}
