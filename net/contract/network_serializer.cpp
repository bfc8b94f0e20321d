/*
 * Checks the first bytes of a message, a one-byte MessagePack array header and then the kind,
 * before MessagePackSerializer reads it, and wraps the synchronous value calls in tasks that are
 * already complete.
 */
#include "net/contract/network_serializer.h"

#include <string>

#include "net/rpc/rpc_errors.h"
#include "platform/msgpack/format.h"

namespace cairn::contract {

// The test that does not throw: 0x93 0x05 passes, while 0x93 0x80 fails because the kind must be a
// one-byte integer from 0 to 127.
bool LooksLikeEnvelope(std::span<const std::byte> raw) noexcept {
  if (raw.size() < 2) return false;
  const auto header = static_cast<uint8_t>(raw[0]);
  const auto kind = static_cast<uint8_t>(raw[1]);
  return header >= 0x90 && header <= 0x9f && kind <= 0x7f;
}

rpc::TypeMessage NetworkSerializer::ReadMessageType(std::span<const std::byte> raw) const {
  if (raw.size() < 2)
    throw rpc::ArgumentOutOfRangeError("rawBytes: a message of " + std::to_string(raw.size()) +
                                       " bytes has no kind at offset 1");
  {
    // The kind sits at offset 1 only after a one-byte header, 0x90 to 0x9f for 0 to 15 elements;
    // after 0xdc, the 16-bit array header, a length byte would be there.
    const auto header = static_cast<uint8_t>(raw[0]);
    if (header < 0x90 || header > 0x9f)
      throw msgpack::Error(msgpack::ErrorCode::WrongType, 0,
                           "message type: expected a one-byte array header at offset 0, found " +
                               std::string(msgpack::FormatName(msgpack::FormatOf(header))));
  }
  return MessagePackSerializer::ReadMessageType(raw);
}

// Not a coroutine: out is filled before the task is returned, and an exception leaves the call
// itself, not the task.
async::Task<void> NetworkSerializer::ReadValueAsync(const rpc::RuntimeType& type, std::span<const std::byte> raw,
                                                    rpc::Session* session, void* out) const {
  ReadValue(type, raw, session, out);
  return async::CompletedTask();
}

async::Task<Bytes> NetworkSerializer::WriteValueAsync(const rpc::RuntimeType& type, const void* value,
                                                      rpc::Session* session) const {
  return async::FromResult(WriteValue(type, value, session));
}

}  // namespace cairn::contract
