#pragma once
// The building content built in code: the foundation cell ("Building/FoundationCell": a trigger
// tap collider, a highlight quad with the allowed and not-allowed materials, the cell's
// foundation anchor), the highlight materials "Build_Allowed_mtl" and "Build_NotAllowed_mtl",
// and a unit template for every buildable definition under its PrefabName, carrying the
// sub-anchors the definition names (furniture with a usable aiming target), and the storage
// boxes' capacity label "BoxCapacityShower" (and the world object icons a built factory shows).
//
//   InstallBuildingTemplates(world, definitions);
//   region._cellTemplate = world.App().Resources().Load<FoundationCell>(kFoundationCellTemplate);

#include <string_view>

namespace cairn {

class IDefinitions;
namespace engine {
class World;
}

inline constexpr std::string_view kFoundationCellTemplate = "Building/FoundationCell";
inline constexpr std::string_view kBuildAllowedMaterial = "Build_Allowed_mtl";
inline constexpr std::string_view kBuildNotAllowedMaterial = "Build_NotAllowed_mtl";

// Registers what is not registered yet, so it may run once per world and definitions change.
void InstallBuildingTemplates(engine::World& world, const IDefinitions& definitions);

}  // namespace cairn
