#pragma once
// The binary form of every value the logic writes: one generic formatter per shape, driven by
// each record's one field declaration (CAIRN_RECORD), so no record has a hand-written formatter.
//
// Which formatter a type gets is decided at compile time, in the order of the game's formatter
// chain; the first that claims the type wins:
//   1. the time stamp (SharedLogicTimeStamp, or a record of kind TimeStamp): one bare integer
//   2. the module-state list: a header counting states, then hash and body of each
//   3. fixed formatters of higher layers (FixedFormatter<T> specialisations)
//   4. one module state, polymorphic: its type hash, then its body, two values
//   5. hashed ids (records of kind Id): one bare integer
//   6. enums: the underlying integer
//   7. records in array form, and unions
//   8. the standard forms: nullable, list, maps, pairs, byte arrays, strings, scalars
// So a time stamp or an id is a bare integer wherever it stands (member, element, key, pair),
// never the one-element array that its record declaration would otherwise give.
//
// A record is an array whose position i holds the member with key i (gaps are nil). Reading
// skips positions it does not know and leaves members whose positions are missing at the
// record's parameterless-constructor value (a struct record: value-initialised). Nil stands for
// an absent class record (Nullable<R>) and fails for a struct record. A record without members
// is written as 90 and read by skipping whatever value stands there. Members a record declares
// present only while they hold a value (CairnPresentOnlyFrom) shorten the array when absent.
//
// Reading assigns the whole target: a formatter's Read leaves `out` holding exactly what the
// bytes say, whatever it held before. The depth guard steps in records (after the nil test),
// unions (after the length check) and collections (after the header); scalars take none.
// Before a collection, a union case or a module state is made, its size is charged against the
// reader's memory budget, so no input makes far more memory than it has bytes.
//
// Where a member cannot be absent in our declarations (a List, a string, Bytes or a class record
// held by value), nil reads as the empty value: the original may hold null there, and an empty
// value is what every reader of that member copes with.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/formats/format_error.h"
#include "core/records/enum.h"
#include "core/records/poly.h"
#include "core/records/record.h"
#include "core/records/type_name.h"
#include "core/records/value_types.h"
#include "core/time/shared_logic_time_stamp.h"
#include "platform/msgpack/reader.h"
#include "platform/msgpack/writer.h"

namespace cairn {
class IModuleState;
}

namespace cairn::formats {

// A fixed formatter of a higher layer (the RPC status), asked right after the module-state
// list. Specialise with static Write(msgpack::Writer&, const T&), Read(msgpack::Reader&, T&)
// and a constexpr Name.
template <class T>
struct FixedFormatter {
  using NotSpecialised = void;
};
template <class T>
concept HasFixedFormatter = !requires { typename FixedFormatter<T>::NotSpecialised; };

using StatePtr = std::shared_ptr<IModuleState>;
using StateList = std::vector<StatePtr>;

enum class FormatKind : uint8_t {
  TimeStamp,
  StateList,
  Fixed,
  State,
  Id,
  Enum,
  Union,
  Record,
  Nullable,
  List,
  SortedMap,
  Dictionary,
  Pair,
  Bytes,
  String,
  Bool,
  Integer,
  Float32,
  Float64,
  Char16,
  None,
};

template <class T>
constexpr bool IsRecordOfKind(RecordKind kind) {
  if constexpr (Record<T>) return RecordInfo<T>::Kind == kind;
  else return false;
}

// The chain, as a compile-time decision.
template <class T>
consteval FormatKind KindOf() {
  if constexpr (std::is_same_v<T, SharedLogicTimeStamp> || IsRecordOfKind<T>(RecordKind::TimeStamp))
    return FormatKind::TimeStamp;
  else if constexpr (std::is_same_v<T, StateList>) return FormatKind::StateList;
  else if constexpr (HasFixedFormatter<T>) return FormatKind::Fixed;
  else if constexpr (std::is_same_v<T, StatePtr>) return FormatKind::State;
  else if constexpr (IsRecordOfKind<T>(RecordKind::Id)) return FormatKind::Id;
  else if constexpr (std::is_enum_v<T>) return FormatKind::Enum;
  else if constexpr (IsPoly<T>) return FormatKind::Union;
  else if constexpr (Record<T>) return FormatKind::Record;
  else if constexpr (IsNullable<T>) return FormatKind::Nullable;
  else if constexpr (IsList<T>) return FormatKind::List;
  else if constexpr (IsSortedMap<T>) return FormatKind::SortedMap;
  else if constexpr (IsDictionary<T>) return FormatKind::Dictionary;
  else if constexpr (IsKeyValuePair<T>) return FormatKind::Pair;
  else if constexpr (IsBytes<T>) return FormatKind::Bytes;
  else if constexpr (IsString<T>) return FormatKind::String;
  else if constexpr (std::is_same_v<T, bool>) return FormatKind::Bool;
  else if constexpr (std::is_same_v<T, char16_t>) return FormatKind::Char16;
  else if constexpr (std::is_same_v<T, float>) return FormatKind::Float32;
  else if constexpr (std::is_same_v<T, double>) return FormatKind::Float64;
  else if constexpr (IsScalar<T>) return FormatKind::Integer;
  else return FormatKind::None;
}

template <class T>
concept Formattable = KindOf<T>() != FormatKind::None;

template <class T, FormatKind K = KindOf<T>()>
struct Formatter {
  static_assert(K != FormatKind::None,
                "no formatter for this type: declare it as a record (CAIRN_RECORD), an enum or a union");
};

template <class T>
void WriteValue(msgpack::Writer& w, const T& value) {
  Formatter<T>::Write(w, value);
}
template <class T>
void ReadValue(msgpack::Reader& r, T& out) {
  Formatter<T>::Read(r, out);
}

// The type's name in error messages.
template <class T>
std::string_view FormatTypeName() {
  constexpr FormatKind k = KindOf<T>();
  if constexpr (k == FormatKind::StateList) return "System.Collections.Generic.List`1IModuleState";
  else if constexpr (k == FormatKind::State) return "IModuleState";
  else if constexpr (k == FormatKind::Fixed) return FixedFormatter<T>::Name;
  else return TypeName<T>();
}

namespace detail {
// What an entry of a map takes beside its key and value: the hash index's share and the
// entry's own bookkeeping, for the read's memory budget.
inline constexpr size_t kMapEntryOverhead = 32;

// The one member of an id or time-stamp record.
template <class T>
constexpr const auto& SoleField() {
  static_assert(RecordInfo<T>::FieldCount == 1, "an id or time-stamp record has exactly one member");
  return std::get<0>(RecordInfo<T>::Fields);
}

// The shortest form of any integer. Non-negative values, by far the most common (counts, ids
// of the low half, times), go straight to the unsigned writer.
template <class I>
inline void WriteIntegral(msgpack::Writer& w, I v) {
  if constexpr (std::is_signed_v<I>) {
    if (v >= 0) w.WriteUInt(static_cast<uint64_t>(v));
    else w.WriteInt(static_cast<int64_t>(v));
  } else {
    w.WriteUInt(static_cast<uint64_t>(v));
  }
}

template <class E>
concept AddContextable = requires(E& e, std::string_view s) { e.AddContext(s); };
}  // namespace detail

// ---- 1. time stamps ----
template <class T>
struct Formatter<T, FormatKind::TimeStamp> {
  static void Write(msgpack::Writer& w, const T& v) {
    if constexpr (Record<T>) detail::WriteIntegral(w, detail::SoleField<T>().Get(v));
    else detail::WriteIntegral(w, v.Value);
  }
  static void Read(msgpack::Reader& r, T& out) {
    if constexpr (Record<T>) {
      using M = typename std::remove_cvref_t<decltype(detail::SoleField<T>())>::MemberType;
      out = T{};
      detail::SoleField<T>().Get(out) = r.ReadInteger<M>();
    } else {
      out = T(r.ReadInt64());
    }
  }
};

// ---- 2 and 4. module states (bodies in module_state_formats.cpp) ----
void WriteModuleState(msgpack::Writer& w, const IModuleState* state);
void ReadModuleState(msgpack::Reader& r, StatePtr& out);
void WriteModuleStateList(msgpack::Writer& w, const StateList& states);
void ReadModuleStateList(msgpack::Reader& r, StateList& out);

template <class T>
struct Formatter<T, FormatKind::StateList> {
  static void Write(msgpack::Writer& w, const T& v) { WriteModuleStateList(w, v); }
  static void Read(msgpack::Reader& r, T& out) { ReadModuleStateList(r, out); }
};
template <class T>
struct Formatter<T, FormatKind::State> {
  static void Write(msgpack::Writer& w, const T& v) { WriteModuleState(w, v.get()); }
  static void Read(msgpack::Reader& r, T& out) { ReadModuleState(r, out); }
};

// ---- 3. fixed formatters of higher layers ----
template <class T>
struct Formatter<T, FormatKind::Fixed> {
  static void Write(msgpack::Writer& w, const T& v) { FixedFormatter<T>::Write(w, v); }
  static void Read(msgpack::Reader& r, T& out) { FixedFormatter<T>::Read(r, out); }
};

// ---- 5. hashed ids: the shortest integer, no array; not a nesting level ----
template <class T>
struct Formatter<T, FormatKind::Id> {
  using M = typename std::remove_cvref_t<decltype(detail::SoleField<T>())>::MemberType;
  static void Write(msgpack::Writer& w, const T& v) { detail::WriteIntegral(w, detail::SoleField<T>().Get(v)); }
  static void Read(msgpack::Reader& r, T& out) {
    out = T{};
    detail::SoleField<T>().Get(out) = r.ReadInteger<M>();
  }
};

// ---- 6. enums: the underlying integer, unchecked against the enumerators ----
template <class T>
struct Formatter<T, FormatKind::Enum> {
  using U = std::underlying_type_t<T>;
  static void Write(msgpack::Writer& w, const T& v) { detail::WriteIntegral(w, static_cast<U>(v)); }
  static void Read(msgpack::Reader& r, T& out) { out = static_cast<T>(r.ReadInteger<U>()); }
};

// ---- 7. records in array form ----
template <class T>
struct Formatter<T, FormatKind::Record> {
  using Info = RecordInfo<T>;
  static constexpr bool IsStruct = Info::Kind == RecordKind::Struct;

  static void Write(msgpack::Writer& w, const T& v) {
    // A before-write hook prepares the record's own members, as the original's hook does on the
    // object being written.
    if constexpr (requires(T& t) { t.CairnOnBeforeSerialize(); }) CallBeforeSerialize(const_cast<T&>(v));
    int length = Info::ArrayLength;
    if constexpr (Info::PresentOnlyFrom < Info::ArrayLength) {
      // The array ends after the last member present only while it holds a value that holds one.
      length = Info::PresentOnlyFrom;
      ForEachFieldByKey<T>([&](const auto& field) {
        if (field.Key >= Info::PresentOnlyFrom && FieldPresent(field, v)) length = field.Key + 1;
      });
    }
    w.WriteArrayHeader(static_cast<size_t>(length));
    int next = 0;
    ForEachFieldByKey<T>([&](const auto& field) {
      if (field.Key >= length) return;
      for (; next < field.Key; ++next) w.WriteNil();
      WriteValue(w, field.Get(v));
      ++next;
    });
  }

  static void Read(msgpack::Reader& r, T& out) {
    if (r.TryReadNil()) {
      if constexpr (IsStruct) ThrowNilStruct();
      out = T{};
      return;
    }
    if constexpr (Info::FieldCount == 0) {
      // A record without members takes whatever value stands in its place, without a depth step.
      r.Skip();
      out = T{};
    } else {
      std::string_view member;
      try {
        auto step = r.EnterNesting();
        const uint32_t n = r.ReadArrayHeader();
        out = T{};
        uint32_t i = 0;
        ForEachFieldByKey<T>([&](const auto& field) {
          const auto key = static_cast<uint32_t>(field.Key);
          for (; i < n && i < key; ++i) r.Skip();
          if (i < n) {
            member = field.Name;
            ReadValue(r, field.Get(out));
            ++i;
          }
        });
        member = {};
        for (; i < n; ++i) r.Skip();
      } catch (msgpack::Error& e) {
        AddContext(e, member);
        throw;
      } catch (FormatError& e) {
        AddContext(e, member);
        throw;
      }
    }
    CallAfterDeserialize(out);
  }

 private:
  template <class E>
  static void AddContext(E& e, std::string_view member) {
    if (member.empty()) {
      e.AddContext(Info::Name);
    } else {
      std::string s(Info::Name);
      s += '.';
      s += member;
      e.AddContext(s);
    }
  }
};

// ---- 7. unions: [key as five-byte int32, body] ----
template <class T>
struct Formatter<T, FormatKind::Union> {
  using Base = typename T::BaseType;
  static_assert(DeclaredUnion<Base>, "a Poly member's base needs its CAIRN_UNION case list");

  static void Write(msgpack::Writer& w, const T& v) {
    if (!v) return w.WriteNil();
    const bool listed = VisitUnionCase<Base>(*v, [&](auto c, const auto& concrete) {
      w.WriteArrayHeader(2);
      w.WriteInt32Fixed(decltype(c)::Key);
      WriteValue(w, concrete);
    });
    // A value whose exact type is not a listed case has no form but absence.
    if (!listed) w.WriteNil();
  }

  static void Read(msgpack::Reader& r, T& out) {
    out.Reset();
    if (r.TryReadNil()) return;
    if (const uint32_t n = r.ReadArrayHeader(); n != 2) ThrowInvalidUnion(RecordInfo<Base>::Name);
    auto step = r.EnterNesting();
    const int32_t key = r.ReadInt32();
    if (r.TryReadNil()) return;
    const bool known = VisitUnionKey<Base>(key, [&](auto c) {
      using C = typename decltype(c)::Type;
      r.ChargeMemory(sizeof(C));
      ReadValue(r, out.template Emplace<C>());
    });
    // An unknown key is no error: the body is skipped and the value is absent.
    if (!known) r.Skip();
  }
};

// ---- 8. the standard forms ----
template <class T>
struct Formatter<T, FormatKind::Nullable> {
  using V = typename T::value_type;
  static void Write(msgpack::Writer& w, const T& v) {
    if (!v) return w.WriteNil();
    WriteValue(w, *v);
  }
  static void Read(msgpack::Reader& r, T& out) {
    if (r.TryReadNil()) {
      out.reset();
      return;
    }
    ReadValue(r, out.emplace());
  }
};

template <class T>
struct Formatter<T, FormatKind::List> {
  using E = typename T::value_type;
  static void Write(msgpack::Writer& w, const T& v) {
    w.WriteArrayHeader(v.size());
    for (const auto& e : v) WriteValue<E>(w, e);
  }
  static void Read(msgpack::Reader& r, T& out) {
    out.clear();
    if (r.TryReadNil()) return;
    const uint32_t n = r.ReadArrayHeader();
    auto step = r.EnterNesting();
    r.ChargeMemory(uint64_t{n} * sizeof(E));
    out.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
      if constexpr (std::is_same_v<E, bool>) {
        bool b = false;
        ReadValue(r, b);
        out.push_back(b);
      } else {
        ReadValue(r, out.emplace_back());
      }
    }
  }
};

template <class T>
struct MapFormatter {
  using K = typename T::key_type;
  using V = typename T::mapped_type;
  static void Write(msgpack::Writer& w, const T& v) {
    w.WriteMapHeader(v.size());
    for (const auto& [key, value] : v) {
      WriteValue<K>(w, key);
      WriteValue<V>(w, value);
    }
  }
  static void Read(msgpack::Reader& r, T& out) {
    if constexpr (IsDictionary<T>) out.Clear();
    else out.clear();
    if (r.TryReadNil()) return;
    const uint32_t n = r.ReadMapHeader();
    auto step = r.EnterNesting();
    r.ChargeMemory(uint64_t{n} * (sizeof(K) + sizeof(V) + detail::kMapEntryOverhead));
    for (uint32_t i = 0; i < n; ++i) {
      K key{};
      ReadValue(r, key);
      V value{};
      ReadValue(r, value);
      bool added;
      if constexpr (IsDictionary<T>) added = out.TryAdd(std::move(key), std::move(value));
      else added = out.emplace(std::move(key), std::move(value)).second;
      if (!added) ThrowDuplicateKey();
    }
  }
};
template <class T>
struct Formatter<T, FormatKind::SortedMap> : MapFormatter<T> {};
template <class T>
struct Formatter<T, FormatKind::Dictionary> : MapFormatter<T> {};

template <class T>
struct Formatter<T, FormatKind::Pair> {
  static void Write(msgpack::Writer& w, const T& v) {
    w.WriteArrayHeader(2);
    WriteValue(w, v.Key);
    WriteValue(w, v.Value);
  }
  static void Read(msgpack::Reader& r, T& out) {
    if (const uint32_t n = r.ReadArrayHeader(); n != 2) ThrowInvalidPair(n);
    auto step = r.EnterNesting();
    ReadValue(r, out.Key);
    ReadValue(r, out.Value);
  }
};

template <class T>
struct Formatter<T, FormatKind::Bytes> {
  static void Write(msgpack::Writer& w, const T& v) { w.WriteBytes(v); }
  static void Read(msgpack::Reader& r, T& out) {
    if (r.TryReadNil()) return out.clear();
    auto b = r.ReadBytesView();
    out.assign(b.begin(), b.end());
  }
};

template <class T>
struct Formatter<T, FormatKind::String> {
  static void Write(msgpack::Writer& w, const T& v) { w.WriteString(v); }
  static void Read(msgpack::Reader& r, T& out) {
    if (r.TryReadNil()) return out.clear();
    r.ReadString(out);
  }
};

template <class T>
struct Formatter<T, FormatKind::Bool> {
  static void Write(msgpack::Writer& w, const T& v) { w.WriteBool(v); }
  static void Read(msgpack::Reader& r, T& out) { out = r.ReadBool(); }
};

template <class T>
struct Formatter<T, FormatKind::Integer> {
  static void Write(msgpack::Writer& w, const T& v) { detail::WriteIntegral(w, v); }
  static void Read(msgpack::Reader& r, T& out) { out = r.ReadInteger<T>(); }
};

// The original's 16-bit character travels as its code unit.
template <class T>
struct Formatter<T, FormatKind::Char16> {
  static void Write(msgpack::Writer& w, const T& v) { w.WriteUInt(static_cast<uint16_t>(v)); }
  static void Read(msgpack::Reader& r, T& out) { out = static_cast<char16_t>(r.ReadInteger<uint16_t>()); }
};

template <class T>
struct Formatter<T, FormatKind::Float32> {
  static void Write(msgpack::Writer& w, const T& v) { w.WriteFloat32(v); }
  static void Read(msgpack::Reader& r, T& out) { out = r.ReadFloat32(); }
};

template <class T>
struct Formatter<T, FormatKind::Float64> {
  static void Write(msgpack::Writer& w, const T& v) { w.WriteFloat64(v); }
  static void Read(msgpack::Reader& r, T& out) { out = r.ReadFloat64(); }
};

}  // namespace cairn::formats
