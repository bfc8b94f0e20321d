#pragma once
// Placeholder templates of the bundled island objects, built in code under the template names
// the definitions give: the palms "palm_a" and "palm_b" (three crown pieces over a trunk that
// falls and sinks), the rock "rock_a" (four pieces chipped away), the driftwood chest
// "chest_driftwood" and the sea star "sea_star_model". Each root carries its island-object
// component, a ResourceInteraction, an aiming target and a minimap marker; the boxes lie on
// the layer "IslandObject".

namespace cairn::engine {
class World;
}

namespace cairn {

inline constexpr int kIslandObjectLayer = 14;
inline constexpr const char* kIslandObjectLayerName = "IslandObject";

// Registers the templates once per app (and the selection markers they show).
void InstallIslandObjectTemplates(engine::World& world);

}  // namespace cairn
