#pragma once
// The game's serializer: everything the logic turns into bytes on the device goes through its
// one instance (command arguments, module states, the command log, the offline upload).
//
// Its formatter chain is the core's (core/formats/formatter.h) with the game's record
// declarations behind it, so the bytes are the core serializer's. It keeps two option sets:
// Options (OldSpec mode), which all its operations use, and OptionsWithoutOldSpec,
// which only the network serializer takes. Bytes written under either read back under either.
//
// Failures come out as formats::SerializationError, naming the type, with the formatter's error
// as its cause. The asynchronous forms do their work within the call and hand any failure over
// through the returned future instead of raising it.

#include <cstddef>
#include <future>
#include <memory>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/formats/formats.h"
#include "core/modules/serializer_base.h"

namespace cairn {

class CompositeResolverSerializer final : public SerializerBase {
 public:
  // The one instance of the process.
  static const CompositeResolverSerializer& Instance();
  // The same instance as the logic core's settings take it. It lives for the whole process and
  // has no mutable state, so every holder may share it.
  static std::shared_ptr<SerializerBase> Shared();

  const msgpack::Options Options = msgpack::Options::OldSpecMode();
  const msgpack::Options OptionsWithoutOldSpec = msgpack::Options::Network();

  // Exactly one MessagePack value; an absent class value (an empty Nullable) is c0.
  template <class T>
  Bytes Serialize(const T& value) const {
    return formats::Write<T>(value, Options);
  }

  // One value read from the start of data; bytes after it are not examined.
  template <class T>
  T Deserialize(std::span<const std::byte> data) const {
    return formats::Read<T>(data, Options);
  }

  // One value read from data[offset, offset + count), never past its end.
  template <class T>
  T Deserialize(std::span<const std::byte> data, size_t offset, size_t count) const {
    return Deserialize<T>(Slice(data, offset, count));
  }

  // The bytes of Serialize, as an operation that is complete on return; a failure faults it.
  template <class T>
  std::future<Bytes> SerializeAsync(const T& value) const {
    std::promise<Bytes> done;
    try {
      done.set_value(Serialize<T>(value));
    } catch (...) {
      done.set_exception(std::current_exception());
    }
    return done.get_future();
  }

  template <class T>
  std::future<T> DeserializeAsync(std::span<const std::byte> data, size_t offset, size_t count) const {
    std::promise<T> done;
    try {
      done.set_value(Deserialize<T>(data, offset, count));
    } catch (...) {
      done.set_exception(std::current_exception());
    }
    return done.get_future();
  }

  // Writes the bytes of Serialize at the stream's position and leaves it after them (not
  // flushed, rewound or closed). Encoding and stream failures fault the returned operation.
  template <class T>
  std::future<void> SerializeToStream(std::ostream& stream, const T& content) const {
    std::promise<void> done;
    try {
      const Bytes bytes = Serialize<T>(content);
      WriteAll(stream, bytes);
      done.set_value();
    } catch (...) {
      done.set_exception(std::current_exception());
    }
    return done.get_future();
  }

  // A JSON-like rendering of the bytes Serialize writes, for diagnostics.
  template <class T>
  std::string ToJson(const T& value) const {
    return RenderJson(Serialize<T>(value));
  }

  // JSON text turned into MessagePack bytes under Options: objects become maps, arrays arrays,
  // integers their shortest form, other numbers float64. Malformed JSON throws
  // std::invalid_argument.
  Bytes FromJson(std::string_view json) const;

 private:
  static std::span<const std::byte> Slice(std::span<const std::byte> data, size_t offset, size_t count);
  static void WriteAll(std::ostream& stream, const Bytes& bytes);
  static std::string RenderJson(const Bytes& bytes);
};

}  // namespace cairn
