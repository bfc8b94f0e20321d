/*
 * Checks and converts single JSON values for the typed readers in the header, and sets up the
 * parse they run in. ReadDocument prepares a parser, a padded copy of the text and a memory
 * budget, then hands the root value to a callback, which comes back to the Read functions here
 * through the header's templates. The parser walks the text forward once, so a value must be read
 * before the one after it, and a view from ReadString lasts only while its parser stays on the
 * same text. Nesting depth and budget are per-thread state, restored on exceptions too. Mismatches
 * found here leave as JsonFormatError, to which the header's readers add the path.
 */
#include "serialization/json/json_value_reader.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/memory/read_budget.h"
#include "platform/text/utf8.h"
#include "platform/text/quoted.h"
#include "serialization/json/json_value_writer.h"

namespace cairn::json {

using simdjson::ondemand::json_type;

namespace read_detail {

// Must not return: the header declares it [[noreturn]], and callers such as SpecialFloating end on
// it without a return value.
void Fail(std::string message) { throw JsonFormatError(std::move(message)); }

void FailParser(simdjson::error_code error, std::string_view reading) {
  std::string message = "malformed JSON while reading ";
  message += reading;
  message += ": ";
  message += simdjson::error_message(error);
  throw JsonFormatError(std::move(message));
}

void FailUnknownMember(std::string_view name, std::string_view typeName) {
  Fail(Quoted(name) + " is no member of " + std::string(typeName));
}

void FailRepeatedMember(std::string_view name, std::string_view typeName) {
  Fail(Quoted(name) + " appears twice in " + std::string(typeName));
}

void FailOutOfRange(std::string_view typeName, std::string_view text) {
  Fail("the number " + Clipped(text) + " is out of range for " + std::string(typeName));
}

std::string_view KindName(json_type type) {
  switch (type) {
    case json_type::array: return "an array";
    case json_type::object: return "an object";
    case json_type::number: return "a number";
    case json_type::string: return "a string";
    case json_type::boolean: return "a boolean";
    case json_type::null: return "null";
  }
  return "an unknown token";
}

// Only looks at the kind and consumes nothing, so the caller can still take the same value with
// the matching getter.
json_type KindOf(JsonValue& v) {
  json_type type;
  if (auto error = v.type().get(type)) FailParser(error, "a value");
  return type;
}

namespace {

[[noreturn]] void FailKind(std::string_view expected, json_type found) {
  Fail("expected " + std::string(expected) + ", found " + std::string(KindName(found)));
}

// The parser's raw token runs on to the start of the next token, so the blanks between them are
// cut off: "12 \n" gives "12".
std::string_view RawNumber(JsonValue& v) {
  std::string_view raw = v.raw_json_token();
  while (!raw.empty() && (raw.back() == ' ' || raw.back() == '\t' || raw.back() == '\n' || raw.back() == '\r'))
    raw.remove_suffix(1);
  return raw;
}

// Checks the kind first, so a string in a number's place is reported as "expected an integer,
// found a string" and not as a parser error. The number type follows the spelling: 1.0 and 1e3 are
// floating-point, so the integer readers refuse them although their values are whole.
simdjson::ondemand::number_type NumberTypeOf(JsonValue& v, std::string_view expected) {
  const json_type kind = KindOf(v);
  if (kind != json_type::number) FailKind(expected, kind);
  simdjson::ondemand::number_type type;
  if (auto error = v.get_number_type().get(type)) FailParser(error, "a number");
  return type;
}

}  // namespace

// When the value is not null nothing is consumed, and ReadPoly and the nullable branch of
// ReadJsonValue go on to read the same value.
bool TryNull(JsonValue& v) {
  bool isNull = false;
  if (auto error = v.is_null().get(isNull)) FailParser(error, "a value");
  return isNull;
}

int64_t ReadInt64(JsonValue& v, std::string_view typeName) {
  const auto type = NumberTypeOf(v, "an integer");
  if (type == simdjson::ondemand::number_type::floating_point_number)
    Fail("expected an integer, found " + std::string(RawNumber(v)));
  // The parser calls an integer unsigned only when it is too large for int64_t, so
  // 9223372036854775808 stops here while 9223372036854775807 is read below. Narrower types get
  // their own range check in ReadInteger.
  if (type == simdjson::ondemand::number_type::unsigned_integer) FailOutOfRange(typeName, RawNumber(v));
  int64_t n;
  if (auto error = v.get_int64().get(n)) FailParser(error, "an integer");
  return n;
}

uint64_t ReadUInt64(JsonValue& v, std::string_view typeName) {
  const auto type = NumberTypeOf(v, "an integer");
  if (type == simdjson::ondemand::number_type::floating_point_number)
    Fail("expected an integer, found " + std::string(RawNumber(v)));
  // Signed is the parser's type for every integer that fits int64_t, so a plain 7 comes this way
  // too, and only a negative value is out of range. Integers from 2^63 up are taken by get_uint64
  // below.
  if (type == simdjson::ondemand::number_type::signed_integer) {
    int64_t n;
    if (auto error = v.get_int64().get(n)) FailParser(error, "an integer");
    if (n < 0) FailOutOfRange(typeName, std::to_string(n));
    return static_cast<uint64_t>(n);
  }
  uint64_t n;
  if (auto error = v.get_uint64().get(n)) FailParser(error, "an integer");
  return n;
}

namespace {

// The original writes NaN and the infinities as these strings; any number token is accepted.
// A NaN of other bits is "NaN:" and all its bits in hex (json_text_writer.h), 8 digits for a
// float and 16 for a double; either width is read into either type.
template <class F>
F SpecialFloating(JsonValue& v) {
  const std::string_view text = ReadString(v);
  if (text == "NaN") return std::numeric_limits<F>::quiet_NaN();
  if (text == "Infinity") return std::numeric_limits<F>::infinity();
  if (text == "-Infinity") return -std::numeric_limits<F>::infinity();
  if (text.starts_with("NaN:")) {
    const std::string_view hex = text.substr(4);
    uint64_t bits = 0;
    const auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), bits, 16);
    // from_chars stops quietly at the first character that is no hex digit, so the end is compared
    // as well, and signs are ruled out because the text must be bits only. The length then picks
    // the width: "ffc00000" has 8 digits and is a float's bits.
    const bool whole = ec == std::errc() && end == hex.data() + hex.size() && hex.find_first_of("+-") == hex.npos;
    if (whole && hex.size() == 8) {
      const float f = std::bit_cast<float>(static_cast<uint32_t>(bits));
      // Bits that form an ordinary number are refused: "NaN:3f800000" would be 1.0, so it falls
      // through to the failure below.
      if (std::isnan(f)) return static_cast<F>(f);
    } else if (whole && hex.size() == 16) {
      const double d = std::bit_cast<double>(bits);
      if (std::isnan(d)) return static_cast<F>(d);
    }
    Fail("the string " + Quoted(text) + " holds no NaN's bits (8 or 16 hex digits)");
  }
  Fail("expected a number, found the string " + Quoted(text));
}

}  // namespace

double ReadDouble(JsonValue& v) {
  const json_type kind = KindOf(v);
  if (kind == json_type::string) return SpecialFloating<double>(v);
  if (kind != json_type::number) FailKind("a number", kind);
  double d;
  if (auto error = v.get_double().get(d)) FailParser(error, "a number");
  return d;
}

float ReadFloat(JsonValue& v) {
  const json_type kind = KindOf(v);
  if (kind == json_type::string) return SpecialFloating<float>(v);
  if (kind != json_type::number) FailKind("a number", kind);
  // Rounded once, from the text: going through double could round twice and miss the float
  // that the writer's shortest text stands for.
  const std::string_view raw = RawNumber(v);
  // Taking the value as a double makes the parser check the number's grammar and consume it. It
  // also leaves a fallback for when from_chars gives no float: 1e-50 is too small for a float, so
  // f is not set and d narrows to 0.
  double d;
  if (auto error = v.get_double().get(d)) FailParser(error, "a number");
  float f;
  const auto result = std::from_chars(raw.data(), raw.data() + raw.size(), f);
  if (result.ec == std::errc::result_out_of_range) return static_cast<float>(d);  // to 0 or infinity
  if (result.ec != std::errc()) return static_cast<float>(d);
  return f;
}

bool ReadBool(JsonValue& v) {
  const json_type kind = KindOf(v);
  if (kind != json_type::boolean) FailKind("a boolean", kind);
  bool b;
  if (auto error = v.get_bool().get(b)) FailParser(error, "a boolean");
  return b;
}

std::string_view ReadString(JsonValue& v) {
  const json_type kind = KindOf(v);
  if (kind != json_type::string) FailKind("a string", kind);
  std::string_view s;
  if (auto error = v.get_string().get(s)) FailParser(error, "a string");
  return s;
}

char16_t ReadChar(JsonValue& v) {
  const std::string_view s = ReadString(v);
  // The text is well-formed UTF-8 (the parser checked it): one code point of the basic plane.
  uint32_t cp = 0;
  // The lead byte gives the sequence's length, and 0 stands for an empty string.
  size_t length = 0;
  if (!s.empty()) {
    const auto lead = static_cast<unsigned char>(s[0]);
    if (lead < 0x80) {
      cp = lead;
      length = 1;
    } else if (lead < 0xE0) {
      length = 2;
    } else if (lead < 0xF0) {
      length = 3;
    } else {
      length = 4;
    }
    if (length > 1 && length <= s.size()) {
      // The mask keeps the lead byte's payload bits, and each following byte adds six. For the
      // bytes C3 A9 the length is 2, the mask 0x1F and the lead gives 3; then 3 << 6 | 0x29 is
      // 0xE9.
      cp = lead & (0xFFu >> (length + 1));
      for (size_t k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[k]) & 0x3Fu);
    }
  }
  // A length other than the whole string means more than one character, as in "ab". A code point
  // above 0xFFFF needs two UTF-16 units and cannot fit one char16_t.
  if (s.empty() || length != s.size() || cp > 0xFFFF)
    Fail("expected a string of one character, found " + Quoted(s));
  return static_cast<char16_t>(cp);
}

Bytes ReadBase64(JsonValue& v) { return DecodeBase64(ReadString(v)); }

}  // namespace read_detail

Bytes DecodeBase64(std::string_view s) {
  using read_detail::Fail;
  static constexpr std::array<int8_t, 256> kDecode = [] {
    std::array<int8_t, 256> t{};
    // Everything outside the alphabet stays -1, so blanks, line breaks and a misplaced '=' are
    // refused. The index goes through unsigned char because a plain char may be negative.
    t.fill(-1);
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(alphabet[i])] = static_cast<int8_t>(i);
    return t;
  }();
  if (s.size() % 4 != 0) Fail("the byte array text is not base64");
  Bytes out;
  out.reserve(s.size() / 4 * 3);
  for (size_t i = 0; i < s.size(); i += 4) {
    const bool last = i + 4 == s.size();
    int values[4];
    int padding = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = s[i + k];
      // Padding counts only at the end of the last group, as "x=" or "==". In "ab=c" the '=' is
      // followed by a letter, so it goes to the table and fails there.
      if (c == '=' && last && k >= 2 && (k == 3 || s[i + 3] == '=')) {
        values[k] = 0;
        ++padding;
        continue;
      }
      values[k] = kDecode[static_cast<unsigned char>(c)];
      if (values[k] < 0 || padding > 0) Fail("the byte array text is not base64");
    }
    // Four 6-bit values make 24 bits, cut into three bytes less one for each padding sign. "TWE="
    // gives 19, 22, 4 and 0, hence the bytes 77 and 97, and the third is left out.
    const uint32_t triple = (static_cast<uint32_t>(values[0]) << 18) | (static_cast<uint32_t>(values[1]) << 12) |
                            (static_cast<uint32_t>(values[2]) << 6) | static_cast<uint32_t>(values[3]);
    out.push_back(static_cast<std::byte>(triple >> 16));
    if (padding < 2) out.push_back(static_cast<std::byte>((triple >> 8) & 0xFF));
    if (padding < 1) out.push_back(static_cast<std::byte>(triple & 0xFF));
  }
  return out;
}

namespace read_detail {

simdjson::ondemand::object ReadObject(JsonValue& v) {
  const json_type kind = KindOf(v);
  if (kind != json_type::object) FailKind("an object", kind);
  simdjson::ondemand::object object;
  if (auto error = v.get_object().get(object)) FailParser(error, "an object");
  return object;
}

simdjson::ondemand::array ReadArray(JsonValue& v) {
  const json_type kind = KindOf(v);
  if (kind != json_type::array) FailKind("an array", kind);
  simdjson::ondemand::array array;
  if (auto error = v.get_array().get(array)) FailParser(error, "an array");
  return array;
}

namespace {
// Not reset by ReadDocument, so a read started inside another one on the same thread goes on
// counting from the outer depth.
thread_local size_t nestingDepth = 0;
// The budget of the text being read on this thread; none outside ReadDocument.
thread_local ReadMemoryBudget* memoryBudget = nullptr;
}  // namespace

// The readers in the header charge before they create the element, entry or union value, so an
// oversized text is refused before that memory is taken. Without a current budget nothing is
// counted.
void ChargeMemory(uint64_t bytes) {
  if (memoryBudget != nullptr && !memoryBudget->Take(bytes)) {
    Fail("the text would make more than " + std::to_string(memoryBudget->Limit()) +
         " bytes of values, more than its size allows");
  }
}

NestingGuard::NestingGuard() {
  // The check comes before the increment because a constructor that throws gets no destructor
  // call; counting first would leave the depth one too high for the thread's later reads.
  if (nestingDepth >= kMaxJsonDepth) Fail("the text nests deeper than " + std::to_string(kMaxJsonDepth) + " levels");
  ++nestingDepth;
}

NestingGuard::~NestingGuard() { --nestingDepth; }

// Reads every nested value instead of letting the parser jump over it, since the on-demand parser
// checks scalars only when they are taken. Member names inside a skipped object are not checked
// for repeats.
void SkipValue(JsonValue& v) {
  switch (KindOf(v)) {
    case json_type::array: {
      NestingGuard nesting;
      auto array = ReadArray(v);
      for (auto elementResult : array) {
        JsonValue element;
        if (auto error = elementResult.get(element)) FailParser(error, "an array element");
        SkipValue(element);
      }
      break;
    }
    case json_type::object: {
      NestingGuard nesting;
      auto object = ReadObject(v);
      ObjectCursor cursor(object);
      std::string_view name;
      while (cursor.Next(name)) SkipValue(cursor.Value());
      break;
    }
    case json_type::number: {
      double d;
      if (auto error = v.get_double().get(d)) FailParser(error, "a number");
      break;
    }
    case json_type::string: (void)ReadString(v); break;
    case json_type::boolean: (void)ReadBool(v); break;
    case json_type::null:
      if (!TryNull(v)) Fail("malformed JSON: expected null");
      break;
  }
}

ObjectCursor::ObjectCursor(simdjson::ondemand::object& object) {
  if (auto error = object.begin().get(It)) FailParser(error, "an object");
  if (auto error = object.end().get(End)) FailParser(error, "an object");
}

bool ObjectCursor::Next(std::string_view& name) {
  // The iterator already stands on the first member after construction, so the first call must not
  // advance it.
  if (started_) ++It;
  started_ = true;
  if (!(It != End)) return false;
  // The parser allows one dereference per step, so the member is kept in Current for Value() to
  // use. The name is unescaped before it is compared, so an escaped spelling matches the same
  // member.
  if (auto error = (*It).get(Current)) FailParser(error, "an object member");
  if (auto error = Current.unescaped_key().get(name)) FailParser(error, "a member name");
  return true;
}

namespace {

// One parser per thread, reused so its buffers keep their size between reads of the save.
simdjson::ondemand::parser MakeParser() {
  simdjson::ondemand::parser parser;
  // The buffers grow to the text on first use. The parser's own depth bound is checked only in
  // its development builds; NestingGuard keeps every read well inside it.
  [[maybe_unused]] const auto error = parser.allocate(4096, 2 * kMaxJsonDepth + 16);  // iterate retries
  return parser;
}

struct ThreadParser {
  simdjson::ondemand::parser Parser = MakeParser();
  bool InUse = false;
};

}  // namespace

void ReadDocument(std::string_view text, void (*read)(JsonValue& root, void* context), void* context) {
  thread_local ThreadParser shared;
  std::optional<simdjson::ondemand::parser> own;
  simdjson::ondemand::parser* parser = &shared.Parser;
  // A callback may start another read on this thread. Parsing with the shared parser again would
  // overwrite the buffers the outer document and its strings still use, so the inner read gets a
  // parser of its own.
  if (shared.InUse) parser = &own.emplace(MakeParser());
  struct Release {
    bool* flag;
    ~Release() {
      if (flag) *flag = false;
    }
  } release{parser == &shared.Parser ? &shared.InUse : nullptr};
  if (release.flag) shared.InUse = true;

  // Malformed UTF-8 becomes U+FFFD before the parser sees it (which would refuse the whole
  // text), so a string with one bad byte reads as the writer would have written it.
  std::string repaired;
  // The document refers to this buffer without owning it, so the buffer is declared first and
  // outlives it.
  const simdjson::padded_string padded(utf8::WellFormedView(text, repaired));
  ReadMemoryBudget budget(text.size());
  struct Budget {
    ReadMemoryBudget* Previous;
    ~Budget() { memoryBudget = Previous; }
  } restore{memoryBudget};
  memoryBudget = &budget;
  simdjson::ondemand::document document;
  if (auto error = parser->iterate(padded).get(document)) FailParser(error, "the text");
  JsonValue root;
  if (auto error = document.get_value().get(root)) FailParser(error, "the text");
  read(root, context);
  // Anything left after the root value is trailing text: the location is in bounds only then.
  const char* rest = nullptr;
  if (document.current_location().get(rest) == simdjson::SUCCESS)
    Fail("malformed JSON: the text goes on after its value");
}

}  // namespace read_detail

}  // namespace cairn::json
