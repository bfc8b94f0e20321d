/*
 * Turns the map of preferences into JSON text and back. The writer builds a tree of tagged entries
 * and dumps it; the reader parses within size and depth limits, checks the outer members, then
 * reads each entry by its tag. Refusals go through Fail, so a caller gets a full map or an
 * exception. The two directions must change together: a new value type needs a branch in both
 * WritePrefsDocument and ReadValue.
 */
#include "engine/prefs/prefs_document.h"

#include <cmath>
#include <limits>

#include "platform/json/bounded_json.h"

namespace cairn::engine {
namespace {

using Json = nlohmann::json;

constexpr std::string_view kFormat = "cairn player preferences";
constexpr int kVersion = 1;
// Far deeper than the document ever is, far shallower than any stack.
constexpr int kMaxDepth = 16;

// Being [[noreturn]], it can end a function that must return a value, as in ReadValue.
[[noreturn]] void Fail(const std::string& reason) { throw PrefsDocumentError("preferences file: " + reason); }

// JSON has no notation for NaN or the infinities, and the library would dump them as null, which
// ReadFloat refuses. Widening a finite float to double is exact, so it reads back as the same
// float: 0.1f is written as 0.10000000149011612 and narrows to 0.1f again.
Json FloatJson(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  return static_cast<double>(value);
}

float ReadFloat(const Json& value, const std::string& key) {
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    if (text == "NaN") return std::numeric_limits<float>::quiet_NaN();
    if (text == "Infinity") return std::numeric_limits<float>::infinity();
    if (text == "-Infinity") return -std::numeric_limits<float>::infinity();
    Fail("the float of \"" + key + "\" is the text \"" + text + "\"");
  }
  // An integer passes too, so {"float": 1} reads as 1.0f.
  if (!value.is_number()) Fail("the float of \"" + key + "\" is not a number");
  const double number = value.get<double>();
  // Written from a float, so anything beyond float's range was not written by the game.
  if (std::fabs(number) > static_cast<double>(std::numeric_limits<float>::max())) {
    Fail("the float of \"" + key + "\" is out of range");
  }
  return static_cast<float>(number);
}

std::int32_t ReadInt(const Json& value, const std::string& key) {
  if (!value.is_number_integer()) Fail("the int of \"" + key + "\" is not an integer");
  // The parser stores non-negative integers as unsigned and negative ones as signed, so each is
  // compared in its own type. Read as signed, 18446744073709551615 would become -1 and pass the
  // range check.
  if (value.is_number_unsigned()) {
    const auto n = value.get<std::uint64_t>();
    if (n > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
      Fail("the int of \"" + key + "\" is out of range");
    }
    return static_cast<std::int32_t>(n);
  }
  const auto n = value.get<std::int64_t>();
  if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max()) {
    Fail("the int of \"" + key + "\" is out of range");
  }
  return static_cast<std::int32_t>(n);
}

PrefValue ReadValue(const std::string& key, const Json& entry) {
  // With exactly one member, begin() is the type tag and its value, and an entry with two types
  // cannot be ambiguous.
  if (!entry.is_object() || entry.size() != 1) {
    Fail("\"" + key + "\" is not an object with exactly one of \"int\", \"float\" or \"string\"");
  }
  const auto only = entry.begin();
  const std::string& type = only.key();
  const Json& value = only.value();
  if (type == "int") return ReadInt(value, key);
  if (type == "float") return ReadFloat(value, key);
  if (type == "string") {
    if (!value.is_string()) Fail("the string of \"" + key + "\" is not a text");
    return value.get<std::string>();
  }
  Fail("\"" + key + "\" has the unknown type \"" + type + "\"");
}

}  // namespace

std::string WritePrefsDocument(const PrefValues& values) {
  // A default Json is null; starting from an object writes an empty map as {}, which the reader
  // requires.
  Json entries = Json::object();
  for (const auto& [key, value] : values) {
    Json entry = Json::object();
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
      entry["int"] = *i;
    } else if (const auto* f = std::get_if<float>(&value)) {
      entry["float"] = FloatJson(*f);
    } else {
      entry["string"] = std::get<std::string>(value);
    }
    entries[key] = std::move(entry);
  }
  Json document = {{"format", kFormat}, {"version", kVersion}, {"values", std::move(entries)}};
  return document.dump(1, '\t') + "\n";
}

PrefValues ReadPrefsDocument(std::string_view text) {
  Json document;
  try {
    document = ParseBoundedJson(text, kMaxPrefsDocumentBytes, kMaxDepth);
  } catch (const BoundedJsonError& e) {
    Fail(e.what());
  }
  if (!document.is_object()) Fail("it is not a JSON object");
  const auto format = document.find("format");
  // Checked before the version, so some other JSON file is reported as the wrong format and not as
  // a wrong version.
  if (format == document.end() || *format != kFormat) Fail("it does not name its format as \"" + std::string(kFormat) + "\"");
  const auto version = document.find("version");
  if (version == document.end() || !version->is_number_integer()) Fail("it has no version");
  if (*version != kVersion) {
    Fail("it has version " + version->dump() + "; this game reads version " + std::to_string(kVersion));
  }
  const auto entries = document.find("values");
  if (entries == document.end() || !entries->is_object()) Fail("it has no object of values");
  for (const auto& [member, value] : document.items()) {
    // A later save writes only these three members, so an extra one would be lost if it were
    // accepted.
    if (member != "format" && member != "version" && member != "values") Fail("it has the unknown member \"" + member + "\"");
  }
  PrefValues values;
  for (const auto& [key, entry] : entries->items()) values.emplace(key, ReadValue(key, entry));
  return values;
}

}  // namespace cairn::engine
