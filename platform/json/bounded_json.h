#pragma once
// Small JSON documents from outside (a preferences file, an index of resources) read with a
// bound on their size and on their nesting, so a damaged or hostile file costs neither the
// memory nor the stack that its shape asks for.

#include <cstddef>
#include <stdexcept>
#include <string_view>

#include <nlohmann/json.hpp>

namespace cairn {

// Why text is no bounded document: "it is larger than N bytes", "it nests deeper than N
// levels", "it is not JSON: ...". Readers put their document's name in front.
class BoundedJsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

nlohmann::json ParseBoundedJson(std::string_view text, std::size_t maxBytes, int maxDepth);

}  // namespace cairn
