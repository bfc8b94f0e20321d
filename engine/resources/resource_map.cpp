/*
 * Turns a ResourceMap into its JSON document and back. Writing always tags each entry with its
 * type; reading parses under a size and depth limit, then checks every entry strictly through
 * ReadEntry and Text. Whatever is refused, the parser's own errors included, surfaces as
 * ResourceMapError.
 */
#include "engine/resources/resource_map.h"

#include "platform/json/bounded_json.h"

namespace cairn::engine {
namespace {

using Json = nlohmann::json;

constexpr std::string_view kPlainType = "ResourceInfo";
constexpr std::string_view kSpriteType = "SpriteResourceInfo";
constexpr int kMaxDepth = 8;

[[noreturn]] void Fail(const std::string& reason) { throw ResourceMapError("resources map: " + reason); }

std::string Text(const Json& entry, const std::string& key, const char* member, bool required) {
  const auto it = entry.find(member);
  // A null member counts as a missing one. An empty string passes even when required, which is why
  // ReadEntry tests Path again.
  if (it == entry.end() || it->is_null()) {
    if (required) Fail("\"" + key + "\" has no " + member);
    return {};
  }
  if (!it->is_string()) Fail("the " + std::string(member) + " of \"" + key + "\" is not a text");
  return it->get<std::string>();
}

// The class a type tag names: "SpriteResourceInfo", or with its namespace and assembly as some
// writers put them ("Core.Resources.SpriteResourceInfo, Assembly-CSharp").
std::string_view ClassOf(std::string_view tag) {
  // The comma is cut at first, since the assembly part may hold dots of its own: "A.B, C.D"
  // becomes "A.B" and then "B".
  tag = tag.substr(0, tag.find(','));
  while (!tag.empty() && tag.back() == ' ') tag.remove_suffix(1);
  const std::size_t dot = tag.find_last_of('.');
  return dot == std::string_view::npos ? tag : tag.substr(dot + 1);
}

ResourceInfo ReadEntry(const std::string& key, const Json& entry) {
  if (!entry.is_object()) Fail("\"" + key + "\" is not an object");
  ResourceInfo info;
  // Must stay a named local, because type is a view into it.
  const std::string tag = Text(entry, key, "$type", false);
  const std::string_view type = ClassOf(tag);
  if (type == kSpriteType) {
    info.IsSprite = true;
  } else if (!tag.empty() && type != kPlainType) {
    Fail("\"" + key + "\" has the unknown type \"" + tag + "\"");
  }
  for (const auto& [member, value] : entry.items()) {
    if (member != "$type" && member != "Name" && member != "Path") {
      Fail("\"" + key + "\" has the unknown member \"" + member + "\"");
    }
  }
  // Only a sprite must have a Name, as it picks the sprite from the sheet; a plain entry may leave
  // it out and gets an empty one.
  info.Name = Text(entry, key, "Name", info.IsSprite);
  info.Path = Text(entry, key, "Path", true);
  if (info.Path.empty()) Fail("the Path of \"" + key + "\" is empty");
  return info;
}

}  // namespace

// The result is a view into path, so it lasts no longer than the path's characters do. A path
// without a slash comes back whole.
std::string_view BareResourceName(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string WriteResourceMap(const ResourceMap& map) {
  // Starts as an object, so that an empty map is written as {} and not as null.
  Json document = Json::object();
  for (const auto& [key, info] : map) {
    document[key] = {{"$type", info.IsSprite ? kSpriteType : kPlainType}, {"Name", info.Name}, {"Path", info.Path}};
  }
  return document.dump(1, '\t') + "\n";
}

ResourceMap ReadResourceMap(std::string_view text) {
  Json document;
  try {
    document = ParseBoundedJson(text, kMaxResourceMapBytes, kMaxDepth);
  } catch (const BoundedJsonError& e) {
    Fail(e.what());
  }
  if (!document.is_object()) Fail("it is not a JSON object");
  ResourceMap map;
  for (const auto& [key, entry] : document.items()) {
    // The key is reserved for the map's own tag, which is checked to be text and otherwise
    // ignored.
    if (key == "$type") {
      if (!entry.is_string()) Fail("the map's own $type is not a text");
      continue;
    }
    map.emplace(key, ReadEntry(key, entry));
  }
  return map;
}

}  // namespace cairn::engine
