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
// The same keeping the members of each object in the document's order.
nlohmann::ordered_json ParseBoundedOrderedJson(std::string_view text, std::size_t maxBytes, int maxDepth);

// The member of object named field: its exact name first, else the first spelled alike without
// regard to ASCII letter case (as readers that bind members without case find them); null when
// there is none.
template <class Json>
const Json* MemberIgnoringCase(const Json& object, std::string_view field) {
  if (const auto exact = object.find(field); exact != object.end()) return &*exact;
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (ascii::EqualsIgnoringCase(it.key(), field)) return &*it;
  }
  return nullptr;
}

}  // namespace cairn
