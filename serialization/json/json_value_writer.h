#pragma once
// Writing any record value as JSON save text, straight from the records' field lists.
//
// The shapes, fixed by the save format:
//   record (any kind, ids and time stamps included)  {"Member": value, ...} in declaration
//       order (own members, then the base's), keyed members only
//   Poly<Base>            null, or the case's object led by "$type" when its class is not Base
//   Nullable<T>           null or the value
//   List<T>               [ ... ]
//   Dictionary / SortedMap keyed by a hashed id   {"<decimal id>": value, ...}
//   other maps            {"<key>": value}: strings as they are, integers in decimal, enums by
//       enumerator name (their number when unnamed), bools as "True" / "False"
//   enum                  its underlying integer
//   bool, integers, float, double, std::string   the JSON scalar (see json_text_writer.h)
//   char16_t              a string of that one character
//   Bytes                 base64 text
//
// The records' read and write hooks are the binary formats' business; writing never changes a
// value.

#include <charconv>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/containers/dictionary.h"
#include "core/defs/hashed_id.h"
#include "core/records/enum.h"
#include "core/records/poly.h"
#include "core/records/record.h"
#include "core/records/value_types.h"
#include "serialization/json/json_text_writer.h"
#include "serialization/json/json_type_names.h"

namespace cairn::json {

// Base64 of bytes with padding, the standard alphabet.
std::string EncodeBase64(const Bytes& bytes);
// The UTF-8 form of one UTF-16 unit; an unpaired surrogate becomes U+FFFD.
std::string Utf16UnitToUtf8(char16_t unit);

template <class T>
void WriteJsonValue(JsonTextWriter& w, const T& value);

namespace write_detail {

// The member names of a record as quoted JSON strings, escaped once for the program's life: the
// save writes them for every record after every command.
template <Record T>
const std::vector<std::string>& QuotedFieldNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> quoted;
    ForEachField<T>([&](const auto& field) {
      std::string text;
      AppendJsonString(text, field.Name);
      quoted.push_back(std::move(text));
    });
    return quoted;
  }();
  return names;
}

template <Record T>
void WriteFields(JsonTextWriter& w, const T& record) {
  const std::vector<std::string>& names = QuotedFieldNames<T>();
  size_t index = 0;
  ForEachField<T>([&](const auto& field) {
    const std::string& name = names[index++];
    if (!FieldPresent(field, record)) return;
    w.QuotedName(name);
    WriteJsonValue(w, field.Get(record));
  });
}

// A list the writer writes in one pass (JsonTextWriter::IntegerArray).
template <class T>
struct IsIntegerList : std::false_type {};
template <class I, class A>
struct IsIntegerList<std::vector<I, A>> : std::bool_constant<kArrayIntegers<I>> {};

template <class K>
std::string_view KeyText(const K& key, char (&buf)[32]) {
  if constexpr (ByIdItem<K>) {
    auto r = std::to_chars(buf, buf + sizeof buf, key.Value);
    return std::string_view(buf, static_cast<size_t>(r.ptr - buf));
  } else if constexpr (std::is_same_v<K, std::string>) {
    return key;
  } else if constexpr (std::is_same_v<K, bool>) {
    return key ? "True" : "False";
  } else if constexpr (DeclaredEnum<K>) {
    if (auto name = EnumName(key)) return *name;
    auto r = std::to_chars(buf, buf + sizeof buf, static_cast<std::underlying_type_t<K>>(key));
    return std::string_view(buf, static_cast<size_t>(r.ptr - buf));
  } else if constexpr (std::is_integral_v<K>) {
    auto r = std::to_chars(buf, buf + sizeof buf, key);
    return std::string_view(buf, static_cast<size_t>(r.ptr - buf));
  } else {
    static_assert(sizeof(K) == 0, "this key type has no JSON property-name form");
    return {};
  }
}

template <class Map>
void WriteMap(JsonTextWriter& w, const Map& map) {
  char buf[32];
  w.BeginObject();
  if constexpr (IsDictionary<Map>) {
    for (const auto& entry : map) {
      w.Name(KeyText(entry.Key, buf));
      WriteJsonValue(w, entry.Value);
    }
  } else {
    for (const auto& [key, value] : map) {
      w.Name(KeyText(key, buf));
      WriteJsonValue(w, value);
    }
  }
  w.EndObject();
}

template <class Base>
void WritePoly(JsonTextWriter& w, const Poly<Base>& value) {
  if (!value) {
    w.Null();
    return;
  }
  // A value of no listed case has no form: it is written as absent, as in the binary formats.
  const bool found = VisitUnionCase<Base>(*value, [&](auto, const auto& concrete) {
    using C = std::decay_t<decltype(concrete)>;
    w.BeginObject();
    if constexpr (!std::is_same_v<C, Base>) {
      w.Name("$type");
      w.String(QualifiedTypeName<C>());
    }
    WriteFields<C>(w, concrete);
    w.EndObject();
  });
  if (!found) w.Null();
}

}  // namespace write_detail

template <class T>
void WriteJsonValue(JsonTextWriter& w, const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    w.Bool(value);
  } else if constexpr (std::is_same_v<T, char16_t>) {
    w.String(Utf16UnitToUtf8(value));
  } else if constexpr (std::is_same_v<T, float>) {
    w.Float(value);
  } else if constexpr (std::is_same_v<T, double>) {
    w.Double(value);
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    w.Int(value);
  } else if constexpr (std::is_integral_v<T>) {
    w.UInt(value);
  } else if constexpr (std::is_enum_v<T>) {
    WriteJsonValue(w, static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (IsString<T>) {
    w.String(value);
  } else if constexpr (IsBytes<T>) {
    w.String(EncodeBase64(value));
  } else if constexpr (IsNullable<T>) {
    if (value) WriteJsonValue(w, *value);
    else w.Null();
  } else if constexpr (write_detail::IsIntegerList<T>::value) {
    w.IntegerArray(value.data(), value.size());
  } else if constexpr (IsList<T>) {
    w.BeginArray();
    for (const auto& element : value) WriteJsonValue(w, element);
    w.EndArray();
  } else if constexpr (IsDictionary<T> || IsSortedMap<T>) {
    write_detail::WriteMap(w, value);
  } else if constexpr (IsPoly<T>) {
    write_detail::WritePoly(w, value);
  } else if constexpr (IsKeyValuePair<T>) {
    // A pair as the save writes one: an object of its Key and its Value.
    w.BeginObject();
    w.Name("Key");
    WriteJsonValue(w, value.Key);
    w.Name("Value");
    WriteJsonValue(w, value.Value);
    w.EndObject();
  } else if constexpr (Record<T>) {
    w.BeginObject();
    write_detail::WriteFields<T>(w, value);
    w.EndObject();
  } else {
    static_assert(sizeof(T) == 0, "this type has no JSON save form");
  }
}

// A record as the object of a polymorphic slot: led by its "$type" (a module state in the
// save's root list).
template <Record T>
void WriteJsonTypedObject(JsonTextWriter& w, const T& record) {
  w.BeginObject();
  w.Name("$type");
  w.String(QualifiedTypeName<T>());
  write_detail::WriteFields<T>(w, record);
  w.EndObject();
}

// The JSON text of one value, for tests and tools.
template <class T>
std::string ToJson(const T& value, JsonFormatting formatting = JsonFormatting::None) {
  std::string out;
  {
    JsonTextWriter w(out, formatting);
    WriteJsonValue(w, value);
  }
  return out;
}

}  // namespace cairn::json
