#pragma once
// The serializer every layer of the RPC framework writes and reads through: messages,
// operations, results, error texts and connect payloads. The session argument is the session
// the data belongs to (null for a connect payload, and where a caller has none).
//
// Subclasses implement the five operations over RuntimeType, so the interface needs no
// template per value type; the typed forms below are what callers use. A failure to read or
// write raises (the asynchronous forms fail their task); reading never trusts the bytes.

#include <cstddef>
#include <span>

#include "core/records/value_types.h"
#include "engine/async/task.h"
#include "net/rpc/messages.h"
#include "net/rpc/runtime_type.h"
#include "platform/msgpack/format.h"

namespace cairn::rpc {

class Session;

class BaseSerializer {
 public:
  virtual ~BaseSerializer() = default;

  // The kind of a raw message, read without decoding the rest.
  virtual TypeMessage ReadMessageType(std::span<const std::byte> raw) const = 0;
  // Reads one value of type from raw into out (an object of that type).
  virtual void ReadValue(const RuntimeType& type, std::span<const std::byte> raw, Session* session, void* out) const = 0;
  virtual Bytes WriteValue(const RuntimeType& type, const void* value, Session* session) const = 0;
  // The same, completing asynchronously; raw (or value) and out must stay valid until the task ends.
  virtual async::Task<void> ReadValueAsync(const RuntimeType& type, std::span<const std::byte> raw, Session* session,
                                           void* out) const = 0;
  virtual async::Task<Bytes> WriteValueAsync(const RuntimeType& type, const void* value, Session* session) const = 0;

  template <class T>
  T Deserialize(std::span<const std::byte> raw, Session* session = nullptr) const {
    T value{};
    ReadValue(RuntimeTypeOf<T>(), raw, session, &value);
    return value;
  }
  template <class T>
  Bytes Serialize(const T& value, Session* session = nullptr) const {
    return WriteValue(RuntimeTypeOf<T>(), &value, session);
  }
  // raw must stay valid until the task ends.
  template <class T>
  async::Task<T> DeserializeAsync(std::span<const std::byte> raw, Session* session = nullptr) const {
    T value{};
    co_await ReadValueAsync(RuntimeTypeOf<T>(), raw, session, &value);
    co_return value;
  }
  template <class T>
  async::Task<Bytes> SerializeAsync(T value, Session* session = nullptr) const {
    co_return co_await WriteValueAsync(RuntimeTypeOf<T>(), &value, session);
  }
};

// MessagePack in the formats' array form, with a given option set. A message's kind is the one
// positive fixint at offset 1: the first element of its array. The asynchronous forms do their
// work within the call.
class MessagePackSerializer : public BaseSerializer {
 public:
  explicit MessagePackSerializer(msgpack::Options options = msgpack::Options::Network()) : options_(options) {}

  const msgpack::Options& Options() const noexcept { return options_; }

  // Fails (msgpack::Error) for fewer than 2 bytes or a byte at offset 1 that is no positive
  // fixint. The value is not checked against TypeMessage's members.
  TypeMessage ReadMessageType(std::span<const std::byte> raw) const override;
  void ReadValue(const RuntimeType& type, std::span<const std::byte> raw, Session* session, void* out) const override;
  Bytes WriteValue(const RuntimeType& type, const void* value, Session* session) const override;
  async::Task<void> ReadValueAsync(const RuntimeType& type, std::span<const std::byte> raw, Session* session,
                                   void* out) const override;
  async::Task<Bytes> WriteValueAsync(const RuntimeType& type, const void* value, Session* session) const override;

 private:
  msgpack::Options options_;
};

}  // namespace cairn::rpc
