#pragma once
// The bundled islands as scenes built in code: each a flat sand ground on the layer "Ground",
// its navigation mesh (from the ground and any walls on the layer "Walls") and the island map
// tool, which populates the island from its object map once the game core is ready. The
// cannibals' island adds the warchief's arena (arena_island_scene.h). The home island plays in
// "Location_Home" (client_scenes.h adds its stamina refill). The templates the island loader
// spawns by name are installed once per world, not by the scenes: with the game's content, the
// player's corpse "MainCharacterDead", the traders (trader_npcs.h), the lagoon's talking
// fisher (bubble_npc.h), the lighting's and the speech bubble's; once the definitions are loaded, what they name: the character looks,
// the motorcycles' stand-ins (spawn_points.h) and the home base's buildables
// (building_templates.h). The island objects', the mobs' and the bots' templates come with the
// game's content too (world_content.h).

#include <array>

#include "engine/math/vector.h"

namespace cairn::engine {
class World;
}

namespace cairn {

class Definitions;

inline constexpr std::array<const char*, 5> kBundledIslandScenes{"driftwood_isle_scene", "reef_isle_scene",
                                                                 "lagoon_isle_scene", "sandbar_isle_scene",
                                                                 "raiders_isle_scene"};
inline constexpr const char* kLagoonIsleScene = "lagoon_isle_scene";
// Where the lagoon's advertiser stands, clear of its object table's points.
inline constexpr engine::Vector3 kLagoonAdvertiserAt{-7.0f, 0.0f, 6.0f};
inline constexpr int kIslandGroundLayer = 8;
inline constexpr int kIslandWallsLayer = 9;
inline constexpr float kIslandGroundHalfSize = 30.0f;

// The ground, the navigation mesh and the map tool, in the scene being built.
void BuildIslandScene(engine::World& world);
// The islands' templates the definitions do not name (see above).
void InstallIslandPopulationContent(engine::World& world);
// The islands' templates the definitions name (see above).
void InstallIslandDefinedContent(engine::World& world, const Definitions& definitions);
// Every bundled island but home, the cannibals' island among them, once per world.
void RegisterIslandScenes(engine::World& world);

}  // namespace cairn
