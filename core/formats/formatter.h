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
// is written as 90 and read by skipping whatever value stands there.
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

namespace detail {
template <class T>
consteval bool WritesThroughCursor();
template <class T>
size_t Bound(const T& value);
// Past this a bound is not reserved: such a value fails for its length as it is written.
inline constexpr size_t kMaxReserved = size_t{1} << 31;
}  // namespace detail

// Into a writer, a value whose encoded size has a cheap bound (a record or a container of such
// values, all the way down) is written through one reservation of that bound, with no room
// check per value; anything else, and everything inside a reservation, goes straight on.
namespace detail {
// The cursor travels by value, in registers, from one value to the next: were it passed by
// reference, every byte stored could alias it and it would go back to memory after each one.
template <class T>
msgpack::Cursor WriteAt(msgpack::Cursor c, const T& value) {
  Formatter<T>::Write(c, value);
  return c;
}
}  // namespace detail

template <class T>
void WriteValue(msgpack::Cursor& c, const T& value) {
  c = detail::WriteAt(c, value);
}

template <class T, class W>
void WriteValue(W& w, const T& value) {
  if constexpr (std::is_same_v<W, msgpack::Writer> && detail::WritesThroughCursor<T>()) {
    const size_t bound = detail::Bound(value);
    if (bound <= detail::kMaxReserved) {
      msgpack::Cursor c = w.Reserve(bound);
      Formatter<T>::Write(c, value);
      w.Commit(c);
      return;
    }
  }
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
template <class W, class I>
inline void WriteIntegral(W& w, I v) {
  if constexpr (std::is_signed_v<I>) {
    if (v >= 0) w.WriteUInt(static_cast<uint64_t>(v));
    else w.WriteInt(static_cast<int64_t>(v));
  } else {
    w.WriteUInt(static_cast<uint64_t>(v));
  }
}

template <class E>
concept AddContextable = requires(E& e, std::string_view s) { e.AddContext(s); };

// ---- bounds of the encoded size, for writing through reserved room ----
// Boundable: a value of T has a bound that costs no more than a walk over its containers (no
// module state, no fixed formatter of a higher layer, no before-write hook, which might change
// what is written). StaticBound: that bound when it is the same for every value, else 0.

inline constexpr size_t kHeaderBound = msgpack::Writer::kMaxHeader;
inline constexpr size_t kScalarBound = msgpack::Writer::kMaxScalar;
// An array header for a known count.
constexpr size_t ArrayHeaderBound(size_t count) { return count <= 15 ? 1 : count <= 0xffff ? 3 : 5; }

// Depth counts the types walked through, so that a recursive record (a tree of nodes) or union
// ends the walk: deeper than kBoundDepth, a type counts as unboundable and as without a fixed
// bound, which is the safe answer.
inline constexpr int kBoundDepth = 12;

template <class T, int Depth = 0>
consteval bool Boundable();
template <class T, int Depth = 0>
consteval size_t StaticBound();

template <class Info>
struct UnionBounds;
template <class Base, class... C>
struct UnionBounds<UnionInfo<Base, C...>> {
  template <int Depth>
  static consteval bool AllBoundable() {
    return (Boundable<typename C::Type, Depth>() && ...);
  }
  template <int Depth>
  static consteval size_t Static() {
    size_t most = 0;
    for (size_t b : {StaticBound<typename C::Type, Depth>()...}) {
      if (b == 0) return 0;
      most = std::max(most, b);
    }
    return 1 + 5 + most;  // [key as int32 in five bytes, body]
  }
};

template <class T, int Depth>
consteval bool Boundable() {
  constexpr FormatKind k = KindOf<T>();
  constexpr int D = Depth + 1;
  if constexpr (Depth > kBoundDepth) {
    return false;
  } else if constexpr (k == FormatKind::StateList || k == FormatKind::Fixed || k == FormatKind::State ||
                k == FormatKind::None) {
    return false;
  } else if constexpr (k == FormatKind::Union) {
    return UnionBounds<UnionInfoOf<typename T::BaseType>>::template AllBoundable<D>();
  } else if constexpr (k == FormatKind::Record) {
    if constexpr (requires(T& t) { t.CairnOnBeforeSerialize(); }) {
      return false;
    } else {
      bool all = true;
      ForEachField<T>([&](const auto& field) {
        all = all && Boundable<typename std::remove_cvref_t<decltype(field)>::MemberType, D>();
      });
      return all;
    }
  } else if constexpr (k == FormatKind::Nullable) {
    return Boundable<typename T::value_type, D>();
  } else if constexpr (k == FormatKind::List) {
    return Boundable<typename T::value_type, D>();
  } else if constexpr (k == FormatKind::SortedMap || k == FormatKind::Dictionary) {
    return Boundable<typename T::key_type, D>() && Boundable<typename T::mapped_type, D>();
  } else if constexpr (k == FormatKind::Pair) {
    return Boundable<decltype(T::Key), D>() && Boundable<decltype(T::Value), D>();
  } else {
    return true;  // scalars, strings, byte arrays
  }
}

template <class T, int Depth>
consteval size_t StaticBound() {
  constexpr FormatKind k = KindOf<T>();
  constexpr int D = Depth + 1;
  if constexpr (Depth > kBoundDepth) {
    return 0;
  } else if constexpr (k == FormatKind::Bool) {
    return 1;
  } else if constexpr (k == FormatKind::Float32) {
    return 5;
  } else if constexpr (k == FormatKind::TimeStamp || k == FormatKind::Id || k == FormatKind::Enum ||
                       k == FormatKind::Integer || k == FormatKind::Char16 || k == FormatKind::Float64) {
    return kScalarBound;
  } else if constexpr (k == FormatKind::Union) {
    return UnionBounds<UnionInfoOf<typename T::BaseType>>::template Static<D>();
  } else if constexpr (k == FormatKind::Record) {
    using Info = RecordInfo<T>;
    if constexpr (Info::FieldCount == 0) {
      return 1;
    } else {
      size_t sum = ArrayHeaderBound(static_cast<size_t>(Info::ArrayLength)) +
                   (static_cast<size_t>(Info::ArrayLength) - Info::FieldCount);  // a nil per gap
      bool fixed = true;
      ForEachField<T>([&](const auto& field) {
        const size_t b = StaticBound<typename std::remove_cvref_t<decltype(field)>::MemberType, D>();
        fixed = fixed && b != 0;
        sum += b;
      });
      return fixed ? sum : 0;
    }
  } else if constexpr (k == FormatKind::Nullable) {
    return StaticBound<typename T::value_type, D>();  // nil's one byte is within any bound
  } else if constexpr (k == FormatKind::Pair) {
    constexpr size_t a = StaticBound<decltype(T::Key), D>();
    constexpr size_t b = StaticBound<decltype(T::Value), D>();
    return a != 0 && b != 0 ? 1 + a + b : 0;
  } else {
    return 0;  // strings, byte arrays, collections: their size goes by the value
  }
}

template <class T>
consteval bool WritesThroughCursor() {
  constexpr FormatKind k = KindOf<T>();
  return Boundable<T>() && (k == FormatKind::Record || k == FormatKind::Union || k == FormatKind::Nullable ||
                            k == FormatKind::List || k == FormatKind::SortedMap ||
                            k == FormatKind::Dictionary || k == FormatKind::Pair);
}

template <class T>
size_t Bound(const T& v) {
  static_assert(Boundable<T>());
  constexpr FormatKind k = KindOf<T>();
  if constexpr (StaticBound<T>() != 0) {
    return StaticBound<T>();
  } else if constexpr (k == FormatKind::String || k == FormatKind::Bytes) {
    return kHeaderBound + v.size();
  } else if constexpr (k == FormatKind::Nullable) {
    return v ? Bound(*v) : 1;
  } else if constexpr (k == FormatKind::List) {
    using E = typename T::value_type;
    if constexpr (StaticBound<E>() != 0) {
      return kHeaderBound + v.size() * StaticBound<E>();
    } else {
      size_t sum = kHeaderBound;
      for (const E& e : v) sum += Bound(e);
      return sum;
    }
  } else if constexpr (k == FormatKind::SortedMap || k == FormatKind::Dictionary) {
    using K = typename T::key_type;
    using V = typename T::mapped_type;
    if constexpr (StaticBound<K>() != 0 && StaticBound<V>() != 0) {
      return kHeaderBound + v.size() * (StaticBound<K>() + StaticBound<V>());
    } else {
      size_t sum = kHeaderBound;
      for (const auto& [key, value] : v) sum += Bound(key) + Bound(value);
      return sum;
    }
  } else if constexpr (k == FormatKind::Pair) {
    return 1 + Bound(v.Key) + Bound(v.Value);
  } else if constexpr (k == FormatKind::Union) {
    if (!v) return 1;
    size_t body = 0;
    VisitUnionCase<typename T::BaseType>(*v, [&](auto, const auto& concrete) { body = Bound(concrete); });
    return 1 + 5 + body;
  } else {
    static_assert(k == FormatKind::Record);
    using Info = RecordInfo<T>;
    size_t sum = ArrayHeaderBound(static_cast<size_t>(Info::ArrayLength)) +
                 (static_cast<size_t>(Info::ArrayLength) - Info::FieldCount);
    ForEachField<T>([&](const auto& field) { sum += Bound(field.Get(v)); });
    return sum;
  }
}
}  // namespace detail

// ---- 1. time stamps ----
template <class T>
struct Formatter<T, FormatKind::TimeStamp> {
  template <class W>
  static void Write(W& w, const T& v) {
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
  template <class W>
  static void Write(W& w, const T& v) { detail::WriteIntegral(w, detail::SoleField<T>().Get(v)); }
  static void Read(msgpack::Reader& r, T& out) {
    out = T{};
    detail::SoleField<T>().Get(out) = r.ReadInteger<M>();
  }
};

// ---- 6. enums: the underlying integer, unchecked against the enumerators ----
template <class T>
struct Formatter<T, FormatKind::Enum> {
  using U = std::underlying_type_t<T>;
  template <class W>
  static void Write(W& w, const T& v) { detail::WriteIntegral(w, static_cast<U>(v)); }
  static void Read(msgpack::Reader& r, T& out) { out = static_cast<T>(r.ReadInteger<U>()); }
};

// ---- 7. records in array form ----
template <class T>
struct Formatter<T, FormatKind::Record> {
  using Info = RecordInfo<T>;
  static constexpr bool IsStruct = Info::Kind == RecordKind::Struct;

  template <class W>
  static void Write(W& w, const T& v) {
    // A before-write hook prepares the record's own members, as the original's hook does on the
    // object being written.
    if constexpr (requires(T& t) { t.CairnOnBeforeSerialize(); }) {
      static_assert(std::is_same_v<W, msgpack::Writer>, "a record with a hook has no bound");
      CallBeforeSerialize(const_cast<T&>(v));
    }
    w.WriteArrayHeader(static_cast<size_t>(Info::ArrayLength));
    int next = 0;
    ForEachFieldByKey<T>([&](const auto& field) {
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

  template <class W>
  static void Write(W& w, const T& v) {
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
  template <class W>
  static void Write(W& w, const T& v) {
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
  template <class W>
  static void Write(W& w, const T& v) {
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
  template <class W>
  static void Write(W& w, const T& v) {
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
  template <class W>
  static void Write(W& w, const T& v) {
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
  template <class W>
  static void Write(W& w, const T& v) { w.WriteBytes(v); }
  static void Read(msgpack::Reader& r, T& out) {
    if (r.TryReadNil()) return out.clear();
    auto b = r.ReadBytesView();
    out.assign(b.begin(), b.end());
  }
};

template <class T>
struct Formatter<T, FormatKind::String> {
  template <class W>
  static void Write(W& w, const T& v) { w.WriteString(v); }
  static void Read(msgpack::Reader& r, T& out) {
    if (r.TryReadNil()) return out.clear();
    r.ReadString(out);
  }
};

template <class T>
struct Formatter<T, FormatKind::Bool> {
  template <class W>
  static void Write(W& w, const T& v) { w.WriteBool(v); }
  static void Read(msgpack::Reader& r, T& out) { out = r.ReadBool(); }
};

template <class T>
struct Formatter<T, FormatKind::Integer> {
  template <class W>
  static void Write(W& w, const T& v) { detail::WriteIntegral(w, v); }
  static void Read(msgpack::Reader& r, T& out) { out = r.ReadInteger<T>(); }
};

// The original's 16-bit character travels as its code unit.
template <class T>
struct Formatter<T, FormatKind::Char16> {
  template <class W>
  static void Write(W& w, const T& v) { w.WriteUInt(static_cast<uint16_t>(v)); }
  static void Read(msgpack::Reader& r, T& out) { out = static_cast<char16_t>(r.ReadInteger<uint16_t>()); }
};

template <class T>
struct Formatter<T, FormatKind::Float32> {
  template <class W>
  static void Write(W& w, const T& v) { w.WriteFloat32(v); }
  static void Read(msgpack::Reader& r, T& out) { out = r.ReadFloat32(); }
};

template <class T>
struct Formatter<T, FormatKind::Float64> {
  template <class W>
  static void Write(W& w, const T& v) { w.WriteFloat64(v); }
  static void Read(msgpack::Reader& r, T& out) { out = r.ReadFloat64(); }
};

}  // namespace cairn::formats
