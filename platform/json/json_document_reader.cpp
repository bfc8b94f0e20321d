#include "platform/json/json_document_reader.h"

#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <utility>

#include "platform/json/bounded_json.h"
#include "platform/text/quoted.h"

namespace cairn {

void JsonDocumentReader::Fail(const std::string& where, const std::string& what) const {
  raise_(document_ + ": " + (where.empty() ? std::string() : where + ": ") + what);
  // A raise that returns is a fault of its own; never read on past a refusal.
  std::terminate();
}

JsonDocumentReader::Json JsonDocumentReader::Parse(std::string_view text, std::size_t maxBytes, int maxDepth) const {
  try {
    return ParseBoundedJsonOfUniqueMembers(text, maxBytes, maxDepth);
  } catch (const BoundedJsonError& e) {
    Fail("", e.what());
  }
}

std::string JsonDocumentReader::KindOf(const Json& value) {
  switch (value.type()) {
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "an array";
    case Json::value_t::string: return "a text";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    case Json::value_t::number_float: return "a number";
    case Json::value_t::null: return "null";
    default: return "something else";
  }
}

std::string JsonDocumentReader::Join(const std::string& where, std::string_view member) {
  return where.empty() ? std::string(member) : where + "." + std::string(member);
}

std::string JsonDocumentReader::Index(const std::string& where, std::size_t index) {
  return where + "[" + std::to_string(index) + "]";
}

void JsonDocumentReader::Members(const Json& object, const std::string& where,
                                 std::initializer_list<std::string_view> known) const {
  Members(object, where, [&known](std::string_view key) {
    for (const std::string_view k : known) {
      if (key == k) return true;
    }
    return false;
  });
}

void JsonDocumentReader::Members(const Json& object, const std::string& where,
                                 const std::function<bool(std::string_view)>& known) const {
  if (!object.is_object()) Fail(where, "expected an object, got " + KindOf(object));
  for (const auto& [key, value] : object.items()) {
    if (!known(key)) Fail(where, "unknown member " + Quoted(key));
  }
}

const JsonDocumentReader::Json* JsonDocumentReader::Find(const Json& object, std::string_view member,
                                                         const std::string& where, bool required) const {
  const auto it = object.find(member);
  if (it == object.end()) {
    if (required) Fail(where, "member \"" + std::string(member) + "\" missing");
    return nullptr;
  }
  return &*it;
}

std::string JsonDocumentReader::TextValue(const Json& value, const std::string& at) const {
  if (!value.is_string()) Fail(at, "expected a text, got " + KindOf(value));
  return value.get<std::string>();
}

float JsonDocumentReader::NumberValue(const Json& value, const std::string& at) const {
  if (!value.is_number()) Fail(at, "expected a number, got " + KindOf(value));
  const double d = value.get<double>();
  if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max()) Fail(at, "the number is out of range");
  return static_cast<float>(d);
}

int JsonDocumentReader::IntegerValue(const Json& value, const std::string& at) const {
  if (!value.is_number_integer()) Fail(at, "expected an integer, got " + KindOf(value));
  if (value.is_number_unsigned() ? value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                                 : value.get<std::int64_t>() < std::numeric_limits<int>::min() ||
                                       value.get<std::int64_t>() > std::numeric_limits<int>::max()) {
    Fail(at, "the integer is out of range");
  }
  return static_cast<int>(value.get<std::int64_t>());
}

bool JsonDocumentReader::BooleanValue(const Json& value, const std::string& at) const {
  if (!value.is_boolean()) Fail(at, "expected a boolean, got " + KindOf(value));
  return value.get<bool>();
}

std::string JsonDocumentReader::Text(const Json& object, const std::string& where, std::string_view member,
                                     bool required) const {
  const Json* v = Find(object, member, where, required);
  return v == nullptr ? std::string() : TextValue(*v, Join(where, member));
}

std::optional<float> JsonDocumentReader::Number(const Json& object, const std::string& where, std::string_view member,
                                                bool required) const {
  const Json* v = Find(object, member, where, required);
  if (v == nullptr) return std::nullopt;
  return NumberValue(*v, Join(where, member));
}

int JsonDocumentReader::Integer(const Json& object, const std::string& where, std::string_view member) const {
  const Json* v = Find(object, member, where, false);
  return v == nullptr ? 0 : IntegerValue(*v, Join(where, member));
}

bool JsonDocumentReader::Boolean(const Json& object, const std::string& where, std::string_view member) const {
  const Json* v = Find(object, member, where, false);
  return v != nullptr && BooleanValue(*v, Join(where, member));
}

void JsonDocumentReader::List(const Json& object, const std::string& where, std::string_view member,
                              const std::function<void(const Json&, const std::string&)>& each) const {
  const Json* v = Find(object, member, where, false);
  if (v == nullptr) return;
  const std::string at = Join(where, member);
  if (!v->is_array()) Fail(at, "expected an array, got " + KindOf(*v));
  for (std::size_t i = 0; i < v->size(); ++i) each((*v)[i], Index(at, i));
}

}  // namespace cairn
