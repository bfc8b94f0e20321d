#pragma once
// The original full type name of every type a record may hold. Records name themselves
// (CAIRN_RECORD), enums through CAIRN_ENUM; built-in types and containers are named as the
// original platform names them, because these names seed hashes:
//   int32_t -> "System.Int32", List<int64_t> -> "System.Collections.Generic.List`1System.Int64".

#include <string>
#include <string_view>

#include "core/records/enum.h"
#include "core/records/poly.h"
#include "core/records/record.h"
#include "core/records/value_types.h"

namespace cairn {

template <class T>
struct TypeNameOf;  // specialise for a type that is neither a record nor a declared enum

template <class T>
std::string_view TypeName();

namespace type_name_detail {
template <class... Args>
std::string Generic(std::string_view definition) {
  std::string s(definition);
  ((s += TypeName<Args>()), ...);
  return s;
}
}  // namespace type_name_detail

// True for the types that the original holds by reference (so absence needs no wrapper there).
template <class T>
constexpr bool IsReferenceShape() {
  if constexpr (Record<T>) return RecordInfo<T>::Kind == RecordKind::Class;
  else return IsString<T> || IsList<T> || IsSortedMap<T> || IsDictionary<T> || IsBytes<T> || IsPoly<T>;
}

template <class T>
std::string_view TypeName() {
  if constexpr (Record<T>) {
    return RecordInfo<T>::Name;
  } else if constexpr (DeclaredEnum<T>) {
    return EnumInfoOf<T>.Name;
  } else if constexpr (std::is_same_v<T, bool>) return "System.Boolean";
  else if constexpr (std::is_same_v<T, int8_t>) return "System.SByte";
  else if constexpr (std::is_same_v<T, uint8_t>) return "System.Byte";
  else if constexpr (std::is_same_v<T, int16_t>) return "System.Int16";
  else if constexpr (std::is_same_v<T, uint16_t>) return "System.UInt16";
  else if constexpr (std::is_same_v<T, int32_t>) return "System.Int32";
  else if constexpr (std::is_same_v<T, uint32_t>) return "System.UInt32";
  else if constexpr (std::is_same_v<T, int64_t>) return "System.Int64";
  else if constexpr (std::is_same_v<T, uint64_t>) return "System.UInt64";
  else if constexpr (std::is_same_v<T, float>) return "System.Single";
  else if constexpr (std::is_same_v<T, double>) return "System.Double";
  else if constexpr (std::is_same_v<T, char16_t>) return "System.Char";
  else if constexpr (std::is_same_v<T, std::string>) return "System.String";
  else if constexpr (IsBytes<T>) return "System.Byte[]";
  else {
    static const std::string name = [] {
      if constexpr (IsNullable<T>) {
        using V = typename T::value_type;
        if constexpr (IsReferenceShape<V>()) return std::string(TypeName<V>());
        else return type_name_detail::Generic<V>("System.Nullable`1");
      } else if constexpr (IsList<T>) {
        return type_name_detail::Generic<typename T::value_type>("System.Collections.Generic.List`1");
      } else if constexpr (IsSortedMap<T>) {
        return type_name_detail::Generic<typename T::key_type, typename T::mapped_type>(
            "System.Collections.Generic.SortedDictionary`2");
      } else if constexpr (IsDictionary<T>) {
        return type_name_detail::Generic<typename T::key_type, typename T::mapped_type>(
            "System.Collections.Generic.Dictionary`2");
      } else if constexpr (IsKeyValuePair<T>) {
        return type_name_detail::Generic<decltype(T::Key), decltype(T::Value)>(
            "System.Collections.Generic.KeyValuePair`2");
      } else if constexpr (IsPoly<T>) {
        return std::string(TypeName<typename T::BaseType>());
      } else {
        return std::string(TypeNameOf<T>::Value());
      }
    }();
    return name;
  }
}

}  // namespace cairn
