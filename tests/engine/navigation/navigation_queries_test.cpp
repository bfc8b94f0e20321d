// The navigation mesh of the test island: nearest points within a radius and an area mask,
// paths that are complete, partial or invalid, agent types, and the build's limits.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/navigation/nav_mesh_build.h"
#include "engine/navigation/navigation.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/test_island.h"

namespace cairn::engine::test::navigation_queries {
namespace {

constexpr std::int32_t AreaBit(int area) { return static_cast<std::int32_t>(1u << area); }

float PathLength(const NavMeshPath& path) {
  float length = 0.0f;
  const auto& c = path.Corners();
  for (std::size_t i = 1; i < c.size(); ++i) length += Vector3::Distance(c[i - 1], c[i]);
  return length;
}

float FlatDistance(Vector3 a, Vector3 b) { return Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z}); }

// Whether the segment crosses the box's footprint on the ground plane (sampled finely).
bool CrossesFootprint(Vector3 a, Vector3 b, float minX, float maxX, float minZ, float maxZ) {
  for (int i = 0; i <= 200; ++i) {
    const Vector3 p = Vector3::LerpUnclamped(a, b, static_cast<float>(i) / 200.0f);
    if (p.x > minX && p.x < maxX && p.z > minZ && p.z < maxZ) return true;
  }
  return false;
}

class NavMeshQueries : public EngineTest {
 protected:
  NavMeshQueries() { island.BuildNavMesh(); }

  TestIsland island{world};
  Navigation& nav = Navigation::Of(world);
};

TEST_F(NavMeshQueries, SamplingFindsTheNearestPointWithinTheRadiusOnTheMasksAreas) {
  struct Case {
    const char* Name;
    Vector3 Position;
    float Radius;
    std::int32_t Mask;
    bool Found;
    Vector3 Expected;      // where, when found (within 0.25)
    std::int32_t HitMask;  // the area found there
  };
  const std::vector<Case> cases = {
      {"on open ground", {3, 0, -3}, 1, kAllAreas, true, {3, 0, -3}, AreaBit(kWalkableArea)},
      {"from a little above it", {3, 0.8f, -3}, 1, kAllAreas, true, {3, 0, -3}, AreaBit(kWalkableArea)},
      {"from too high above it", {3, 1.5f, -3}, 1, kAllAreas, false, {}, 0},
      // Beyond the island's eroded edge (x 19.5): the nearest point is 1.41 away, inside the
      // box that Detour searches but outside the radius.
      {"off the edge, outside the sphere", {20.5f, 1, 0}, 1.2f, kAllAreas, false, {}, 0},
      {"off the edge, inside the sphere", {20.5f, 1, 0}, 1.5f, kAllAreas, true, {19.5f, 0, 0}, AreaBit(kWalkableArea)},
      {"the sand, on its area's mask", {-15, 0, 15}, 1, AreaBit(TestIsland::kSandArea), true, {-15, 0, 15}, AreaBit(TestIsland::kSandArea)},
      {"the sand's middle, walkable only", {-15, 0, 15}, 1, AreaBit(kWalkableArea), false, {}, 0},
      {"walkable ground beside the sand", {-15, 0, 15}, 5, AreaBit(kWalkableArea), true, {-15, 0, 11}, AreaBit(kWalkableArea)},
      {"deep water, area 20", {15, 0, 15}, 1, AreaBit(TestIsland::kDeepArea), true, {15, 0, 15}, AreaBit(TestIsland::kDeepArea)},
      {"an area no polygon has", {15, 0, 15}, 30, AreaBit(7), false, {}, 0},
      {"no areas at all", {3, 0, -3}, 30, 0, false, {}, 0},
      {"inside the pen, which has ground too", TestIsland::kInsidePen, 1, kAllAreas, true, TestIsland::kInsidePen, AreaBit(kWalkableArea)},
      // A search as wide as the world (points settling onto the mesh) ends, and finds the
      // nearest point however far away.
      {"high above, world-wide", {3, 500, -3}, 2147483648.0f, kAllAreas, true, {3, 0, -3}, AreaBit(kWalkableArea)},
      {"far out at sea, world-wide", {1000, 1, 0}, 2147483648.0f, kAllAreas, true, {19.5f, 0, 0}, AreaBit(kWalkableArea)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto hit = nav.SamplePosition(c.Position, c.Radius, c.Mask);
    ASSERT_EQ(c.Found, hit.has_value());
    if (!hit) continue;
    EXPECT_LT(Vector3::Distance(c.Expected, hit->Position), 0.25f) << hit->Position.x << " " << hit->Position.y << " " << hit->Position.z;
    EXPECT_LE(hit->Distance, c.Radius);
    EXPECT_NEAR(Vector3::Distance(hit->Position, c.Position), hit->Distance, 1e-4f);
    EXPECT_EQ(c.HitMask, hit->Mask);
  }
  EXPECT_FALSE(nav.SamplePosition({3, 0, -3}, 1, NavMeshQueryFilter{7, kAllAreas}).has_value()) << "no mesh for type 7";
}

TEST_F(NavMeshQueries, PathsAreCompleteAroundWallsPartialToWhatCannotBeReachedAndInvalidOffTheMesh) {
  NavMeshPath path;

  ASSERT_TRUE(nav.CalculatePath({-5, 0, -5}, {5, 0, -5}, kAllAreas, path));
  EXPECT_EQ(NavMeshPathStatus::PathComplete, path.Status());
  ASSERT_EQ(2u, path.Corners().size()) << "nothing in the way";
  EXPECT_LT(FlatDistance({-5, 0, -5}, path.Corners().front()), 0.05f);
  EXPECT_LT(FlatDistance({5, 0, -5}, path.Corners().back()), 0.05f);

  // Behind the wall: round its west end.
  ASSERT_TRUE(nav.CalculatePath({-8, 0, 2}, {-8, 0, 8}, kAllAreas, path));
  EXPECT_EQ(NavMeshPathStatus::PathComplete, path.Status());
  EXPECT_GE(path.Corners().size(), 3u);
  for (std::size_t i = 1; i < path.Corners().size(); ++i) {
    EXPECT_FALSE(CrossesFootprint(path.Corners()[i - 1], path.Corners()[i], -10, 10, 4.5f, 5.5f)) << "segment " << i;
  }
  EXPECT_GT(PathLength(path), 8.0f);
  EXPECT_LT(FlatDistance({-8, 0, 8}, path.Corners().back()), 0.05f);

  // Into the closed pen: the path ends outside its west wall (x 9, eroded by the radius to
  // 8.5), at the reachable point nearest to the target.
  ASSERT_TRUE(nav.CalculatePath({0, 0, -12.5f}, {11, 0, -12.5f}, kAllAreas, path));
  EXPECT_EQ(NavMeshPathStatus::PathPartial, path.Status());
  EXPECT_LT(FlatDistance({8.5f, 0, -12.5f}, path.Corners().back()), 0.3f)
      << path.Corners().back().x << " " << path.Corners().back().z;

  EXPECT_FALSE(nav.CalculatePath({50, 0, 50}, {5, 0, -5}, kAllAreas, path)) << "the start is off the mesh";
  EXPECT_EQ(NavMeshPathStatus::PathInvalid, path.Status());
  EXPECT_TRUE(path.Corners().empty());
  EXPECT_FALSE(nav.CalculatePath({5, 0, -5}, {5, 30, -5}, kAllAreas, path)) << "the target is far above the mesh";
}

TEST_F(NavMeshQueries, AnAreaMaskKeepsPathsOffTheAreasItLeavesOut) {
  NavMeshPath path;
  // Along x = -15 from below the sand (z 11..19) to the strip of ground beyond it.
  const Vector3 from{-15, 0, 9}, to{-15, 0, 19.3f};
  ASSERT_TRUE(nav.CalculatePath(from, to, kAllAreas, path));
  EXPECT_EQ(2u, path.Corners().size()) << "straight over the sand";
  ASSERT_TRUE(nav.CalculatePath(from, to, AreaBit(kWalkableArea), path));
  EXPECT_EQ(NavMeshPathStatus::PathComplete, path.Status());
  for (std::size_t i = 1; i < path.Corners().size(); ++i) {
    EXPECT_FALSE(CrossesFootprint(path.Corners()[i - 1], path.Corners()[i], -19, -11, 11, 19)) << "segment " << i;
  }
  EXPECT_FALSE(nav.CalculatePath(from, {-15, 0, 15}, AreaBit(kWalkableArea), path)) << "the target lies on sand only";
}

TEST_F(NavMeshQueries, EachAgentTypeHasItsOwnMeshForItsSize) {
  NavMeshAgentType wide;
  wide.Id = 1;
  wide.Name = "Wide";
  wide.Radius = 0.8f;
  nav.SetAgentType(wide);
  EXPECT_FALSE(nav.HasNavMesh(1));
  island.BuildNavMesh(1);
  ASSERT_TRUE(nav.HasNavMesh(1));
  EXPECT_EQ("Wide", nav.AgentType(1).Name);

  // Through the gap between the wall and the fence (x 10..11.5): a humanoid fits, the wide
  // agent goes all the way round the wall's west end.
  const Vector3 from{10.75f, 0, 2}, to{10.75f, 0, 8};
  NavMeshPath narrow, round;
  ASSERT_TRUE(nav.CalculatePath(from, to, NavMeshQueryFilter{0, kAllAreas}, narrow));
  ASSERT_TRUE(nav.CalculatePath(from, to, NavMeshQueryFilter{1, kAllAreas}, round));
  EXPECT_EQ(NavMeshPathStatus::PathComplete, narrow.Status());
  EXPECT_EQ(NavMeshPathStatus::PathComplete, round.Status());
  EXPECT_LT(PathLength(narrow), 6.5f);
  EXPECT_GT(PathLength(round), 40.0f);
  EXPECT_THROW(nav.AgentType(9), std::out_of_range);
}

TEST_F(NavMeshQueries, TheBuildTakesUpToSixteenAreasOfAllThirtyTwoAndRefusesMore) {
  // Strips of ground each of its own area: 0, then 2 to 16, then 31.
  auto strips = [](std::vector<int> areas) {
    std::vector<NavMeshBuildSource> sources;
    for (std::size_t i = 0; i < areas.size(); ++i) {
      NavMeshBuildSource s;
      s.Transform = Matrix4x4::Translate({static_cast<float>(i) * 4.0f, -0.5f, 0});
      s.Size = {4, 1, 8};
      s.Area = areas[i];
      sources.push_back(s);
    }
    return sources;
  };
  std::vector<int> sixteen{0};
  for (int a = 2; a <= 16; ++a) sixteen.push_back(a);
  sixteen.back() = 31;
  nav.BuildNavMesh({}, strips(sixteen));
  // Area 31's bit is the mask's sign bit.
  const Vector3 last{static_cast<float>(sixteen.size() - 1) * 4.0f, 0, 0};
  const auto hit = nav.SamplePosition(last, 1, AreaBit(31));
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(AreaBit(31), hit->Mask);
  EXPECT_FALSE(nav.SamplePosition(last, 1, ~AreaBit(31)).has_value());

  std::vector<int> seventeen = sixteen;
  seventeen.push_back(20);
  EXPECT_THROW(nav.BuildNavMesh({}, strips(seventeen)), std::invalid_argument);
  EXPECT_TRUE(nav.HasNavMesh(0)) << "a failed build keeps the mesh there was";
  EXPECT_THROW(nav.BuildNavMesh({}, strips({32})), std::invalid_argument);
  EXPECT_THROW(nav.BuildNavMesh({}, std::vector<NavMeshBuildSource>{}), std::invalid_argument);
}

TEST_F(NavMeshQueries, SourcesComeFromTheSolidCollidersOnTheLayersWithTheirModifiersAreas) {
  const auto all = CollectSources(world);
  // Ground, wall, fence, four pen walls, sand, deep: the zone-leave trigger is not ground.
  EXPECT_EQ(9u, all.size());
  const auto walls = CollectSources(world, world.Layers().GetMask({"Walls"}));
  EXPECT_EQ(6u, walls.size());
  int sand = 0;
  for (const auto& s : all) sand += s.Area == TestIsland::kSandArea ? 1 : 0;
  EXPECT_EQ(1, sand);
  island.Sand->GetComponent<NavMeshModifier>()->SetIgnoreFromBuild(true);
  EXPECT_EQ(8u, CollectSources(world).size());
}

}  // namespace
}  // namespace cairn::engine::test::navigation_queries
