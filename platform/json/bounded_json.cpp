#include "platform/json/bounded_json.h"

#include <string>

namespace cairn {

namespace {

template <class Json>
Json Parse(std::string_view text, std::size_t maxBytes, int maxDepth) {
  if (text.size() > maxBytes) throw BoundedJsonError("it is larger than " + std::to_string(maxBytes) + " bytes");
  try {
    return Json::parse(text.begin(), text.end(), [maxDepth](int depth, typename Json::parse_event_t, Json&) {
      if (depth > maxDepth) throw BoundedJsonError("it nests deeper than " + std::to_string(maxDepth) + " levels");
      return true;
    });
  } catch (const nlohmann::json::exception& e) {
    throw BoundedJsonError(std::string("it is not JSON: ") + e.what());
  }
}

}  // namespace

nlohmann::json ParseBoundedJson(std::string_view text, std::size_t maxBytes, int maxDepth) {
  return Parse<nlohmann::json>(text, maxBytes, maxDepth);
}

nlohmann::ordered_json ParseBoundedOrderedJson(std::string_view text, std::size_t maxBytes, int maxDepth) {
  return Parse<nlohmann::ordered_json>(text, maxBytes, maxDepth);
}

}  // namespace cairn
