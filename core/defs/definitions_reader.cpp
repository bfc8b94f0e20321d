#include "core/defs/definitions_reader.h"

#include "core/defs/definitions.h"

namespace cairn {

namespace defs_reader {

void Fail(std::string message) { throw ValueError(std::move(message)); }

namespace {
std::string_view KindName(simdjson::dom::element value) {
  switch (value.type()) {
    case simdjson::dom::element_type::ARRAY: return "an array";
    case simdjson::dom::element_type::OBJECT: return "an object";
    case simdjson::dom::element_type::INT64:
    case simdjson::dom::element_type::UINT64: return "an integer";
    case simdjson::dom::element_type::DOUBLE: return "a real number";
    case simdjson::dom::element_type::STRING: return "a text";
    case simdjson::dom::element_type::BOOL: return "a boolean";
    case simdjson::dom::element_type::NULL_VALUE: return "null";
  }
  return "an unknown value";
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsJsonWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Length of the JSON integer part at the start of text (sign included), 0 when there is none.
size_t IntegerPartLength(std::string_view text) {
  size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  if (i >= text.size() || !IsDigit(text[i])) return 0;
  if (text[i] == '0') return i + 1;
  while (i < text.size() && IsDigit(text[i])) ++i;
  return i;
}
}  // namespace

void FailKind(std::string_view expected, simdjson::dom::element value) {
  Fail("expected " + std::string(expected) + ", got " + std::string(KindName(value)));
}

void FailDuplicateKey() { Fail("key names an entry that an earlier key already names"); }

void PrependPath(ValueError& error, std::string_view segment, bool member) {
  std::string prefix = member ? std::string(segment) : "[" + std::string(segment) + "]";
  if (!error.Path.empty() && error.Path.front() != '[') prefix += '.';
  error.Path.insert(0, prefix);
}

std::string_view TrimJsonWhiteSpace(std::string_view text) {
  while (!text.empty() && IsJsonWhiteSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsJsonWhiteSpace(text.back())) text.remove_suffix(1);
  return text;
}

bool IsJsonInteger(std::string_view text) {
  const size_t n = IntegerPartLength(text);
  return n != 0 && n == text.size();
}

bool IsJsonNumber(std::string_view text) {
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

std::optional<std::string_view> PlainJsonString(std::string_view text) {
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') return std::nullopt;
  const std::string_view content = text.substr(1, text.size() - 2);
  for (char c : content) {
    if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return std::nullopt;
  }
  return content;
}

bool ParseKeyInteger(std::string_view text, int64_t& out) {
  if (!IsJsonInteger(text)) return false;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
  return r.ec == std::errc();
}

}  // namespace defs_reader

std::vector<ConcreteDefinitionCollection> ReadDefinitionCollections(simdjson::dom::element document) {
  simdjson::dom::array collections;
  if (document.get_array().get(collections)) {
    throw DefinitionsError("definitions document: expected an array of collections");
  }
  std::vector<ConcreteDefinitionCollection> out;
  out.reserve(collections.size());
  size_t position = 0;
  for (simdjson::dom::element item : collections) {
    const std::string where = "definitions document: collection " + std::to_string(position);
    simdjson::dom::object object;
    if (item.get_object().get(object)) throw DefinitionsError(where + ": expected an object");
    ConcreteDefinitionCollection collection;
    collection.Position = position;
    bool hasName = false;
    bool hasData = false;
    for (auto [key, value] : object) {
      if (key == "TypeName") {
        if (hasName) throw DefinitionsError(where + ": member 'TypeName' given twice");
        if (value.get_string().get(collection.TypeName))
          throw DefinitionsError(where + ": member 'TypeName': expected a text");
        hasName = true;
      } else if (key == "Data") {
        if (hasData) throw DefinitionsError(where + ": member 'Data' given twice");
        if (value.get_array().get(collection.Data))
          throw DefinitionsError(where + ": member 'Data': expected an array");
        hasData = true;
      } else {
        throw DefinitionsError(where + ": unknown member '" + std::string(key) + "'");
      }
    }
    if (!hasName) throw DefinitionsError(where + ": member 'TypeName' missing");
    if (!hasData) throw DefinitionsError(where + ": member 'Data' missing");
    out.push_back(collection);
    ++position;
  }
  return out;
}

}  // namespace cairn
