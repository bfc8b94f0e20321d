#pragma once
// The one declaration of a record.
//
// Every module state, saved record and definition declares, once and next to its members:
// its full type name (it seeds the deep hash, the type hashes and the JSON "$type"), its kind,
// its base record if any, and its keyed members in declaration order, each with its key and the
// member name the JSON save uses. The deep hash and equality, the MessagePack formats, the
// JSON save and the debug dump are all generic code over that one list, so they cannot drift
// apart. Members that are not listed (caches, change flags) take part in none of them.
//
//   struct GameItemsStack {
//     GameItemHashName Id;
//     int32_t Count = 0;
//     CAIRN_RECORD(GameItemsStack, "CommonModules.GameItemsStack", Class,
//                  (0, Id),
//                  (1, Count));
//   };
//
// A derived record names its base; its own members come first in hash order, then the base's
// (the order in which the saved hashes fold them), while the binary formats go by key:
//
//   struct ItemAbilitiesProperty : ItemPropertyInfo {
//     CAIRN_RECORD_DERIVED(ItemAbilitiesProperty, ItemPropertyInfo,
//                          "CommonModules.ItemAbilitiesProperty", Class, (0, Abilities));
//   };
//
// Optional hooks, found by name: `void CairnOnBeforeSerialize()` runs before a record is
// written and `void CairnOnAfterDeserialize()` after it is read.
//
// Members added to a record after saves of it exist: the record names the first key of such
// members,
//
//   static constexpr int CairnPresentOnlyFrom = 1;
//
// and every member from that key on is a Nullable that takes part in the record's forms only
// while it holds a value. The array form ends after the last of them that is present, the JSON
// form leaves out those absent, and the deep hash folds only those present; so a value that
// holds none of them keeps the bytes and the hash it had before they were added, and saves
// from before read them as absent.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "core/records/macro_map.h"

namespace cairn {

enum class RecordKind : uint8_t {
  Class,      // a reference record: a member holding one may be absent (Nullable<T>)
  Struct,     // a value record: never absent; nil in its place is an error
  Id,         // a hashed id: one integer member "Value", written as that bare integer
  TimeStamp,  // a time stamp: one integer member, written as that bare integer
};

// One keyed member of a record.
template <class Owner, class M>
struct FieldInfo {
  using OwnerType = Owner;
  using MemberType = M;

  int Key;
  std::string_view Name;  // the member name (JSON key, dumps, error messages)
  M Owner::*Member;

  template <class T>
  constexpr const M& Get(const T& record) const {
    return record.*Member;
  }
  template <class T>
  constexpr M& Get(T& record) const {
    return record.*Member;
  }
};

template <class Owner, class M>
constexpr FieldInfo<Owner, M> MakeField(int key, std::string_view name, M Owner::*member) {
  return {key, name, member};
}

#define CAIRN_RECORD(Self, FullName, Kind, ...) CAIRN_RECORD_IMPL_(Self, void, FullName, Kind, __VA_ARGS__)
#define CAIRN_RECORD_DERIVED(Self, Base, FullName, Kind, ...) \
  CAIRN_RECORD_IMPL_(Self, Base, FullName, Kind, __VA_ARGS__)

// The field list is a template, so that its tuple is built only where a reader or writer asks
// for it, not in every file that includes the record.
#define CAIRN_RECORD_IMPL_(Self, Base, FullName, Kind, ...)                           \
  using CairnRecordSelf = Self;                                                       \
  using CairnRecordBase = Base;                                                       \
  [[maybe_unused]] static constexpr ::std::string_view CairnTypeName = FullName;      \
  [[maybe_unused]] static constexpr ::cairn::RecordKind CairnRecordKind = ::cairn::RecordKind::Kind; \
  template <class CairnFieldsOwner_ = Self>                                           \
  static constexpr auto CairnOwnFields() {                                            \
    return ::std::make_tuple(CAIRN_PP_MAP_COMMA(CAIRN_RECORD_FIELD_, __VA_ARGS__));    \
  }
#define CAIRN_RECORD_FIELD_(pair) CAIRN_RECORD_FIELD_I_ pair
#define CAIRN_RECORD_FIELD_I_(key, member) ::cairn::MakeField(key, #member, &CairnFieldsOwner_::member)

// True for a type that declares itself a record (not merely inherits a base's declaration).
template <class T>
concept Record = requires {
  typename T::CairnRecordSelf;
  typename T::CairnRecordBase;
} && std::is_same_v<typename T::CairnRecordSelf, T>;

namespace records_detail {

template <class T>
constexpr auto AllFields() {
  using Base = typename T::CairnRecordBase;
  if constexpr (std::is_void_v<Base>) {
    return T::CairnOwnFields();
  } else {
    static_assert(Record<Base>, "a record's base must itself be a declared record");
    static_assert(std::is_base_of_v<Base, T>, "a record's declared base must be its base class");
    return std::tuple_cat(T::CairnOwnFields(), AllFields<Base>());
  }
}

template <size_t N>
constexpr std::array<size_t, N> OrderByKey(const std::array<int, N>& keys) {
  std::array<size_t, N> order{};
  for (size_t i = 0; i < N; ++i) order[i] = i;
  for (size_t i = 1; i < N; ++i) {  // insertion sort: N is small and this runs at compile time
    for (size_t j = i; j > 0 && keys[order[j - 1]] > keys[order[j]]; --j) std::swap(order[j - 1], order[j]);
  }
  return order;
}

template <size_t N>
constexpr bool KeysValid(const std::array<int, N>& keys) {
  for (size_t i = 0; i < N; ++i) {
    if (keys[i] < 0) return false;
    for (size_t j = i + 1; j < N; ++j)
      if (keys[i] == keys[j]) return false;
  }
  return true;
}

}  // namespace records_detail

// Compile-time facts about a record, derived from its declaration.
template <Record T>
struct RecordInfo {
  static constexpr auto Fields = records_detail::AllFields<T>();  // own members, then the base's
  static constexpr size_t FieldCount = std::tuple_size_v<decltype(Fields)>;
  static constexpr std::string_view Name = T::CairnTypeName;
  static constexpr RecordKind Kind = T::CairnRecordKind;

  static constexpr std::array<int, FieldCount> Keys = []<size_t... I>(std::index_sequence<I...>) {
    return std::array<int, FieldCount>{std::get<I>(Fields).Key...};
  }(std::make_index_sequence<FieldCount>{});
  static_assert(records_detail::KeysValid(Keys), "record keys must be unique and non-negative");

  // Field indexes in ascending key order: the binary formats' position order.
  static constexpr std::array<size_t, FieldCount> ByKey = records_detail::OrderByKey(Keys);
  // One past the largest key: the length of the record's array form.
  static constexpr int ArrayLength = FieldCount == 0 ? 0 : Keys[ByKey[FieldCount - 1]] + 1;
  // The first key of the members present only while they hold a value; ArrayLength when none.
  static constexpr int PresentOnlyFrom = [] {
    if constexpr (requires { T::CairnPresentOnlyFrom; }) {
      return T::CairnPresentOnlyFrom < ArrayLength ? T::CairnPresentOnlyFrom : ArrayLength;
    } else {
      return ArrayLength;
    }
  }();
  static_assert([]<size_t... I>(std::index_sequence<I...>) {
    return ((std::get<I>(Fields).Key < PresentOnlyFrom ||
             requires(const typename std::tuple_element_t<I, decltype(Fields)>::MemberType& m) { m.has_value(); }) &&
            ...);
  }(std::make_index_sequence<FieldCount>{}), "a member present only while it holds a value must be a Nullable");
};

// Whether a member takes part in the record's forms: always, unless it is one of the members
// present only while they hold a value (see CairnPresentOnlyFrom) and holds none.
template <Record T, class F>
constexpr bool FieldPresent(const F& field, const T& record) {
  if constexpr (requires { field.Get(record).has_value(); }) {
    return field.Key < RecordInfo<T>::PresentOnlyFrom || field.Get(record).has_value();
  } else {
    return true;
  }
}

// Calls f(field) for each keyed member in hash order: the record's own members in declaration
// order, then its base's.
template <Record T, class F>
constexpr void ForEachField(F&& f) {
  [&]<size_t... I>(std::index_sequence<I...>) {
    (f(std::get<I>(RecordInfo<T>::Fields)), ...);
  }(std::make_index_sequence<RecordInfo<T>::FieldCount>{});
}

// Calls f(field) for each keyed member in ascending key order.
template <Record T, class F>
constexpr void ForEachFieldByKey(F&& f) {
  [&]<size_t... I>(std::index_sequence<I...>) {
    (f(std::get<RecordInfo<T>::ByKey[I]>(RecordInfo<T>::Fields)), ...);
  }(std::make_index_sequence<RecordInfo<T>::FieldCount>{});
}

template <class T>
void CallBeforeSerialize(T& record) {
  if constexpr (requires { record.CairnOnBeforeSerialize(); }) record.CairnOnBeforeSerialize();
}
template <class T>
void CallAfterDeserialize(T& record) {
  if constexpr (requires { record.CairnOnAfterDeserialize(); }) record.CairnOnAfterDeserialize();
}

}  // namespace cairn
