#pragma once
// The building part of the home scene: the build manager, one foundation region for each region
// definition of the home island (at its place on the island, its id set as the scene sets it;
// a region the layout does not know follows the others along x),
// over the building content that the definitions' install registered (building_templates.h). The
// manager builds the base from the logic at its start.
//
//   world.RegisterScene("Location_Home", [](engine::World& w) { ...; InstallHomeBuilding(w); });

#include <string_view>

namespace cairn {

namespace engine {
class World;
}

inline constexpr std::string_view kBuildManagerObject = "BuildManager";

// Needs the game's definitions (GameCore); without them it logs and adds nothing.
void InstallHomeBuilding(engine::World& world);

}  // namespace cairn
