#pragma once
// The building content built in code: the foundation cell ("Building/FoundationCell": a trigger
// tap collider, a highlight quad with the allowed and not-allowed materials, the cell's
// foundation anchor), the highlight materials "Build_Allowed_mtl" and "Build_NotAllowed_mtl",
// and a unit template for every buildable definition under its PrefabName, carrying the
// sub-anchors the definition names (furniture with a usable aiming target), and the storage
// boxes' capacity label "BoxCapacityShower". The pets enclosures' names get their own templates
// (the unit plus the pen), never a plain unit. The world object icons a built factory shows and
// the selection markers come with the game's content.
//
//   InstallBuildingTemplates(world, definitions);
//   region._cellTemplate = world.App().Resources().Load<FoundationCell>(kFoundationCellTemplate);

#include <functional>
#include <string_view>

namespace cairn {

class BuildableObject;
class IDefinitions;
namespace engine {
class GameObject;
class World;
}  // namespace engine

inline constexpr std::string_view kFoundationCellTemplate = "Building/FoundationCell";
inline constexpr std::string_view kBuildAllowedMaterial = "Build_Allowed_mtl";
inline constexpr std::string_view kBuildNotAllowedMaterial = "Build_NotAllowed_mtl";

// Registers all of it once the definitions are loaded; buildables that share a prefab name share
// its template.
void InstallBuildingTemplates(engine::World& world, const IDefinitions& definitions);

// The unit's own parts for that buildable (looks, free-volume box, sub-anchors; furniture gets
// a usable aiming target on the root), for a template that adds its own parts to them. The
// builder keeps a copy of what it needs of the definition.
std::function<void(engine::GameObject&)> BuildUnitPartsOf(const BuildableObject& def);

}  // namespace cairn
