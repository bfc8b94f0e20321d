#pragma once
// Strict reading of a small JSON document kept as data (an animator controller, an NPC's
// template): every object may hold only the members its reader knows, each of the kind it
// expects, and every refusal names its place ("layers[0].machine.states[2].speed") after the
// document's name. The parse is bounded in size and nesting, refuses a member given twice and
// reports a syntax fault with its line and column.

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

namespace cairn {

class JsonDocumentReader {
 public:
  using Json = nlohmann::json;
  // Throws the reader's own error; it is given the whole message.
  using Raise = void (*)(const std::string& message);

  // Messages read "<document>: <place>: <what>" (no place for the document itself).
  JsonDocumentReader(std::string document, Raise raise) : document_(std::move(document)), raise_(raise) {}

  [[noreturn]] void Fail(const std::string& where, const std::string& what) const;

  Json Parse(std::string_view text, std::size_t maxBytes, int maxDepth) const;

  // "an object", "a text", "an integer", ...
  static std::string KindOf(const Json& value);
  static std::string Join(const std::string& where, std::string_view member);
  static std::string Index(const std::string& where, std::size_t index);

  // Refuses a value that is no object, or an object with a member that is not known.
  void Members(const Json& object, const std::string& where, std::initializer_list<std::string_view> known) const;
  void Members(const Json& object, const std::string& where, const std::function<bool(std::string_view)>& known) const;

  // Null when the member is absent and not required.
  const Json* Find(const Json& object, std::string_view member, const std::string& where, bool required) const;

  // One value of a kind; at is its place.
  std::string TextValue(const Json& value, const std::string& at) const;
  // Finite and within the range of a float.
  float NumberValue(const Json& value, const std::string& at) const;
  int IntegerValue(const Json& value, const std::string& at) const;
  bool BooleanValue(const Json& value, const std::string& at) const;

  // A member of a kind: empty, none, 0 or false when it is absent and not required.
  std::string Text(const Json& object, const std::string& where, std::string_view member, bool required) const;
  std::optional<float> Number(const Json& object, const std::string& where, std::string_view member, bool required) const;
  int Integer(const Json& object, const std::string& where, std::string_view member) const;
  bool Boolean(const Json& object, const std::string& where, std::string_view member) const;
  // Each element of an array member with its place; nothing when the member is absent.
  void List(const Json& object, const std::string& where, std::string_view member,
            const std::function<void(const Json&, const std::string&)>& each) const;

 private:
  std::string document_;
  Raise raise_;
};

}  // namespace cairn
