#pragma once
// The primitive hash: what a text, a number, a boolean or an enumeration contributes to a
// state hash, and the plain equality those values are compared with.
//
// A value of primitive size hashes to its bit pattern zero-extended to 32 bits (an sbyte -1
// gives 255, a float its IEEE 754 bits, so -0.0 and 0.0 differ); a value of 5 to 8 bytes to the
// low half of its bit pattern XOR the high half (a long -1 gives 0). A text hashes with the
// string hash over its UTF-16 units; an absent text gives 0.
//
// The equality is independent of the hash: 0.0 equals -0.0 and NaN equals NaN, although their
// hashes may differ.

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/hashing/string_hash.h"
#include "core/records/record.h"
#include "core/records/value_types.h"

namespace cairn {

// A text that may be absent: the original's string reference.
template <class T>
concept IsNullableString = IsNullable<T> && IsString<typename T::value_type>;

namespace primitive_hash_detail {

template <size_t N>
using UnsignedOfSize = std::conditional_t<
    N == 1, uint8_t, std::conditional_t<N == 2, uint16_t, std::conditional_t<N == 4, uint32_t, uint64_t>>>;

template <class T>
constexpr uint32_t BitsHash(const T& value) {
  static_assert(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8);
  const auto bits = std::bit_cast<UnsignedOfSize<sizeof(T)>>(value);
  if constexpr (sizeof(T) <= 4) {
    return static_cast<uint32_t>(bits);
  } else {
    return static_cast<uint32_t>(bits) ^ static_cast<uint32_t>(bits >> 32);
  }
}

// A value record read as its bytes in memory order, widened with zeros (the original reads the
// fields laid out in declaration order, first field lowest).
template <class T>
uint32_t RecordBytesHash(const T& value) {
  static_assert(std::endian::native == std::endian::little, "record bytes are read in little-endian order");
  static_assert(std::has_unique_object_representations_v<T>, "a value record hashed by its bytes must have no padding");
  if constexpr (sizeof(T) <= 4) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(T));
    return bits;
  } else {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof(T));
    return static_cast<uint32_t>(bits) ^ static_cast<uint32_t>(bits >> 32);
  }
}

template <class T>
constexpr bool IsValueRecord() {
  if constexpr (Record<T>) return RecordInfo<T>::Kind != RecordKind::Class;
  else return false;
}

}  // namespace primitive_hash_detail

struct PrimitiveHashCodeProvider {
  // Strings, enumerations and the built-in scalars. Everything else (records, ids, time stamps,
  // lists, maps) is hashed by its own comparer.
  template <class T>
  static constexpr bool IsPrimitive() {
    return IsScalar<T> || std::is_enum_v<T> || IsString<T> || IsNullableString<T>;
  }

  template <class T>
  struct Generic {
    static uint32_t GetInvariantHashCode(const T& value) {
      if constexpr (IsString<T>) {
        return static_cast<uint32_t>(StringHash(std::string_view(value)));
      } else if constexpr (IsNullableString<T>) {
        return value ? static_cast<uint32_t>(StringHash(std::string_view(*value))) : 0u;
      } else if constexpr (IsScalar<T> || std::is_enum_v<T>) {
        return primitive_hash_detail::BitsHash(value);
      } else if constexpr (primitive_hash_detail::IsValueRecord<T>()) {
        static_assert(sizeof(T) <= 8, "GetHash for type with length above 8 bytes not implemented");
        return primitive_hash_detail::RecordBytesHash(value);
      } else {
        static_assert(sizeof(T) == 0, "Get Hash can be taken only for strings and primitives");
        return 0;
      }
    }
  };

  // The plain equality of two primitive values.
  template <class T>
  static bool DefaultEquals(const T& a, const T& b) {
    static_assert(IsPrimitive<T>());
    if constexpr (std::is_floating_point_v<T>) {
      return a == b || (std::isnan(a) && std::isnan(b));
    } else {
      return a == b;  // absent texts are equal, an absent and a present text are not
    }
  }
};

}  // namespace cairn
