#pragma once
// The serializer the RPC framework writes and reads every contract message through: the
// formatter chain in the network option set (strings of 32 to 255 bytes as str8, byte arrays
// under bin headers), the session ignored.
//
// Reading never looks past the range it is given. The asynchronous forms do their work within
// the call and raise there: they never hand back a failed task.

#include <cstddef>
#include <span>

#include "net/contract/network_contract.h"
#include "net/rpc/serializer.h"

namespace cairn::contract {

class NetworkSerializer final : public rpc::MessagePackSerializer {
 public:
  NetworkSerializer() : MessagePackSerializer(msgpack::Options::Network()) {}

  // The kind at byte 1 of a message, after checking that byte 0 is the one-byte array header
  // of an envelope (0x90 to 0x9f: shorter and longer envelopes are read alike). Anything else
  // fails with msgpack::Error, so a datagram that is no envelope is never taken for one; fewer
  // than two bytes with ArgumentOutOfRangeError.
  rpc::TypeMessage ReadMessageType(std::span<const std::byte> raw) const override;

  async::Task<void> ReadValueAsync(const rpc::RuntimeType& type, std::span<const std::byte> raw,
                                   rpc::Session* session, void* out) const override;
  async::Task<Bytes> WriteValueAsync(const rpc::RuntimeType& type, const void* value,
                                     rpc::Session* session) const override;
};

// Whether raw could be an envelope: at least two bytes, a one-byte array header, then a
// positive fixint. What every transport checks before a datagram reaches a session.
bool LooksLikeEnvelope(std::span<const std::byte> raw) noexcept;

}  // namespace cairn::contract
