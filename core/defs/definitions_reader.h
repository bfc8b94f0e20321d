#pragma once
// Reading the definitions document.
//
// The document is a JSON array of collections, one per record class:
//   [{"TypeName": "SharedLogic.Defs.Items.GameItemDef",
//     "Data": [{"id": "\"wood\"", "rarity": "0", "stackSize": "50"}, ...]}, ...]
// A record object has one member per constructor parameter of its class, named exactly like
// the parameter. Each member's value is a text holding the JSON form of the argument, so text
// arguments are quoted twice; a value written as plain JSON (a number, an array, an object)
// is taken as it stands. Members are matched to parameters by name: order does not matter, a
// missing, unknown or repeated member is an error. Inside such a value, lists, maps and nested
// records are plain JSON; enumerations are read by number or by name, hashed ids from their
// id text or their number.
//
// The document is parsed once with simdjson's DOM parser. A member value is read in place from
// the parsed text: plain scalars (a number, a quoted text without escapes, true, false), lists and records of them
// and maps of them directly, anything else through a second, reused simdjson parser. Every error names the collection,
// the record (its position and id) and the member, with the path inside nested values.
//
// A map member is a JSON object. A Dictionary (insertion-ordered) gets its entries in the order
// the document writes them, which is the order the game logic later walks them in. Keys are read
// as the key type requires: hashed ids from their id text or number, integers, texts,
// enumerations by name or number. Two keys naming the same entry are an error.
//
// A date and time is a JSON string in the ISO 8601 form core/time/date_time.h reads.

#include <array>
#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

#include <simdjson.h>

#include "core/containers/dictionary.h"
#include "core/defs/definition.h"
#include "core/defs/hashed_id.h"
#include "core/records/enum.h"
#include "core/records/record.h"
#include "core/records/value_types.h"
#include "core/time/date_time.h"
#include "platform/text/quoted.h"

namespace cairn {

// One collection of the document: a record class by full name and its record objects. Views
// into a parsed document, valid while its parser lives.
struct ConcreteDefinitionCollection {
  std::string_view TypeName;
  simdjson::dom::array Data;
  size_t Position = 0;  // index in the document's array, for messages
};

// Splits a parsed document into its collections. Throws DefinitionsError for a document that
// is not an array of {"TypeName": text, "Data": array} objects.
std::vector<ConcreteDefinitionCollection> ReadDefinitionCollections(simdjson::dom::element document);

// The text of a document that the parser refused with error: where the fault lies (byte offset,
// line and column; the collection, its type name and the record around it, when the fault lies
// inside one) and what it is. Called only once parsing has failed.
std::string DescribeDocumentError(std::string_view text, simdjson::error_code error);

namespace defs_reader {

// A value that cannot be read. Path grows outwards as the error leaves nested values
// ("[2].count"); the record reader adds the collection, the record and the member.
class ValueError : public std::exception {
 public:
  explicit ValueError(std::string message) : Message(std::move(message)) {}
  const char* what() const noexcept override { return Message.c_str(); }

  std::string Path;
  std::string Message;
};

[[noreturn]] void Fail(std::string message);
[[noreturn]] void FailKind(std::string_view expected, simdjson::dom::element value);
// A map key that names an entry an earlier key already named ("a" twice, or "7" after "07").
[[noreturn]] void FailDuplicateKey();
void PrependPath(ValueError& error, std::string_view segment, bool member);

// The memory the records of one load come from, in blocks released at once when the last
// record is gone: every record handed out shares ownership of the arena, so a record kept
// stays valid however long it is kept. Records are made in place and destroyed, last first,
// with the arena.
class RecordArena {
 public:
  RecordArena() = default;
  RecordArena(const RecordArena&) = delete;
  RecordArena& operator=(const RecordArena&) = delete;
  ~RecordArena();

  // Room for count records, so that making them never moves the destruction list.
  void Reserve(size_t count) { made_.reserve(count); }

  template <class T>
  T* Make() {
    void* memory = Allocate(sizeof(T), alignof(T));
    // Room in the list before the record exists, so that it is never left unlisted.
    if (made_.size() == made_.capacity()) made_.reserve(made_.size() * 2 + 16);
    T* record = new (memory) T();
    made_.push_back({record, [](void* p) { static_cast<T*>(p)->~T(); }});
    return record;
  }

 private:
  // Blocks stay below the size the allocator maps from the system for each request, so a
  // reload reuses the memory of the store before instead of faulting in fresh pages.
  static constexpr size_t kBlockBytes = 32 * 1024;
  void* Allocate(size_t size, size_t alignment);

  struct Made {
    void* Record;
    void (*Destroy)(void*);
  };
  std::vector<std::unique_ptr<std::byte[]>> blocks_;
  std::byte* cursor_ = nullptr;
  std::byte* end_ = nullptr;
  std::vector<Made> made_;
};

struct ReadContext {
  simdjson::dom::parser Inner;  // parses member texts that are not plain scalars
  std::string Padded;           // the member text, with the padding the parser reads past its end
  std::shared_ptr<RecordArena> Arena;  // the records of the load
};

// The text helpers below run for every member of every record: always inlined, since in a
// shared library an inline function left out of line is called through the PLT.
#define CAIRN_DEFS_HOT [[gnu::always_inline]] inline

CAIRN_DEFS_HOT bool IsDigit(char c) { return c >= '0' && c <= '9'; }
CAIRN_DEFS_HOT bool IsJsonWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

CAIRN_DEFS_HOT std::string_view TrimJsonWhiteSpace(std::string_view text) {
  while (!text.empty() && IsJsonWhiteSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsJsonWhiteSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Length of the JSON integer part at the start of text (sign included), 0 when there is none.
CAIRN_DEFS_HOT size_t IntegerPartLength(std::string_view text) {
  size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  if (i >= text.size() || !IsDigit(text[i])) return 0;
  if (text[i] == '0') return i + 1;
  while (i < text.size() && IsDigit(text[i])) ++i;
  return i;
}

// True when text is a JSON integer (-?(0|[1-9][0-9]*)).
CAIRN_DEFS_HOT bool IsJsonInteger(std::string_view text) {
  const size_t n = IntegerPartLength(text);
  return n != 0 && n == text.size();
}

// True when text is a JSON number.
inline bool IsJsonNumber(std::string_view text) {
  size_t i = IntegerPartLength(text);
  if (i == 0) return false;
  if (i < text.size() && text[i] == '.') {
    ++i;
    if (i >= text.size() || !IsDigit(text[i])) return false;
    while (i < text.size() && IsDigit(text[i])) ++i;
  }
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (i >= text.size() || !IsDigit(text[i])) return false;
    while (i < text.size() && IsDigit(text[i])) ++i;
  }
  return i == text.size();
}

// True when none of the eight bytes of w is a quote, a backslash or a control character.
CAIRN_DEFS_HOT bool WordIsPlainText(uint64_t w) {
  constexpr uint64_t ones = 0x0101010101010101u;
  constexpr uint64_t highs = 0x8080808080808080u;
  const uint64_t quote = w ^ (ones * '"');
  const uint64_t slash = w ^ (ones * '\\');
  // A byte below 0x20 borrows when 0x20 is taken from it, unless its own high bit is set.
  const uint64_t control = (w - ones * 0x20) & ~w;
  return ((((quote - ones) & ~quote) | ((slash - ones) & ~slash) | control) & highs) == 0;
}

// The content of a quoted JSON text without escapes ("wood" -> wood), or nullopt. Eight bytes
// a step: texts are the most common members of all.
CAIRN_DEFS_HOT std::optional<std::string_view> PlainJsonString(std::string_view text) {
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') return std::nullopt;
  const std::string_view content = text.substr(1, text.size() - 2);
  const char* p = content.data();
  const size_t n = content.size();
  if (n >= 8) {
    // Whole words, then the last eight bytes, which overlap the word before.
    for (size_t i = 0; i + 8 < n; i += 8) {
      uint64_t w;
      std::memcpy(&w, p + i, sizeof w);
      if (!WordIsPlainText(w)) return std::nullopt;
    }
    uint64_t w;
    std::memcpy(&w, p + n - 8, sizeof w);
    if (!WordIsPlainText(w)) return std::nullopt;
  } else if (n >= 4) {
    // The first and the last four bytes, overlapping, checked as one word.
    uint32_t lo;
    uint32_t hi;
    std::memcpy(&lo, p, sizeof lo);
    std::memcpy(&hi, p + n - 4, sizeof hi);
    if (!WordIsPlainText(lo | (uint64_t{hi} << 32))) return std::nullopt;
  } else {
    for (size_t i = 0; i < n; ++i) {
      const char c = p[i];
      if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return std::nullopt;
    }
  }
  return content;
}

// Sets a text member. A record's texts start empty: the text is then made at its size in one step
// and moved in, without the general assignment's checks for overlap and growth.
CAIRN_DEFS_HOT void SetText(std::string& out, std::string_view text) {
  if (out.empty()) {
    out = std::string(text);
  } else {
    out.assign(text);
  }
}

// A decimal without exponent of at most 15 significant digits and 22 decimals
// (-?(0|[1-9][0-9]*)(.[0-9]+)?), the form nearly every real of a document takes, as the double
// nearest to it: the digits and the power of ten are both exact doubles, so one division
// rounds correctly, as the full parser does. False for any other text.
inline bool ReadShortDecimal(std::string_view text, double& out) {
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const size_t integer = IntegerPartLength(text);
  if (integer == 0) return false;
  const bool negative = text.front() == '-';
  uint64_t digits = 0;
  size_t count = 0;  // significant digits: leading zeros add nothing to the value
  for (size_t i = negative ? 1 : 0; i < integer; ++i) {
    digits = digits * 10 + static_cast<uint64_t>(text[i] - '0');
    count += digits != 0;
  }
  size_t decimals = 0;
  if (integer < text.size()) {
    if (text[integer] != '.' || integer + 1 == text.size()) return false;
    for (size_t i = integer + 1; i < text.size(); ++i, ++decimals) {
      if (!IsDigit(text[i])) return false;
      digits = digits * 10 + static_cast<uint64_t>(text[i] - '0');
      count += digits != 0;
    }
  }
  if (count > 15 || decimals > 22) return false;
  const double value = static_cast<double>(digits) / kPowers[decimals];
  out = negative ? -value : value;
  return true;
}

// A map key as an integer: a JSON integer text.
bool ParseKeyInteger(std::string_view text, int64_t& out);

// A date text as DateTime, or the error naming the text.
void ReadDateTime(std::string_view text, DateTime& out);

template <class T>
inline constexpr bool IsInteger = std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char16_t> &&
                                  !std::is_same_v<T, char>;

template <class T>
struct IsStdMapT : std::false_type {};
template <class K, class V, class C, class A>
struct IsStdMapT<std::map<K, V, C, A>> : std::true_type {};

// The integer a member is read as: itself, or an enumeration's underlying type.
template <class T>
struct RawOf {
  using type = T;
};
template <class T>
  requires std::is_enum_v<T>
struct RawOf<T> {
  using type = std::underlying_type_t<T>;
};

template <class T>
void SetInteger(int64_t value, bool isUnsignedBig, uint64_t bigValue, T& out) {
  if (isUnsignedBig) {
    if (bigValue > static_cast<uint64_t>(std::numeric_limits<T>::max())) Fail("integer out of range");
    out = static_cast<T>(bigValue);
    return;
  }
  if constexpr (std::is_signed_v<T>) {
    if (value < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
        value > static_cast<int64_t>(std::numeric_limits<T>::max()))
      Fail("integer out of range");
  } else {
    if (value < 0 || static_cast<uint64_t>(value) > static_cast<uint64_t>(std::numeric_limits<T>::max()))
      Fail("integer out of range");
  }
  out = static_cast<T>(value);
}

template <class T>
void ReadInteger(simdjson::dom::element value, T& out) {
  switch (value.type()) {
    case simdjson::dom::element_type::INT64:
      SetInteger(value.get_int64().value_unsafe(), false, 0, out);
      return;
    case simdjson::dom::element_type::UINT64:
      SetInteger(0, true, value.get_uint64().value_unsafe(), out);
      return;
    default:
      FailKind("an integer", value);
  }
}

template <DeclaredEnum E>
void SetEnumFromName(std::string_view name, E& out) {
  const auto found = EnumFromName<E>(name);
  if (!found) Fail(Quoted(name, '\'') + " is no member of " + std::string(EnumInfoOf<E>.Name));
  out = *found;
}

template <class T>
void ReadValue(simdjson::dom::element value, T& out);

template <ConstructorRecord T>
void ReadConstructorRecord(simdjson::dom::object object, T& out, ReadContext* textMembers,
                           bool ignoreUnknownMembers = false);

template <class K>
K ReadKey(std::string_view key) {
  if constexpr (std::is_same_v<K, std::string>) {
    return std::string(key);
  } else if constexpr (ByIdItem<K>) {
    return K(ByIdItemValueReader::Read(key));
  } else if constexpr (IsInteger<K>) {
    int64_t number = 0;
    if (!ParseKeyInteger(key, number)) Fail("key '" + std::string(key) + "' is not an integer");
    K out{};
    SetInteger(number, false, 0, out);
    return out;
  } else if constexpr (std::is_floating_point_v<K>) {
    // A number written as a key ("0.25").
    if (!IsJsonNumber(key)) Fail("key '" + std::string(key) + "' is not a number");
    K out{};
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), out);
    if (error != std::errc() || end != key.data() + key.size()) Fail("key '" + std::string(key) + "' is not a number");
    return out;
  } else if constexpr (DeclaredEnum<K>) {
    int64_t number = 0;
    K out{};
    if (ParseKeyInteger(key, number)) {
      std::underlying_type_t<K> raw{};
      SetInteger(number, false, 0, raw);
      out = static_cast<K>(raw);
    } else {
      SetEnumFromName(key, out);
    }
    return out;
  } else {
    static_assert(sizeof(K) == 0, "this key type cannot be read from a definitions document");
  }
}

template <class T>
void ReadValue(simdjson::dom::element value, T& out) {
  using simdjson::dom::element_type;
  if constexpr (IsNullable<T>) {
    if (value.is_null()) {
      out.reset();
    } else {
      ReadValue(value, out.emplace());
    }
  } else if constexpr (std::is_same_v<T, bool>) {
    if (value.type() != element_type::BOOL) FailKind("true or false", value);
    out = value.get_bool().value_unsafe();
  } else if constexpr (IsInteger<T>) {
    ReadInteger(value, out);
  } else if constexpr (std::is_floating_point_v<T>) {
    // As the original reads a real: the number as a double, then narrowed.
    switch (value.type()) {
      case element_type::DOUBLE: out = static_cast<T>(value.get_double().value_unsafe()); break;
      case element_type::INT64: out = static_cast<T>(value.get_int64().value_unsafe()); break;
      case element_type::UINT64: out = static_cast<T>(value.get_uint64().value_unsafe()); break;
      default: FailKind("a number", value);
    }
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (value.type() != element_type::STRING) FailKind("a text", value);
    SetText(out, value.get_string().value_unsafe());
  } else if constexpr (std::is_same_v<T, DateTime>) {
    if (value.type() != element_type::STRING) FailKind("a date text", value);
    ReadDateTime(value.get_string().value_unsafe(), out);
  } else if constexpr (ByIdItem<T>) {
    switch (value.type()) {
      case element_type::STRING: out.Value = ByIdItemValueReader::Read(value.get_string().value_unsafe()); break;
      case element_type::NULL_VALUE: out.Value = 0; break;
      case element_type::INT64:
      case element_type::UINT64: ReadInteger(value, out.Value); break;
      default: FailKind("an id text or number", value);
    }
  } else if constexpr (DeclaredEnum<T>) {
    if (value.type() == element_type::STRING) {
      SetEnumFromName(value.get_string().value_unsafe(), out);
    } else {
      std::underlying_type_t<T> raw{};
      if (value.type() != element_type::INT64 && value.type() != element_type::UINT64)
        FailKind("a member name or number", value);
      ReadInteger(value, raw);
      out = static_cast<T>(raw);
    }
  } else if constexpr (IsList<T>) {
    if (value.type() != element_type::ARRAY) FailKind("an array", value);
    const simdjson::dom::array array = value.get_array().value_unsafe();
    out.clear();
    out.reserve(array.size());
    size_t index = 0;
    for (simdjson::dom::element item : array) {
      try {
        ReadValue(item, out.emplace_back());
      } catch (ValueError& e) {
        PrependPath(e, std::to_string(index), false);
        throw;
      }
      ++index;
    }
  } else if constexpr (IsStdMapT<T>::value) {
    if (value.type() != element_type::OBJECT) FailKind("an object", value);
    out.clear();
    const simdjson::dom::object object = value.get_object().value_unsafe();
    for (auto [key, item] : object) {
      try {
        auto [it, added] = out.try_emplace(ReadKey<typename T::key_type>(key));
        if (!added) FailDuplicateKey();
        ReadValue(item, it->second);
      } catch (ValueError& e) {
        PrependPath(e, key, true);
        throw;
      }
    }
  } else if constexpr (IsDictionary<T>) {
    if (value.type() != element_type::OBJECT) FailKind("an object", value);
    out.Clear();
    const simdjson::dom::object object = value.get_object().value_unsafe();
    out.Reserve(object.size());
    for (auto [key, item] : object) {
      try {
        typename T::key_type k = ReadKey<typename T::key_type>(key);
        if (out.ContainsKey(k)) FailDuplicateKey();
        typename T::mapped_type v{};
        ReadValue(item, v);
        out.Add(std::move(k), std::move(v));  // document order is the walk order
      } catch (ValueError& e) {
        PrependPath(e, key, true);
        throw;
      }
    }
  } else if constexpr (ConstructorRecord<T>) {
    if (value.type() != element_type::OBJECT) FailKind("an object", value);
    const simdjson::dom::object object = value.get_object().value_unsafe();
    ReadConstructorRecord(object, out, nullptr);
  } else {
    static_assert(sizeof(T) == 0, "this member type cannot be read from a definitions document");
  }
}

// Reads a member text that is a plain scalar (or an empty list or map) without a parser. False
// when the text is no such value for T (the caller then parses it); a text it accepts is read exactly as the parser
// would read it.
template <class T>
bool TryReadPlainScalar(std::string_view text, T& out) {
  if constexpr (IsNullable<T>) {
    if (text == "null") {
      out.reset();
      return true;
    }
    typename T::value_type inner{};
    if (!TryReadPlainScalar(text, inner)) return false;
    out = std::move(inner);
    return true;
  } else if constexpr (std::is_same_v<T, bool>) {
    if (text == "true" || text == "false") {
      out = text == "true";
      return true;
    }
    return false;
  } else if constexpr (IsInteger<T> || DeclaredEnum<T>) {
    typename RawOf<T>::type raw{};
    if (text.size() - 1 < 18 && (text.front() != '0' || text.size() == 1)) {
      // The common form, digits without a sign or a leading zero, checked while summed: up to 18
      // digits cannot overflow.
      uint64_t number = 0;
      bool digits = true;
      for (char c : text) {
        const auto d = static_cast<unsigned>(static_cast<unsigned char>(c) - '0');
        digits &= d <= 9;
        number = number * 10 + d;
      }
      if (digits) {
        SetInteger(0, true, number, raw);
        out = static_cast<T>(raw);
        return true;
      }
    }
    if (!IsJsonInteger(text)) {
      if constexpr (DeclaredEnum<T>) {
        if (auto name = PlainJsonString(text)) {
          SetEnumFromName(*name, out);
          return true;
        }
      }
      return false;
    }
    if (text.size() <= 18 && text.front() != '-') {
      // Up to 18 digits cannot overflow: no range check needed while summing.
      uint64_t number = 0;
      for (char c : text) number = number * 10 + static_cast<uint64_t>(c - '0');
      SetInteger(0, true, number, raw);
    } else if (text.front() != '-') {
      uint64_t number = 0;
      const auto r = std::from_chars(text.data(), text.data() + text.size(), number);
      if (r.ec != std::errc()) return false;
      SetInteger(0, true, number, raw);
    } else {
      int64_t number = 0;
      const auto r = std::from_chars(text.data(), text.data() + text.size(), number);
      if (r.ec != std::errc()) return false;
      SetInteger(number, false, 0, raw);
    }
    out = static_cast<T>(raw);
    return true;
  } else if constexpr (std::is_floating_point_v<T>) {
    // A short decimal, the form nearly every real takes, in one pass. An integer among them has
    // at most 15 digits, exact as a double, so it is rounded once as the parser's integer is;
    // but "-0" is the integer 0 to the parser, so +0.
    double number = 0;
    if (ReadShortDecimal(text, number)) {
      if (number == 0 && text.find('.') == std::string_view::npos) number = 0;
      out = static_cast<T>(number);
      return true;
    }
    // An integer text is an integer to the parser, converted once: a long one is not rounded
    // twice through a double.
    if (IsJsonInteger(text)) {
      if (text.front() == '-') {
        int64_t whole = 0;
        const auto r = std::from_chars(text.data(), text.data() + text.size(), whole);
        if (r.ec != std::errc()) return false;
        out = static_cast<T>(whole);
      } else {
        uint64_t whole = 0;
        const auto r = std::from_chars(text.data(), text.data() + text.size(), whole);
        if (r.ec != std::errc()) return false;
        out = static_cast<T>(whole);
      }
      return true;
    }
    if (!IsJsonNumber(text)) return false;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), number);
    if (r.ec != std::errc()) return false;  // out of range: the parser gives the error
    out = static_cast<T>(number);
    return true;
  } else if constexpr (std::is_same_v<T, std::string>) {
    auto content = PlainJsonString(text);
    if (!content) return false;
    SetText(out, *content);
    return true;
  } else if constexpr (std::is_same_v<T, DateTime>) {
    auto content = PlainJsonString(text);
    if (!content) return false;
    ReadDateTime(*content, out);
    return true;
  } else if constexpr (ByIdItem<T>) {
    if (auto content = PlainJsonString(text)) {
      out.Value = ByIdItemValueReader::Read(*content);
      return true;
    }
    if (IsJsonInteger(text)) return TryReadPlainScalar(text, out.Value);
    return false;
  } else if constexpr (IsList<T>) {
    // The empty list, the most common list member of all, needs no parser.
    if (text != "[]") return false;
    out.clear();
    return true;
  } else if constexpr (IsStdMapT<T>::value || IsDictionary<T>) {
    if (text != "{}") return false;
    if constexpr (IsDictionary<T>) out.Clear();
    else out.clear();
    return true;
  } else {
    return false;
  }
}

// Member names are short: compared in place a word at a time (the last word overlapping the
// one before), without a call into the library or a branch per byte.
CAIRN_DEFS_HOT bool SameName(std::string_view a, std::string_view b) {
  const size_t n = a.size();
  if (n != b.size()) return false;
  const char* x = a.data();
  const char* y = b.data();
  const auto word = [](const char* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
  };
  const auto half = [](const char* p) {
    uint32_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
  };
  if (n >= 8) {
    for (size_t i = 0; i + 8 < n; i += 8)
      if (word(x + i) != word(y + i)) return false;
    return word(x + n - 8) == word(y + n - 8);
  }
  if (n >= 4) return half(x) == half(y) && half(x + n - 4) == half(y + n - 4);
  return n == 0 || (x[0] == y[0] && x[n / 2] == y[n / 2] && x[n - 1] == y[n - 1]);
}

// Member texts holding lists and records of plain values, the most common texts that are no
// plain scalar, are read without the second parser when they can be: each value of them is read
// by TryReadPlainScalar, which reads what it accepts exactly as the parser would. Anything else
// (an escaped text, a map, a fault of any kind) leaves the text to the parser, which then reads
// it whole again, so its result and its messages are the parser's.
template <class T>
inline constexpr bool IsPlainReadable = false;

template <class T>
  requires(IsInteger<T> || std::is_floating_point_v<T> || std::is_same_v<T, bool> || std::is_same_v<T, std::string> ||
           std::is_same_v<T, DateTime> || ByIdItem<T> || DeclaredEnum<T>)
inline constexpr bool IsPlainReadable<T> = true;

template <class T>
  requires IsNullable<T>
inline constexpr bool IsPlainReadable<T> = IsPlainReadable<typename T::value_type>;

template <class T>
  requires IsList<T>
inline constexpr bool IsPlainReadable<T> = IsPlainReadable<typename T::value_type>;

// A map of plain values, lists or records of them: small maps of counts, the most common map
// members, cost the parser more to set up than to read, and the large maps of records (an
// island's points) are read once through instead of parsed and then walked.
template <class T>
  requires IsDictionary<T>
inline constexpr bool IsPlainReadable<T> =
    IsPlainReadable<typename T::mapped_type> &&
    (std::is_same_v<typename T::key_type, std::string> || ByIdItem<typename T::key_type> ||
     IsInteger<typename T::key_type> || DeclaredEnum<typename T::key_type>);

template <ConstructorRecord T>
inline constexpr bool IsPlainReadable<T> = []<size_t... I>(std::index_sequence<I...>) {
  using Parameters = std::remove_const_t<decltype(ConstructorInfo<T>::Parameters)>;
  return (IsPlainReadable<typename std::tuple_element_t<I, Parameters>::MemberType> && ...);
}(std::make_index_sequence<ConstructorInfo<T>::ParameterCount>{});

// The bytes that end a number or a literal: one look-up a byte instead of a test for each.
inline constexpr std::array<bool, 256> kTokenEnds = [] {
  std::array<bool, 256> ends{};
  for (unsigned char c : std::string_view(",]}:\"[{ \t\n\r")) ends[c] = true;
  return ends;
}();

// Where the reading of a member text stands. Hidden: each library that reads records calls its
// own copy straight, not through the PLT.
struct [[gnu::visibility("hidden")]] PlainTextCursor {
  const char* At;
  const char* End;

  CAIRN_DEFS_HOT void SkipWhiteSpace() {
    while (At != End && IsJsonWhiteSpace(*At)) ++At;
  }
  // Skips white space, then c when it comes next.
  CAIRN_DEFS_HOT bool Take(char c) {
    SkipWhiteSpace();
    if (At == End || *At != c) return false;
    ++At;
    return true;
  }
  // A quoted text without escapes (with its quotes), or a run of the characters a number or a
  // literal is made of; empty when neither comes next.
  std::string_view Token() {
    SkipWhiteSpace();
    const char* start = At;
    if (At == End) return {};
    if (*At == '"') {
      // A text ends at its quote; an escape, or a byte beyond ASCII (whose UTF-8 the parser
      // checks), leaves it to the parser. Eight bytes a step while eight remain.
      // A control character, which the parser refuses inside a text, stops it too: a text
      // taken here is then a plain one as it stands.
      const auto stops = [](unsigned char c) { return c == '"' || c == '\\' || c >= 0x80 || c < 0x20; };
      for (++At; End - At >= 8; At += 8) {
        uint64_t w;
        std::memcpy(&w, At, sizeof w);
        constexpr uint64_t ones = 0x0101010101010101u;
        constexpr uint64_t highs = 0x8080808080808080u;
        const uint64_t quote = w ^ (ones * '"');
        const uint64_t slash = w ^ (ones * '\\');
        // The lowest byte marked is the first stop: a false mark lies only above a true one.
        const uint64_t control = (w - ones * 0x20) & ~w;
        const uint64_t stops = (((quote - ones) & ~quote) | ((slash - ones) & ~slash) | control | w) & highs;
        if (stops != 0) {
          if constexpr (std::endian::native == std::endian::little) At += std::countr_zero(stops) / 8;
          break;
        }
      }
      while (At != End && !stops(static_cast<unsigned char>(*At))) ++At;
      if (At == End || *At != '"') return {};
      ++At;
    } else {
      while (At != End && !kTokenEnds[static_cast<unsigned char>(*At)]) ++At;
    }
    return std::string_view(start, static_cast<size_t>(At - start));
  }
  // Skips white space, then name in quotes when it comes next. Names are plain: a match is a
  // plain key, read without a scan of its own.
  CAIRN_DEFS_HOT bool TakeName(std::string_view name) {
    SkipWhiteSpace();
    const size_t n = name.size();
    if (static_cast<size_t>(End - At) < n + 2 || At[0] != '"' || At[n + 1] != '"') return false;
    if (!SameName(std::string_view(At + 1, n), name)) return false;
    At += n + 2;
    return true;
  }
  // The content of a quoted text without escapes that comes next (a key), or nullopt.
  std::optional<std::string_view> Text() {
    const std::string_view token = Token();
    if (token.size() < 2 || token.front() != '"') return std::nullopt;
    return token.substr(1, token.size() - 2);
  }
};

template <class T>
concept IsNullableStructure =
    IsNullable<T> && (IsList<typename T::value_type> || ConstructorRecord<typename T::value_type> ||
                      IsDictionary<typename T::value_type>);

template <class T>
bool TryReadPlainJson(PlainTextCursor& cursor, T& out);

// The reader of each member of a record by its index: one indirect call a member, not a test
// against every index before it.
template <ConstructorRecord T>
struct PlainMemberReaders {
  using Reader = bool (*)(PlainTextCursor&, T&);
  static constexpr std::array<Reader, ConstructorInfo<T>::ParameterCount> Table =
      []<size_t... I>(std::index_sequence<I...>) {
        return std::array<Reader, sizeof...(I)>{+[](PlainTextCursor& cursor, T& out) {
          return TryReadPlainJson(cursor, out.*(std::get<I>(ConstructorInfo<T>::Parameters).Member));
        }...};
      }(std::make_index_sequence<ConstructorInfo<T>::ParameterCount>{});
};

template <ConstructorRecord T>
bool TryReadPlainRecord(PlainTextCursor& cursor, T& out) {
  using Info = ConstructorInfo<T>;
  constexpr size_t N = Info::ParameterCount;
  if (!cursor.Take('{')) return false;
  std::array<bool, N> seen{};
  size_t expected = 0;
  if (!cursor.Take('}')) {
    do {
      // Members mostly come in parameter order: the next name is tried in place first.
      size_t index = N;
      if (expected < N && cursor.TakeName(Info::ParameterNames[expected])) {
        index = expected;
      } else {
        const auto key = cursor.Text();
        if (!key) return false;
        for (size_t i = 0; i < N; ++i) {
          if (SameName(Info::ParameterNames[i], *key)) {
            index = i;
            break;
          }
        }
      }
      if (index == N || seen[index] || !cursor.Take(':')) return false;
      seen[index] = true;
      expected = index + 1;
      if (!PlainMemberReaders<T>::Table[index](cursor, out)) return false;
    } while (cursor.Take(','));
    if (!cursor.Take('}')) return false;
  }
  for (bool s : seen)
    if (!s) return false;
  CallAfterDeserialize(out);
  return true;
}

template <class T>
bool TryReadPlainJson(PlainTextCursor& cursor, T& out) {
  if constexpr (IsList<T>) {
    if (!cursor.Take('[')) return false;
    out.clear();
    if (cursor.Take(']')) return true;
    do {
      if (!TryReadPlainJson(cursor, out.emplace_back())) return false;
    } while (cursor.Take(','));
    return cursor.Take(']');
  } else if constexpr (ConstructorRecord<T>) {
    return TryReadPlainRecord(cursor, out);
  } else if constexpr (IsDictionary<T>) {
    // Keys are read as the parser's reading reads them; a key given twice is left to it.
    if (!cursor.Take('{')) return false;
    out.Clear();
    if (cursor.Take('}')) return true;
    do {
      const auto key = cursor.Text();
      if (!key || !cursor.Take(':')) return false;
      typename T::key_type k = ReadKey<typename T::key_type>(*key);
      if (out.ContainsKey(k)) return false;
      typename T::mapped_type v{};
      if (!TryReadPlainJson(cursor, v)) return false;
      out.Add(std::move(k), std::move(v));
    } while (cursor.Take(','));
    return cursor.Take('}');
  } else if constexpr (IsNullableStructure<T>) {
    cursor.SkipWhiteSpace();
    if (cursor.At != cursor.End && *cursor.At == 'n') return TryReadPlainScalar(cursor.Token(), out);
    return TryReadPlainJson(cursor, out.emplace());
  } else {
    const std::string_view token = cursor.Token();
    if constexpr (std::is_same_v<T, std::string>) {
      // A quoted token is a plain text already checked: no second look at its bytes.
      if (token.size() >= 2 && token.front() == '"') {
        SetText(out, token.substr(1, token.size() - 2));
        return true;
      }
    }
    return !token.empty() && TryReadPlainScalar(token, out);
  }
}

// Reads a member text (trimmed) holding a list or a record of plain values; false leaves it to
// the parser.
template <class T>
bool TryReadPlainText(std::string_view text, T& out) {
  PlainTextCursor cursor{text.data(), text.data() + text.size()};
  try {
    if (!TryReadPlainJson(cursor, out)) return false;
  } catch (...) {
    return false;  // the parser's reading gives the message
  }
  cursor.SkipWhiteSpace();
  return cursor.At == cursor.End;
}

// Reads one member of a record object of the document: a text holding the argument's JSON,
// or the argument written as plain JSON.
template <class T>
void ReadMemberValue(simdjson::dom::element value, T& out, ReadContext& context) {
  using simdjson::dom::element_type;
  switch (value.type()) {
    case element_type::NULL_VALUE:
      Fail("absent value");
    case element_type::STRING: {
      const std::string_view text = TrimJsonWhiteSpace(value.get_string().value_unsafe());
      if (TryReadPlainScalar(text, out)) return;
      if constexpr ((IsList<T> || ConstructorRecord<T> || IsDictionary<T>) && IsPlainReadable<T>) {
        if (TryReadPlainText(text, out)) return;
      }
      // Copied into one reused, padded buffer: the parser would otherwise allocate a padded
      // copy of its own for every text.
      if (context.Padded.size() < text.size() + simdjson::SIMDJSON_PADDING)
        context.Padded.resize(text.size() + simdjson::SIMDJSON_PADDING);
      std::char_traits<char>::copy(context.Padded.data(), text.data(), text.size());
      simdjson::dom::element inner;
      const auto error = context.Inner.parse(context.Padded.data(), text.size(), false).get(inner);
      if (error) Fail(std::string("not valid JSON: ") + simdjson::error_message(error));
      ReadValue(inner, out);
      return;
    }
    default:
      ReadValue(value, out);
  }
}


// Reads a record object into a constructor record: every parameter from the member of its
// name. With textMembers the members are texts holding JSON (a record of the document),
// otherwise plain JSON (a nested record). A member that names no parameter fails, unless
// ignoreUnknownMembers.
template <ConstructorRecord T>
void ReadConstructorRecord(simdjson::dom::object object, T& out, ReadContext* textMembers, bool ignoreUnknownMembers) {
  using Info = ConstructorInfo<T>;
  constexpr size_t N = Info::ParameterCount;
  std::array<simdjson::dom::element, N> values{};
  std::array<bool, N> seen{};
  size_t expected = 0;  // documents are written in parameter order: try the next one first
  for (auto [key, value] : object) {
    size_t index = N;
    if (expected < N && SameName(Info::ParameterNames[expected], key)) {
      index = expected;
    } else {
      for (size_t i = 0; i < N; ++i) {
        if (SameName(Info::ParameterNames[i], key)) {
          index = i;
          break;
        }
      }
    }
    if (index == N) {
      if (ignoreUnknownMembers) continue;
      ValueError e("no constructor parameter of " + std::string(Info::Name) + " has this name");
      PrependPath(e, key, true);
      throw e;
    }
    if (seen[index]) {
      ValueError e("given twice");
      PrependPath(e, key, true);
      throw e;
    }
    seen[index] = true;
    values[index] = value;
    expected = index + 1;
  }
  ForEachConstructorParameter<T>([&](auto I, const auto& parameter) {
    try {
      if (!seen[I]) Fail("missing");
      if (textMembers != nullptr) {
        ReadMemberValue(values[I], out.*(parameter.Member), *textMembers);
      } else {
        ReadValue(values[I], out.*(parameter.Member));
      }
    } catch (ValueError& e) {
      PrependPath(e, parameter.Name, true);
      throw;
    }
  });
  try {
    CallAfterDeserialize(out);
  } catch (const ValueError&) {
    throw;
  } catch (const std::exception& e) {
    Fail(std::string("rejected by ") + std::string(Info::Name) + ": " + e.what());
  }
}

}  // namespace defs_reader
}  // namespace cairn

#undef CAIRN_DEFS_HOT
