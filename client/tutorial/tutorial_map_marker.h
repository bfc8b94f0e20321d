#pragma once
// The global map's marker of an island, as the tutorial's travel steps point at it: none while
// the map window is not up (it is never made for this) or shows no marker for the island.

#include <string>

namespace cairn {
namespace engine {
class World;
}
namespace ui {
class LocationUi;
}
}  // namespace cairn

namespace cairn::client {

ui::LocationUi* TutorialMapMarker(engine::World& world, const std::string& locationId);

}  // namespace cairn::client
