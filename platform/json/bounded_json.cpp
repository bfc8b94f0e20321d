#include "platform/json/bounded_json.h"

#include <string>

namespace cairn {

nlohmann::json ParseBoundedJson(std::string_view text, std::size_t maxBytes, int maxDepth) {
  if (text.size() > maxBytes) throw BoundedJsonError("it is larger than " + std::to_string(maxBytes) + " bytes");
  try {
    return nlohmann::json::parse(text.begin(), text.end(), [maxDepth](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
      if (depth > maxDepth) throw BoundedJsonError("it nests deeper than " + std::to_string(maxDepth) + " levels");
      return true;
    });
  } catch (const nlohmann::json::exception& e) {
    throw BoundedJsonError(std::string("it is not JSON: ") + e.what());
  }
}

}  // namespace cairn
