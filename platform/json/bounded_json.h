#pragma once
// Small JSON documents from outside (a preferences file, an index of resources) read with a
// bound on their size and on their nesting, so a damaged or hostile file costs neither the
// memory nor the stack that its shape asks for.

#include <cstddef>
#include <stdexcept>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/text/ascii.h"

namespace cairn {

// Why text is no bounded document: "it is larger than N bytes", "it nests deeper than N
// levels", "it is not JSON: ...". Readers put their document's name in front.
class BoundedJsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

nlohmann::json ParseBoundedJson(std::string_view text, std::size_t maxBytes, int maxDepth);
// The same, keeping the members of every object in the document's order.
nlohmann::ordered_json ParseBoundedOrderedJson(std::string_view text, std::size_t maxBytes, int maxDepth);
// The same as ParseBoundedJson, refusing an object that gives a member twice (the parsed
// document would keep only the last one silently): "<place>: member "m" given twice", the place
// of that object as "layers[0].machine" (empty for the document itself).
nlohmann::json ParseBoundedJsonOfUniqueMembers(std::string_view text, std::size_t maxBytes, int maxDepth);

// The member of object a field reads: the one of its exact name, else the first spelled alike
// without regard to letter case; null when there is none.
template <class Json>
const Json* MemberIgnoringCase(const Json& object, std::string_view field) {
  if (const auto exact = object.find(field); exact != object.end()) return &*exact;
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (ascii::EqualsIgnoringCase(it.key(), field)) return &*it;
  }
  return nullptr;
}

}  // namespace cairn
