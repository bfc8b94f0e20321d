#pragma once
// The value shapes a record member may take. Absent and empty are different values (an absent
// list hashes and saves differently from an empty one), so absence is always explicit:
//
//   Nullable<T>       absent or a T (records, lists, maps, strings, or a nullable value type)
//   List<T>           an ordered list, never absent
//   SortedMap<K, V>   entries in key order
//   Dictionary<K, V>  entries in insertion order with slot reuse (core/containers/dictionary.h)
//   Bytes             a byte array
//   Poly<Base>        an absent or concrete value of a union (core/records/poly.h)
//   KeyValuePair<K,V> one dictionary entry, as the deep hash sees it

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace cairn {

template <class T>
using Nullable = std::optional<T>;

template <class T>
using List = std::vector<T>;

template <class K, class V>
using SortedMap = std::map<K, V>;

using Bytes = std::vector<std::byte>;

template <class K, class V>
class Dictionary;

template <class Base>
class Poly;

template <class K, class V>
struct KeyValuePair {
  K Key;
  V Value;
};

template <class T>
struct IsNullableT : std::false_type {};
template <class T>
struct IsNullableT<std::optional<T>> : std::true_type {};
template <class T>
concept IsNullable = IsNullableT<T>::value;

template <class T>
struct IsListT : std::false_type {};
template <class T, class A>
struct IsListT<std::vector<T, A>> : std::bool_constant<!std::is_same_v<T, std::byte>> {};
template <class T>
concept IsList = IsListT<T>::value;

template <class T>
struct IsSortedMapT : std::false_type {};
template <class K, class V, class C, class A>
struct IsSortedMapT<std::map<K, V, C, A>> : std::true_type {};
template <class T>
concept IsSortedMap = IsSortedMapT<T>::value;

template <class T>
struct IsDictionaryT : std::false_type {};
template <class K, class V>
struct IsDictionaryT<Dictionary<K, V>> : std::true_type {};
template <class T>
concept IsDictionary = IsDictionaryT<T>::value;

template <class T>
struct IsPolyT : std::false_type {};
template <class B>
struct IsPolyT<Poly<B>> : std::true_type {};
template <class T>
concept IsPoly = IsPolyT<T>::value;

template <class T>
concept IsBytes = std::is_same_v<T, Bytes>;

template <class T>
concept IsString = std::is_same_v<T, std::string>;

template <class T>
struct IsKeyValuePairT : std::false_type {};
template <class K, class V>
struct IsKeyValuePairT<KeyValuePair<K, V>> : std::true_type {};
template <class T>
concept IsKeyValuePair = IsKeyValuePairT<T>::value;

// The primitive scalars (strings are handled apart). char16_t is the original's 16-bit character.
template <class T>
concept IsScalar = std::is_same_v<T, bool> || std::is_same_v<T, int8_t> || std::is_same_v<T, uint8_t> ||
                   std::is_same_v<T, int16_t> || std::is_same_v<T, uint16_t> || std::is_same_v<T, int32_t> ||
                   std::is_same_v<T, uint32_t> || std::is_same_v<T, int64_t> || std::is_same_v<T, uint64_t> ||
                   std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, char16_t>;

}  // namespace cairn
