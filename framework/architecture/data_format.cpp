/*
 * Finds the text and byte format for a type: one declared on the type itself comes first, then a
 * fixed set of built-in value types, compared one by one.
 */
#include "framework/architecture/data_format.h"

#include <cstdint>
#include <string>

#include "framework/architecture/data_format_of.h"
#include "framework/types/type_registry.h"

namespace cairn::architecture {

namespace {
template <class T>
bool Matches(types::Type type) {
  // Looks T up in the type's own registry, since types are compared by pointer; the type must not
  // be null.
  return type == type->Registry().Of<T>();
}
}  // namespace

const DataFormat* DataFormat::Of(types::Type type) {
  if (type == nullptr) return nullptr;
  if (const auto* declared = type->GetCustomAttribute<DataFormat>(false)) return declared;
  // Function statics are built once and outlive the call, so callers can keep the returned
  // address.
  static const DataFormat kBool = DataFormatOf<bool>();
  static const DataFormat kByte = DataFormatOf<std::uint8_t>();
  static const DataFormat kInt = DataFormatOf<std::int32_t>();
  static const DataFormat kLong = DataFormatOf<std::int64_t>();
  static const DataFormat kFloat = DataFormatOf<float>();
  static const DataFormat kDouble = DataFormatOf<double>();
  static const DataFormat kText = DataFormatOf<std::string>();
  // Matches are exact, with no widening: a 16-bit integer type without a declared format falls
  // through to null.
  if (Matches<bool>(type)) return &kBool;
  if (Matches<std::uint8_t>(type)) return &kByte;
  if (Matches<std::int32_t>(type)) return &kInt;
  if (Matches<std::int64_t>(type)) return &kLong;
  if (Matches<float>(type)) return &kFloat;
  if (Matches<double>(type)) return &kDouble;
  if (Matches<std::string>(type)) return &kText;
  return nullptr;
}

}  // namespace cairn::architecture
