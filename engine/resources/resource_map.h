#pragma once
// The resources map: the index from an asset's bare name (its file name, without folders or
// extension) to where it lies among the resources, as the client reads it from the text
// document "ResourcesMap". Bare names are unique across the map. An entry names either a whole
// resource or one sprite of a sheet:
//
//   {"wood_icon": {"$type": "ResourceInfo", "Name": "wood_icon", "Path": "Atlasses/GameItems/wood_icon"},
//    "marker_boss": {"$type": "SpriteResourceInfo", "Name": "marker_boss", "Path": "Atlasses/minimapAtlas"}}
//
// The map object itself may carry a "$type" too; an entry without one is a ResourceInfo. The
// engine writes the document from what is registered with its resources (Resources::
// AddResourceMapDocument); ReadResourceMap reads one, refusing anything of another shape.

#include <cstddef>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace cairn::engine {

struct ResourceInfo {
  std::string Name;
  std::string Path;
  bool IsSprite = false;  // a SpriteResourceInfo: Name is a sprite of the sheet at Path
  bool operator==(const ResourceInfo&) const = default;
};

using ResourceMap = std::map<std::string, ResourceInfo, std::less<>>;

class ResourceMapError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr std::size_t kMaxResourceMapBytes = 64 * 1024 * 1024;

std::string WriteResourceMap(const ResourceMap& map);
// Throws ResourceMapError.
ResourceMap ReadResourceMap(std::string_view text);

// The last segment of a resource path ("UI/HUDView" -> "HUDView").
std::string_view BareResourceName(std::string_view path);

}  // namespace cairn::engine
