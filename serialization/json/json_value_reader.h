#pragma once
// Reading JSON save text back into record values, straight from the records' field lists, with
// simdjson's on-demand parser: the text is walked once, in order, into the target values.
//
// It reads the shapes json_value_writer.h writes: members in any order, integers for
// floating-point members, enums by number or by
// enumerator name, a leading "$type" on any object that names the object's own type. Missing
// members keep the values the record's constructor gives them. Collections are replaced, never
// appended to. A record's after-read hook (CairnOnAfterDeserialize) runs once its members are
// read, as in the binary formats, so a state loaded from the save equals its binary copy.
//
// A member name is matched exactly. The writer writes only declared members, under their
// declared names, each once, and every key of a map once, so a name that matches none (one in
// other letter case included) and a member or key that comes twice are damage: read leniently,
// one damaged name would load as a default value, or one of two values would be dropped, and
// the next save would replace the old content with it.
//
// What a text makes is charged against a memory budget proportional to its size, as in the
// binary formats, so a text of empty objects cannot make far more memory than it has bytes.
//
// Every mismatch raises JsonFormatError naming the value's path: an unknown member, a wrong
// JSON kind, null where the value cannot be absent, an integer out of its member's range, an
// unknown or missing "$type" on a union value, a repeated member, two property names of a map
// that read to the same key.

#include <bitset>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include <simdjson.h>

#include "core/containers/dictionary.h"
#include "core/defs/hashed_id.h"
#include "core/records/enum.h"
#include "core/records/poly.h"
#include "core/records/record.h"
#include "core/records/value_types.h"
#include "platform/text/ascii.h"
#include "platform/text/quoted.h"
#include "serialization/json/json_error.h"
#include "serialization/json/json_type_names.h"

namespace cairn::json {

using JsonValue = simdjson::ondemand::value;
using JsonObjectIterator = simdjson::ondemand::object_iterator;

// Deepest nesting a read accepts; deeper text is refused before it can exhaust the stack.
inline constexpr size_t kMaxJsonDepth = 256;

// Bytes from standard Base64 text with padding; JsonFormatError when the text is not that.
Bytes DecodeBase64(std::string_view text);

namespace read_detail {

[[noreturn]] void Fail(std::string message);
[[noreturn]] void FailParser(simdjson::error_code error, std::string_view reading);
std::string_view KindName(simdjson::ondemand::json_type type);

simdjson::ondemand::json_type KindOf(JsonValue& v);
// True (and the null consumed) when the value is null.
bool TryNull(JsonValue& v);
int64_t ReadInt64(JsonValue& v, std::string_view typeName);
uint64_t ReadUInt64(JsonValue& v, std::string_view typeName);
double ReadDouble(JsonValue& v);
float ReadFloat(JsonValue& v);
bool ReadBool(JsonValue& v);
std::string_view ReadString(JsonValue& v);
char16_t ReadChar(JsonValue& v);
Bytes ReadBase64(JsonValue& v);
simdjson::ondemand::object ReadObject(JsonValue& v);
simdjson::ondemand::array ReadArray(JsonValue& v);
// Walks a value that no member takes, checking that it is well-formed.
void SkipValue(JsonValue& v);

// Charges memory a value read from the current text is about to take against the text's budget
// (platform/memory/read_budget.h); fails when the text would make more than its size allows.
void ChargeMemory(uint64_t bytes);
inline constexpr size_t kMapEntryOverhead = 32;  // an entry's index and bookkeeping

// Counts the arrays and objects being read on this thread; one lives around every container
// read, and a text nesting deeper than kMaxJsonDepth is refused before the stack suffers.
class NestingGuard {
 public:
  NestingGuard();
  ~NestingGuard();
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;
};

// Iteration over an object's members, one (name, value) at a time.
struct ObjectCursor {
  JsonObjectIterator It;
  JsonObjectIterator End;
  simdjson::ondemand::field Current;

  explicit ObjectCursor(simdjson::ondemand::object& object);
  // Moves to the next member; false at the end. The first call moves to the first member.
  bool Next(std::string_view& name);
  JsonValue& Value() { return Current.value(); }

 private:
  bool started_ = false;
};

template <class I>
constexpr std::string_view TypeNameOfInt() {
  if constexpr (std::is_signed_v<I>) {
    if constexpr (sizeof(I) == 1) return "int8";
    else if constexpr (sizeof(I) == 2) return "int16";
    else if constexpr (sizeof(I) == 4) return "int32";
    else return "int64";
  } else {
    if constexpr (sizeof(I) == 1) return "uint8";
    else if constexpr (sizeof(I) == 2) return "uint16";
    else if constexpr (sizeof(I) == 4) return "uint32";
    else return "uint64";
  }
}

[[noreturn]] void FailOutOfRange(std::string_view typeName, std::string_view text);

template <class I>
I ReadInteger(JsonValue& v) {
  if constexpr (std::is_signed_v<I>) {
    const int64_t n = ReadInt64(v, TypeNameOfInt<I>());
    if (n < std::numeric_limits<I>::min() || n > std::numeric_limits<I>::max())
      FailOutOfRange(TypeNameOfInt<I>(), std::to_string(n));
    return static_cast<I>(n);
  } else {
    const uint64_t n = ReadUInt64(v, TypeNameOfInt<I>());
    if (n > std::numeric_limits<I>::max()) FailOutOfRange(TypeNameOfInt<I>(), std::to_string(n));
    return static_cast<I>(n);
  }
}

// An integer key's text: optional sign, decimal digits, within range.
template <class I>
I ParseIntegerKey(std::string_view text) {
  I value{};
  const char* begin = text.data();
  const char* end = begin + text.size();
  if (begin != end && *begin == '+') ++begin;
  const auto result = std::from_chars(begin, end, value);
  if (result.ec == std::errc::result_out_of_range) FailOutOfRange(TypeNameOfInt<I>(), text);
  if (result.ec != std::errc() || result.ptr != end || begin == end)
    Fail("property name " + Quoted(text) + " is not an integer");
  return value;
}

}  // namespace read_detail

template <class T>
void ReadJsonValue(JsonValue& v, T& out);

namespace read_detail {

[[noreturn]] void FailUnknownMember(std::string_view name, std::string_view typeName);
[[noreturn]] void FailRepeatedMember(std::string_view name, std::string_view typeName);

// The members of a record read so far, by their place in its field list.
template <Record T>
using MembersRead = std::bitset<RecordInfo<T>::FieldCount>;

// Reads the member named name into record; fails when the record declares no such member or
// read holds it already.
template <Record T>
void ReadMemberNamed(T& record, std::string_view name, JsonValue& v, MembersRead<T>& read) {
  bool found = false;
  size_t index = 0;
  ForEachField<T>([&](const auto& field) {
    const size_t at = index++;
    if (found || field.Name != name) return;
    found = true;
    if (read.test(at)) FailRepeatedMember(name, RecordInfo<T>::Name);
    read.set(at);
    try {
      ReadJsonValue(v, field.Get(record));
    } catch (JsonFormatError& e) {
      e.AddMember(field.Name);
      throw;
    }
  });
  if (!found) FailUnknownMember(name, RecordInfo<T>::Name);
}

// Reads the members that follow in cursor into record. "$type" there is metadata out of place,
// never a member, and is skipped; any other name the record does not declare fails.
template <Record T>
void ReadRemainingMembers(ObjectCursor& cursor, T& record, MembersRead<T> read = {}) {
  std::string_view name;
  while (cursor.Next(name)) {
    if (name == "$type") SkipValue(cursor.Value());
    else ReadMemberNamed(record, name, cursor.Value(), read);
  }
}

// A record's object, optionally led by a "$type" that must name the record's own type.
template <Record T>
void ReadRecord(JsonValue& v, T& out) {
  NestingGuard nesting;
  auto object = ReadObject(v);
  ObjectCursor cursor(object);
  std::string_view name;
  if (cursor.Next(name)) {
    MembersRead<T> read;
    if (name == "$type") {
      const std::string_view typeName = ReadString(cursor.Value());
      if (!NamesType(ParseTypeName(typeName), RecordInfo<T>::Name))
        Fail("\"$type\" " + Quoted(typeName) + " does not name " + QualifiedTypeName<T>());
    } else {
      ReadMemberNamed(out, name, cursor.Value(), read);
    }
    ReadRemainingMembers(cursor, out, read);
  }
  CallAfterDeserialize(out);
}

template <class Info>
struct UnionCases;
template <class B, class... C>
struct UnionCases<UnionInfo<B, C...>> {
  static constexpr bool HasBase = (std::is_same_v<typename C::Type, B> || ...);
  // Calls f(UnionCase{}) for the case that the parsed "$type" names; false when none does.
  template <class F>
  static bool FindByName(const ParsedTypeName& name, F&& f) {
    return ((NamesType(name, RecordInfo<typename C::Type>::Name) ? (f(C{}), true) : false) || ...);
  }
};

template <class Base>
void ReadPoly(JsonValue& v, Poly<Base>& out) {
  if (TryNull(v)) {
    out.Reset();
    return;
  }
  using Cases = UnionCases<UnionInfoOf<Base>>;
  NestingGuard nesting;
  auto object = ReadObject(v);
  ObjectCursor cursor(object);
  std::string_view name;
  const bool any = cursor.Next(name);
  if (any && name == "$type") {
    const std::string_view typeName = ReadString(cursor.Value());
    const bool found = Cases::FindByName(ParseTypeName(typeName), [&](auto unionCase) {
      using C = typename decltype(unionCase)::Type;
      ChargeMemory(sizeof(C));
      C& concrete = out.template Emplace<C>();
      try {
        ReadRemainingMembers(cursor, concrete);
      } catch (JsonFormatError& e) {
        e.AddCase(RecordInfo<C>::Name);
        throw;
      }
      CallAfterDeserialize(concrete);
    });
    if (!found)
      Fail("\"$type\" " + Quoted(typeName) + " names no kind of " + std::string(RecordInfo<Base>::Name));
    return;
  }
  if constexpr (Cases::HasBase) {
    ChargeMemory(sizeof(Base));
    Base& value = out.template Emplace<Base>();
    MembersRead<Base> read;
    if (any) ReadMemberNamed(value, name, cursor.Value(), read);
    ReadRemainingMembers(cursor, value, read);
    CallAfterDeserialize(value);
  } else {
    Fail("a value of " + std::string(RecordInfo<Base>::Name) + " needs a leading \"$type\"");
  }
}

template <class K>
K ReadKey(std::string_view text) {
  if constexpr (ByIdItem<K>) {
    return K(ByIdItemValueReader::Read(text));
  } else if constexpr (std::is_same_v<K, std::string>) {
    return std::string(text);
  } else if constexpr (std::is_same_v<K, bool>) {
    if (ascii::EqualsIgnoringCase(text, "true")) return true;
    if (ascii::EqualsIgnoringCase(text, "false")) return false;
    Fail("property name " + Quoted(text) + " is not a boolean");
  } else if constexpr (DeclaredEnum<K>) {
    if (auto e = EnumFromName<K>(text)) return *e;
    return static_cast<K>(ParseIntegerKey<std::underlying_type_t<K>>(text));
  } else if constexpr (std::is_integral_v<K>) {
    return ParseIntegerKey<K>(text);
  } else {
    static_assert(sizeof(K) == 0, "this key type has no JSON property-name form");
  }
}

template <class K>
[[noreturn]] void FailRepeatedKey(std::string_view name, const K& key) {
  std::string given;
  if constexpr (ByIdItem<K>) given = "the id " + std::to_string(key.Value);
  else if constexpr (std::is_enum_v<K>) given = "the key " + std::to_string(static_cast<std::underlying_type_t<K>>(key));
  else if constexpr (std::is_integral_v<K>) given = "the key " + std::to_string(key);
  if (given.empty()) Fail("property name " + Quoted(name) + " appears twice");
  Fail("property name " + Quoted(name) + " gives " + given + ", which an earlier property name gives too");
}

template <class Map>
void ReadMap(JsonValue& v, Map& out) {
  using K = typename Map::key_type;
  using V = typename Map::mapped_type;
  NestingGuard nesting;
  auto object = ReadObject(v);
  ObjectCursor cursor(object);
  Map result;
  std::string_view name;
  while (cursor.Next(name)) {
    ChargeMemory(sizeof(K) + sizeof(V) + kMapEntryOverhead);
    try {
      K key = ReadKey<K>(name);
      V value{};
      ReadJsonValue(cursor.Value(), value);
      // Maps are built by adding: two names that read to the same key ("7" and "07", "0" and
      // "none", a name twice) are an error, never a silent overwrite.
      bool added;
      if constexpr (IsDictionary<Map>) added = result.TryAdd(std::move(key), std::move(value));
      else added = result.try_emplace(std::move(key), std::move(value)).second;
      if (!added) FailRepeatedKey(name, ReadKey<K>(name));
    } catch (JsonFormatError& e) {
      e.AddKey(name);
      throw;
    }
  }
  out = std::move(result);
}

// A pair from an object of exactly its Key and its Value, as the save writes one.
template <class Pair>
void ReadPair(JsonValue& v, Pair& out) {
  NestingGuard nesting;
  auto object = ReadObject(v);
  ObjectCursor cursor(object);
  bool key = false;
  bool value = false;
  std::string_view name;
  while (cursor.Next(name)) {
    try {
      if (name == "Key" && !key) {
        ReadJsonValue(cursor.Value(), out.Key);
        key = true;
      } else if (name == "Value" && !value) {
        ReadJsonValue(cursor.Value(), out.Value);
        value = true;
      } else {
        Fail("a pair holds one \"Key\" and one \"Value\" and nothing else");
      }
    } catch (JsonFormatError& e) {
      e.AddKey(name);
      throw;
    }
  }
  if (!key || !value) Fail("a pair needs its \"Key\" and its \"Value\"");
}

}  // namespace read_detail

template <class T>
void ReadJsonValue(JsonValue& v, T& out) {
  using namespace read_detail;
  if constexpr (std::is_same_v<T, bool>) {
    out = ReadBool(v);
  } else if constexpr (std::is_same_v<T, char16_t>) {
    out = ReadChar(v);
  } else if constexpr (std::is_same_v<T, float>) {
    out = ReadFloat(v);
  } else if constexpr (std::is_same_v<T, double>) {
    out = ReadDouble(v);
  } else if constexpr (std::is_integral_v<T>) {
    out = ReadInteger<T>(v);
  } else if constexpr (std::is_enum_v<T>) {
    using U = std::underlying_type_t<T>;
    if constexpr (DeclaredEnum<T>) {
      if (KindOf(v) == simdjson::ondemand::json_type::string) {
        const std::string_view name = ReadString(v);
        if (auto e = EnumFromName<T>(name)) {
          out = *e;
          return;
        }
        Fail(Quoted(name) + " is no value of " + std::string(EnumInfoOf<T>.Name));
      }
    }
    out = static_cast<T>(ReadInteger<U>(v));
  } else if constexpr (IsString<T>) {
    out.assign(ReadString(v));
  } else if constexpr (IsBytes<T>) {
    out = ReadBase64(v);
  } else if constexpr (IsNullable<T>) {
    if (TryNull(v)) {
      out.reset();
    } else {
      out.emplace();
      ReadJsonValue(v, *out);
    }
  } else if constexpr (IsList<T>) {
    NestingGuard nesting;
    auto array = ReadArray(v);
    out.clear();
    size_t index = 0;
    for (auto elementResult : array) {
      JsonValue element;
      if (auto error = elementResult.get(element)) FailParser(error, "a list element");
      ChargeMemory(sizeof(typename T::value_type));
      try {
        ReadJsonValue(element, out.emplace_back());
      } catch (JsonFormatError& e) {
        e.AddIndex(index);
        throw;
      }
      ++index;
    }
  } else if constexpr (IsDictionary<T> || IsSortedMap<T>) {
    ReadMap(v, out);
  } else if constexpr (IsPoly<T>) {
    ReadPoly(v, out);
  } else if constexpr (IsKeyValuePair<T>) {
    ReadPair(v, out);
  } else if constexpr (Record<T>) {
    ReadRecord(v, out);
  } else {
    static_assert(sizeof(T) == 0, "this type has no JSON save form");
  }
}

// One value of type T from a whole JSON text; the text must hold that value and nothing else.
template <class T>
T FromJson(std::string_view text);

namespace read_detail {
// Parses text (copied into a padded buffer) and calls read(root value), then checks that the
// text ends there. Parser errors become JsonFormatError.
void ReadDocument(std::string_view text, void (*read)(JsonValue& root, void* context), void* context);
}  // namespace read_detail

template <class T>
T FromJson(std::string_view text) {
  T value{};
  read_detail::ReadDocument(
      text, [](JsonValue& root, void* context) { ReadJsonValue(root, *static_cast<T*>(context)); }, &value);
  return value;
}

}  // namespace cairn::json
