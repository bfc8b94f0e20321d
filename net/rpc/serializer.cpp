/*
 * Reads and writes single values as MessagePack by calling the function pointers a RuntimeType
 * carries, with the options given at construction. Both directions pass through RequireFormat
 * first, so a type without a format raises std::logic_error before a null pointer could be called.
 * The asynchronous pair wraps the synchronous pair and returns tasks that are already finished.
 */
#include "net/rpc/serializer.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "platform/msgpack/reader.h"
#include "platform/msgpack/writer.h"

namespace cairn::rpc {
namespace {

void RequireFormat(const RuntimeType& type) {
  if (!type.HasFormat()) throw std::logic_error("The type " + type.FullName + " has no binary format");
}

}  // namespace

TypeMessage MessagePackSerializer::ReadMessageType(std::span<const std::byte> raw) const {
  if (raw.size() < 2)
    throw msgpack::Error(msgpack::ErrorCode::NotEnoughBytes, raw.size(),
                         "message type: a message of " + std::to_string(raw.size()) + " bytes has no type");
  const auto code = static_cast<uint8_t>(raw[1]);
  // A positive fixint is one byte from 0x00 to 0x7F that is its own value, so the byte can be cast
  // directly. The bytes 92 03 give kind 3; 92 CC 03 is rejected, because CC opens a longer integer
  // form.
  if (msgpack::FormatOf(code) != msgpack::Format::PositiveFixInt)
    throw msgpack::Error(msgpack::ErrorCode::WrongType, 1,
                         "message type: expected a positive fixint at offset 1, found " +
                             std::string(msgpack::FormatName(msgpack::FormatOf(code))));
  return static_cast<TypeMessage>(code);
}

void MessagePackSerializer::ReadValue(const RuntimeType& type, std::span<const std::byte> raw, Session*,
                                      void* out) const {
  RequireFormat(type);
  msgpack::Reader reader(raw, options_);
  type.Read(reader, out);
}

Bytes MessagePackSerializer::WriteValue(const RuntimeType& type, const void* value, Session*) const {
  RequireFormat(type);
  msgpack::Writer writer(options_);
  type.Write(writer, value);
  return writer.TakeBytes();
}

async::Task<void> MessagePackSerializer::ReadValueAsync(const RuntimeType& type, std::span<const std::byte> raw,
                                                        Session* session, void* out) const {
  // A throw becomes a failed task, so callers meet the failure where they await it and not at the
  // call.
  try {
    ReadValue(type, raw, session, out);
  } catch (...) {
    return async::FromException(std::current_exception());
  }
  return async::CompletedTask();
}

async::Task<Bytes> MessagePackSerializer::WriteValueAsync(const RuntimeType& type, const void* value,
                                                          Session* session) const {
  try {
    return async::FromResult(WriteValue(type, value, session));
  } catch (...) {
    return async::FromException<Bytes>(std::current_exception());
  }
}

}  // namespace cairn::rpc
