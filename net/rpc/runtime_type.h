#pragma once
// What the framework knows of a type that it handles without naming it in its own templates:
// an operation, a result, a message, a connect payload. One RuntimeType exists per C++ type
// (RuntimeTypeOf<T>(), compared by address); for the types the binary formats write it also
// carries their reading, writing, making and text form, so the serializer interface and the
// executor's pipeline need no template per operation.

#include <memory>
#include <string>
#include <typeinfo>
#include <type_traits>

#include "core/di/service_provider.h"
#include "core/formats/formats.h"
#include "net/rpc/value_text.h"
#include "platform/msgpack/reader.h"
#include "platform/msgpack/writer.h"

namespace cairn::rpc {

struct RuntimeType {
  // The full name: a record's or enum's declared name, a built-in type's platform name, or the
  // C++ name of anything else.
  std::string FullName;
  const std::type_info* Info = nullptr;

  // Present for types the formats write and that have a default value (null otherwise). A
  // failure comes out as formats::SerializationError naming the type.
  void (*Write)(msgpack::Writer& writer, const void* value) = nullptr;
  void (*Read)(msgpack::Reader& reader, void* out) = nullptr;
  std::shared_ptr<void> (*New)() = nullptr;
  std::string (*Text)(const void* value) = nullptr;

  bool HasFormat() const noexcept { return Write != nullptr; }
};

template <class T>
const RuntimeType& RuntimeTypeOf() {
  static const RuntimeType type = [] {
    RuntimeType t;
    t.Info = &typeid(T);
    if constexpr (formats::Formattable<T> && std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
      t.FullName = std::string(formats::FormatTypeName<T>());
      t.Write = [](msgpack::Writer& w, const void* v) { formats::WriteTo(w, *static_cast<const T*>(v)); };
      t.Read = [](msgpack::Reader& r, void* out) { formats::ReadFrom(r, *static_cast<T*>(out)); };
      t.New = []() -> std::shared_ptr<void> { return std::make_shared<T>(); };
      t.Text = [](const void* v) { return ValueText(*static_cast<const T*>(v)); };
    } else {
      t.FullName = di::TypeDisplayName(typeid(T));
    }
    return t;
  }();
  return type;
}

}  // namespace cairn::rpc
