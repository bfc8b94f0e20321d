#pragma once
// The bundled islands as scenes built in code: each a flat sand ground on the layer "Ground",
// its navigation mesh (from the ground and any walls on the layer "Walls") and the island map
// tool, which populates the island from its object map once the game core is ready. The
// cannibals' island adds the warchief's arena (arena_island_scene.h). The home island plays in "Location_Home" (client_scenes.h adds
// its stamina refill). The templates the island loader spawns by name come with them: the
// player's corpse "MainCharacterDead", the wandering quest trader "QuestTrader" and the
// motorcycles' stand-ins (spawn_points.h), with the island objects', the bots', the
// lighting's, the speech bubble's and the character looks' content.

#include <array>

namespace cairn::engine {
class World;
}

namespace cairn {

inline constexpr std::array<const char*, 3> kBundledIslandScenes{"driftwood_isle_scene", "reef_isle_scene",
                                                                 "lagoon_isle_scene"};
inline constexpr int kIslandGroundLayer = 8;
inline constexpr int kIslandWallsLayer = 9;
inline constexpr float kIslandGroundHalfSize = 30.0f;

// The ground, the navigation mesh and the map tool, in the scene being built.
void BuildIslandScene(engine::World& world);
// The islands' templates (see above); what is registered already stays.
void InstallIslandPopulationContent(engine::World& world);
// Every bundled island but home, the cannibals' island among them, once per world.
void RegisterIslandScenes(engine::World& world);

}  // namespace cairn
