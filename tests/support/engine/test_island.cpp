/*
 * Puts up the island in the constructor: the layers are named, then each piece becomes a box
 * collider on one of them, and its object is kept in a field for tests to reach. The constructor
 * makes no navigation mesh. A test that needs paths calls BuildNavMesh afterwards, which finds the
 * pieces by layer name.
 */
#include "tests/support/engine/test_island.h"

#include "engine/navigation/nav_mesh_build.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/collider.h"

namespace cairn::engine::test {

// The object sits at the box's centre, so a ground box 1 high at y -0.5 has its top at y 0.
GameObject& TestIsland::AddBox(World& world, const char* name, Vector3 center, Vector3 size, int layer) {
  GameObject& object = world.CreateObject(name);
  object.SetLayer(layer);
  object.GetTransform().SetPosition(center);
  object.AddComponent<BoxCollider>().SetSize(size);
  return object;
}

TestIsland::TestIsland(World& w) : world(w) {
  Layers& layers = world.Layers();
  layers.Define(kGroundLayer, "Ground");
  layers.Define(kWallsLayer, "Walls");
  layers.Define(kZoneLeaveLayer, "ZoneLeave");
  layers.Define(kSubLocationEnterLayer, "SubLocationEnter");
  layers.Define(kPlayerLayer, "Player");

  Ground = &AddBox(world, "Ground", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f}, kGroundLayer);
  Wall = &AddBox(world, "Wall", {0.0f, 1.5f, 5.0f}, {20.0f, 3.0f, 1.0f}, kWallsLayer);
  // Centre 15.75 and width 8.5 give x 11.5 to 20. The wall ends at x 10, which leaves the gap of
  // 1.5.
  Fence = &AddBox(world, "Fence", {15.75f, 1.5f, 5.0f}, {8.5f, 3.0f, 1.0f}, kWallsLayer);
  // The north and south walls span x 9 to 15 and so cover the ends of the west and east walls,
  // which fill z -14 to -10. Shortening any of them would open a corner.
  Pen = {
      &AddBox(world, "PenNorth", {12.0f, 1.5f, -9.5f}, {6.0f, 3.0f, 1.0f}, kWallsLayer),
      &AddBox(world, "PenSouth", {12.0f, 1.5f, -14.5f}, {6.0f, 3.0f, 1.0f}, kWallsLayer),
      &AddBox(world, "PenWest", {9.5f, 1.5f, -12.0f}, {1.0f, 3.0f, 4.0f}, kWallsLayer),
      &AddBox(world, "PenEast", {14.5f, 1.5f, -12.0f}, {1.0f, 3.0f, 4.0f}, kWallsLayer),
  };
  // The area patches overlap the ground with the same top, so their area wins there.
  Sand = &AddBox(world, "Sand", {-15.0f, -0.5f, 15.0f}, {8.0f, 1.0f, 8.0f}, kGroundLayer);
  Deep = &AddBox(world, "Deep", {15.0f, -0.5f, 15.0f}, {6.0f, 1.0f, 6.0f}, kGroundLayer);
  Sand->AddComponent<NavMeshModifier>().SetArea(kSandArea);
  Deep->AddComponent<NavMeshModifier>().SetArea(kDeepArea);

  ZoneLeave = &AddBox(world, "ZoneLeave", {-15.0f, 1.0f, -15.0f}, {4.0f, 2.0f, 4.0f}, kZoneLeaveLayer);
  ZoneLeave->GetComponent<BoxCollider>()->SetIsTrigger(true);
}

void TestIsland::BuildNavMesh(int agentTypeId) const {
  NavMeshBuildSettings settings;
  settings.AgentTypeId = agentTypeId;
  // The mask leaves out the ZoneLeave layer, so the trigger box is not among the sources.
  Navigation::Of(world).BuildNavMesh(settings, CollectSources(world, world.Layers().GetMask({"Ground", "Walls"})));
}

}  // namespace cairn::engine::test
