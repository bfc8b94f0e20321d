// Obstacles carve the mesh from the next navigation update on: paths go round what they cover
// (widened by the agent's radius), agents walking when one appears go round it too, and the way
// opens again when it goes.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/navigation/navigation.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/test_island.h"

namespace cairn::engine::test {
namespace {

// Whether the path's polyline comes within `margin` of the footprint of a box centred on
// (cx, cz) with half sizes hx, hz.
bool PathNearFootprint(const NavMeshPath& path, float cx, float cz, float hx, float hz, float margin) {
  const auto& c = path.Corners();
  for (std::size_t i = 1; i < c.size(); ++i) {
    for (int k = 0; k <= 200; ++k) {
      const Vector3 p = Vector3::LerpUnclamped(c[i - 1], c[i], static_cast<float>(k) / 200.0f);
      if (std::fabs(p.x - cx) < hx + margin && std::fabs(p.z - cz) < hz + margin) return true;
    }
  }
  return false;
}

class NavObstacles : public EngineTest {
 protected:
  NavObstacles() { island.BuildNavMesh(); }

  NavMeshObstacle& Obstacle(Vector3 position, Vector3 size) {
    GameObject& rock = world.CreateObject("Rock");
    rock.GetTransform().SetPosition(position);
    auto& obstacle = rock.AddComponent<NavMeshObstacle>();
    obstacle.SetSize(size);
    return obstacle;
  }

  TestIsland island{world};
  Navigation& nav = Navigation::Of(world);
  const Vector3 from{-6, 0, -5};
  const Vector3 to{6, 0, -5};
};

TEST_F(NavObstacles, AnObstacleCarvesAPathRoundItAndItsRemovalOpensTheWayAgain) {
  NavMeshPath path;
  ASSERT_TRUE(nav.CalculatePath(from, to, kAllAreas, path));
  ASSERT_EQ(2u, path.Corners().size());
  const int polygons = nav.PolygonCount(0);

  NavMeshObstacle& rock = Obstacle({0, 1, -5}, {4, 2, 4});
  ASSERT_TRUE(nav.CalculatePath(from, to, kAllAreas, path));
  EXPECT_EQ(2u, path.Corners().size()) << "the carving waits for the navigation update";
  Step();
  ASSERT_TRUE(nav.CalculatePath(from, to, kAllAreas, path));
  EXPECT_EQ(NavMeshPathStatus::PathComplete, path.Status());
  EXPECT_GE(path.Corners().size(), 3u);
  // Round the box, kept off it by about the agent's radius.
  EXPECT_FALSE(PathNearFootprint(path, 0, -5, 2, 2, 0.4f));
  EXPECT_NE(polygons, nav.PolygonCount(0));

  // Moved aside, it carves where it is now.
  rock.GetTransform().SetPosition({0, 1, -12});
  Step();
  ASSERT_TRUE(nav.CalculatePath(from, to, kAllAreas, path));
  EXPECT_EQ(2u, path.Corners().size());
  ASSERT_TRUE(nav.CalculatePath({-6, 0, -12}, {6, 0, -12}, kAllAreas, path));
  EXPECT_FALSE(PathNearFootprint(path, 0, -12, 2, 2, 0.4f));

  rock.SetEnabled(false);
  Step();
  ASSERT_TRUE(nav.CalculatePath({-6, 0, -12}, {6, 0, -12}, kAllAreas, path));
  EXPECT_EQ(2u, path.Corners().size());
  EXPECT_EQ(polygons, nav.PolygonCount(0));
}

TEST_F(NavObstacles, ThePolygonsOutlineTheMeshAsCarvedAndNoneLieUnderAnObstacle) {
  Obstacle({0, 1, -5}, {4, 2, 4});
  Step();
  const std::vector<std::vector<Vector3>> polygons = nav.Polygons(0);
  ASSERT_EQ(static_cast<int>(polygons.size()), nav.PolygonCount(0));
  for (const std::vector<Vector3>& corners : polygons) {
    ASSERT_GE(corners.size(), 3u);
    Vector3 middle;
    for (const Vector3 c : corners) {
      EXPECT_LE(std::fabs(c.x), 20.01f);
      EXPECT_LE(std::fabs(c.z), 20.01f);
      middle = middle + c / static_cast<float>(corners.size());
    }
    EXPECT_FALSE(std::fabs(middle.x) < 1.9f && std::fabs(middle.z + 5) < 1.9f) << middle.x << ", " << middle.z;
  }
  EXPECT_TRUE(nav.Polygons(7).empty());
}

// What is worked out from the polygons (a picture of the mesh) holds while the count of mesh
// changes stands: it moves with every carve, removal and build, and stands while nothing changes.
TEST_F(NavObstacles, TheCountOfMeshChangesMovesWhenThePolygonsMayChangeAndOnlyThen) {
  std::uint64_t seen = nav.MeshChanges();
  const auto moved = [&] {
    const std::uint64_t now = nav.MeshChanges();
    const bool differs = now != seen;
    seen = now;
    return differs;
  };
  Step();
  EXPECT_FALSE(moved()) << "a frame with nothing to carve";
  const std::vector<std::vector<Vector3>> whole = nav.Polygons(0);
  NavMeshObstacle& rock = Obstacle({0, 1, -5}, {4, 2, 4});
  Step();
  EXPECT_TRUE(moved()) << "carved";
  EXPECT_NE(whole, nav.Polygons(0));
  Step();
  EXPECT_FALSE(moved()) << "the obstacle stands still";
  rock.GetTransform().SetPosition({0, 1, -12});
  Step();
  EXPECT_TRUE(moved()) << "the obstacle moved";
  rock.SetEnabled(false);
  Step();
  EXPECT_TRUE(moved()) << "the obstacle went";
  nav.RemoveNavMesh(0);
  EXPECT_TRUE(moved()) << "the mesh removed";
  nav.RemoveNavMesh(0);
  EXPECT_FALSE(moved()) << "no mesh to remove";
  island.BuildNavMesh();
  EXPECT_TRUE(moved()) << "the mesh built";
}

TEST_F(NavObstacles, ATurnedBoxAndACapsuleCarveWhatTheyCover) {
  // A long thin box turned 90 degrees lies across the way from -5 to 5 in z.
  NavMeshObstacle& bar = Obstacle({0, 1, -5}, {10, 2, 0.5f});
  bar.GetTransform().SetEulerAngles({0, 90, 0});
  GameObject& post = world.CreateObject("Post");
  post.GetTransform().SetPosition({0, 1, -14});
  auto& capsule = post.AddComponent<NavMeshObstacle>();
  capsule.SetShape(NavMeshObstacle::Kind::Capsule);
  capsule.SetRadius(1.0f);
  Step();
  NavMeshPath path;
  ASSERT_TRUE(nav.CalculatePath(from, to, kAllAreas, path));
  EXPECT_FALSE(PathNearFootprint(path, 0, -5, 0.25f, 5, 0.4f));
  EXPECT_GT(path.Corners().size(), 2u);
  ASSERT_TRUE(nav.CalculatePath({-6, 0, -14}, {6, 0, -14}, kAllAreas, path));
  EXPECT_FALSE(PathNearFootprint(path, 0, -14, 0.7f, 0.7f, 0.3f));
  EXPECT_GT(path.Corners().size(), 2u);
}

TEST_F(NavObstacles, AnAgentOnItsWayGoesRoundAnObstacleThatAppears) {
  GameObject& mob = world.CreateObject("Mob");
  mob.GetTransform().SetPosition(from);
  auto& agent = mob.AddComponent<NavMeshAgent>();
  ASSERT_TRUE(agent.SetDestination(to));
  StepFrames(10);
  Obstacle({0, 1, -5}, {4, 2, 4});
  bool inside = false;
  ASSERT_TRUE(RunUntil([&] {
    const Vector3 p = mob.GetTransform().Position();
    inside = inside || (std::fabs(p.x) < 2.0f && std::fabs(p.z + 5.0f) < 2.0f);
    return !agent.PathPending() && agent.HasPath() && agent.RemainingDistance() < 0.05f;
  }, 900));
  EXPECT_FALSE(inside);
  EXPECT_LT(Vector3::Distance(to, mob.GetTransform().Position()), 0.2f);
}

TEST_F(NavObstacles, ObstaclesThatStandBeforeTheMeshIsBuiltCarveIt) {
  Obstacle({0, 1, -5}, {4, 2, 4});
  island.BuildNavMesh();
  NavMeshPath path;
  ASSERT_TRUE(nav.CalculatePath(from, to, kAllAreas, path));
  EXPECT_GE(path.Corners().size(), 3u);
}

}  // namespace
}  // namespace cairn::engine::test
