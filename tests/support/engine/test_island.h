#pragma once
// A small flat island for physics and navigation tests, built in code:
//
//   z
//   ^   sand (area 3)                 deep water (area 20)
//   |   x -19..-11, z 11..19          x 12..18, z 12..18
//   |
//   |          wall: x -10..10, z 4.5..5.5, 3 high; a gap 1.5 wide; fence: x 11.5..20
//   |
//   |   zone-leave trigger            pen: closed walls around x 10..14, z -14..-10
//   |   x -17..-13, z -17..-13
//   +------------------------------------------------------------> x
//   ground: x and z -20..20, its top at y 0
//
// Layers: "Ground" 8, "Walls" 9, "ZoneLeave" 10, "SubLocationEnter" 11, "Player" 12. Every solid
// piece is a box collider on its layer; the areas are navigation modifiers on their ground. The
// navigation mesh is built from the ground and the walls (BuildNavMesh).

#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace cairn::engine::test {

struct TestIsland {
  static constexpr int kGroundLayer = 8;
  static constexpr int kWallsLayer = 9;
  static constexpr int kZoneLeaveLayer = 10;
  static constexpr int kSubLocationEnterLayer = 11;
  static constexpr int kPlayerLayer = 12;
  static constexpr int kSandArea = 3;
  static constexpr int kDeepArea = 20;

  // Inside the pen, which no path reaches.
  static constexpr Vector3 kInsidePen{12.0f, 0.0f, -12.0f};

  explicit TestIsland(World& world);

  // Builds the agent type's navigation mesh from the island's ground and walls.
  void BuildNavMesh(int agentTypeId = 0) const;

  // A box collider on a new object: the box's centre and size, in world space.
  static GameObject& AddBox(World& world, const char* name, Vector3 center, Vector3 size, int layer);

  World& world;
  GameObject* Ground = nullptr;
  GameObject* Wall = nullptr;
  GameObject* Fence = nullptr;
  std::vector<GameObject*> Pen;
  GameObject* Sand = nullptr;
  GameObject* Deep = nullptr;
  GameObject* ZoneLeave = nullptr;
};

}  // namespace cairn::engine::test
