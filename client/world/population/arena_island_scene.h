#pragma once
// The cannibals' island, "cannibal_isle_scene": a bundled island (ground, navigation mesh and map
// tool, island_scenes.h) with the warchief's arena in its north. The arena's walls, 3 high on the
// layer "Walls", block the way, hearing and sight; the way in is a gap in the south wall:
//
//   z 28  +--------------------------------+
//         |  add spawn (-6, 26)   (6, 26)  |
//         |                                |   the map's warchief stands at (0, 22)
//         |  gathering (-3, 19)  (3, 19)   |
//         |                  corpse (6, 17)|
//   z 14  +--------------|gate|------------+   the gap: x -0.75..0.75
//        x -9                             x 9
//
// The gate ("ArenaGate", just inside the gap) carries the trigger the player crosses, the
// navigation obstacle over the gap and BossArenaDoor with its corpse point; the two spawn points
// are tagged "BossAdSpawnPoint", each with its gathering point. The gate has no door or sounds
// of its own yet: the door shuts the gap for the navigation mesh only.
//
//   world.RegisterScene(kArenaIslandScene, &BuildArenaIslandScene);

#include "engine/math/vector.h"

namespace cairn::engine {
class World;
}

namespace cairn {

inline constexpr const char* kArenaIslandScene = "cannibal_isle_scene";

struct ArenaIslandLayout {
  static constexpr float kSouthWallZ = 14.0f;
  static constexpr float kNorthWallZ = 28.0f;
  static constexpr float kSideWallX = 9.0f;
  static constexpr float kGapHalfWidth = 0.75f;
  static constexpr float kWallHeight = 3.0f;
  // Where the gate object stands (its trigger around it), and a point well inside.
  static constexpr engine::Vector3 kGateAt{0.0f, 0.0f, 15.5f};
  static constexpr engine::Vector3 kInside{0.0f, 0.0f, 18.0f};
  static constexpr engine::Vector3 kCorpseAt{6.0f, 0.0f, 17.0f};
};

// The island and its arena, in the scene being built.
void BuildArenaIslandScene(engine::World& world);

}  // namespace cairn
