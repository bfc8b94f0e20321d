#pragma once
// The entry points of the binary formats: one value of a declared type to bytes and back.
//
//   Bytes b = formats::Write(state);                       // the game's option set
//   auto s  = formats::Read<StoragesModuleState>(b);
//   Bytes n = formats::Write(command, msgpack::Options::Network());
//
// The one-argument forms use the game's option set (OldSpec mode: byte arrays under
// string headers, strings never under str8); every option set reads every form. A failure of
// any formatter comes out as a SerializationError naming the type, with the formatter's error
// as its cause; a failed write returns no bytes, a failed read returns nothing.

#include <cstddef>
#include <exception>
#include <memory>
#include <span>
#include <typeinfo>

#include "core/formats/format_error.h"
#include "core/formats/formats_fwd.h"
#include "core/formats/formatter.h"
#include "core/formats/module_state_formats.h"

namespace cairn::formats {

// The game serializer's option set and the logic library's: OldSpec mode on.
inline constexpr msgpack::Options kGameOptions = msgpack::Options::OldSpecMode();

template <class T>
void WriteTo(msgpack::Writer& w, const T& value) {
  try {
    WriteValue(w, value);
  } catch (const std::exception&) {
    throw SerializationError(true, FormatTypeName<T>(), std::current_exception());
  }
}

template <class T>
void ReadFrom(msgpack::Reader& r, T& out) {
  try {
    ReadValue(r, out);
  } catch (const std::exception&) {
    throw SerializationError(false, FormatTypeName<T>(), std::current_exception());
  }
}

namespace detail {
// A writer per thread and option set whose buffer outlives the call, so a write costs one
// allocation of exactly the encoded length instead of a chain of regrowths. Null when the
// options have no pooled writer or the thread's writer is in use (a record hook that writes).
msgpack::Writer* AcquirePooledWriter(const msgpack::Options& options);
void ReleasePooledWriter(msgpack::Writer* writer);

struct PooledWriterLease {
  msgpack::Writer* Writer;
  ~PooledWriterLease() {
    if (Writer != nullptr) ReleasePooledWriter(Writer);
  }
};
}  // namespace detail

template <class T>
Bytes Write(const T& value, const msgpack::Options& options) {
  detail::PooledWriterLease lease{detail::AcquirePooledWriter(options)};
  if (lease.Writer == nullptr) {
    msgpack::Writer w(options);
    WriteTo(w, value);
    return w.TakeBytes();
  }
  WriteTo(*lease.Writer, value);
  const auto written = lease.Writer->Bytes();
  return Bytes(written.begin(), written.end());
}

template <class T>
T Read(std::span<const std::byte> data, const msgpack::Options& options) {
  msgpack::Reader r(data, options);
  T value{};
  ReadFrom(r, value);
  return value;
}

template <class T>
Bytes Write(const T& value) {
  return Write<T>(value, kGameOptions);
}

template <class T>
T ReadWithStateTypes(std::span<const std::byte> data, const StateTypeSource* states) {
  if (states == nullptr) return Read<T>(data, kGameOptions);
  ScopedStateTypeSource scope(states);
  return Read<T>(data, kGameOptions);
}

template <class T>
T Read(std::span<const std::byte> data) {
  return Read<T>(data, kGameOptions);
}

namespace detail {
template <class S>
Bytes WriteStateBinary(const IModuleState& state) {
  msgpack::Writer w(kGameOptions);
  try {
    ModuleStateSerializer<S>::Serialize(w, state);
  } catch (const std::exception&) {
    throw SerializationError(true, FormatTypeName<S>(), std::current_exception());
  }
  return w.TakeBytes();
}
template <class S>
std::shared_ptr<IModuleState> ReadStateBinary(std::span<const std::byte> data) {
  return std::make_shared<S>(Read<S>(data, kGameOptions));
}
}  // namespace detail

// Installs the binary body format of module state type S into entry, S's registry entry (see
// module_state_formats.h). For the code that makes the entry; everyone else calls
// RegisterStateFormat<S>().
template <class S>
void InstallStateFormat(StateTypeEntry& entry) {
  RegisterStateFormat(entry, &ModuleStateSerializer<S>::Serialize, &ModuleStateSerializer<S>::Deserialize,
                      &detail::WriteStateBinary<S>, &detail::ReadStateBinary<S>);
}

// Registers the binary body format of module state type S.
template <class S>
void RegisterStateFormat() {
  static_assert(std::is_base_of_v<IModuleState, S>, "RegisterStateFormat is for module state types");
  InstallStateFormat<S>(StateTypeEntryOf<S>());
}

}  // namespace cairn::formats
