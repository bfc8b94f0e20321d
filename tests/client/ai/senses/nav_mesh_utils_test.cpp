// Path lengths and points along paths on the engine's test island, and the polyline, smoothing
// and curve helpers on points of their own.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "client/ai/senses/nav_mesh_utils.h"
#include "engine/navigation/navigation.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/expect_near.h"
#include "tests/support/engine/test_island.h"

namespace cairn {
namespace {

using engine::NavMeshPath;
using engine::Vector3;
using engine::test::TestIsland;

constexpr float kInfinity = std::numeric_limits<float>::infinity();

class NavMeshUtilsTest : public engine::test::EngineTest {
 protected:
  engine::Navigation& Nav() { return engine::Navigation::Of(world); }
};

class OnTheIsland : public NavMeshUtilsTest {
 protected:
  OnTheIsland() { island.BuildNavMesh(); }
  TestIsland island{world};
};

TEST_F(OnTheIsland, PathLengthsAndTheirLastCorner) {
  // Open ground: two corners, the straight way.
  NavMeshPath straight;
  ASSERT_TRUE(Nav().CalculatePath({-15, 0, -5}, {-5, 0, -5}, engine::kAllAreas, straight));
  ASSERT_EQ(straight.Corners().size(), 2u);
  Vector3 last;
  EXPECT_NEAR(NavMeshUtils::GetDistance(world, straight, last), 10.0f, 0.1f);
  EXPECT_NEAR3(Vector3(-5, 0, -5), last, 0.2f);
  EXPECT_EQ(NavMeshUtils::NextPoint(straight), straight.Corners()[1]);
  EXPECT_NEAR(NavMeshUtils::GetDistance(world, {-15, 0, -5}, {-5, 0, -5}), 10.0f, 0.1f);

  // Round the wall through its gap: longer than the straight line, and it ends at the goal.
  const float around = NavMeshUtils::GetDistance(world, {-5, 0, 0}, {-5, 0, 10});
  EXPECT_GT(around, 10.5f);
  EXPECT_LT(around, 40.0f);

  // Into the closed pen: a partial path still has its length and its last corner, short of it.
  NavMeshPath partial;
  Nav().CalculatePath({0, 0, -12}, TestIsland::kInsidePen, engine::kAllAreas, partial);
  ASSERT_EQ(partial.Status(), engine::NavMeshPathStatus::PathPartial);
  const float partialLength = NavMeshUtils::GetDistance(world, partial, last);
  EXPECT_TRUE(std::isfinite(partialLength));
  EXPECT_GT(Vector3::Distance(last, TestIsland::kInsidePen), 1.0f);

  // Off the mesh altogether: no path.
  EXPECT_EQ(NavMeshUtils::GetDistance(world, {-5, 0, -5}, {100, 0, 100}), kInfinity);
  NavMeshPath none;
  last = Vector3::One();
  EXPECT_EQ(NavMeshUtils::GetDistance(world, none, last), kInfinity);
  EXPECT_EQ(last, Vector3::Zero());
  EXPECT_EQ(NavMeshUtils::NextPoint(none), Vector3::Zero());
}

TEST_F(OnTheIsland, PathWithoutCornersLerpsToTheZeroPoint) {
  NavMeshPath path;
  ASSERT_TRUE(Nav().CalculatePath({-15, 0, -5}, {-5, 0, -5}, engine::kAllAreas, path));
  Vector3 dir;
  const Vector3 middle = NavMeshUtils::PathLerp(world, path, 0.5f, dir);
  EXPECT_NEAR3(Vector3(-10, 0, -5), middle, 0.2f);
  EXPECT_GT(dir.x, 9.0f);
  // The shared buffer now holds that path's corners; an empty path must not give them back.
  NavMeshPath empty;
  dir = Vector3::One();
  EXPECT_EQ(NavMeshUtils::PathLerp(world, empty, 0.5f, dir), Vector3::Zero());
  EXPECT_EQ(dir, Vector3::Zero());
}

TEST_F(OnTheIsland, SnappingAndReachablePoints) {
  // Sampling: a point just above the ground comes down onto it; far off it stays as it is.
  EXPECT_NEAR(NavMeshUtils::GetSampled(world, {3, 0.5f, -3}, 1.0f, engine::kAllAreas).y, 0.0f, 0.2f);
  EXPECT_EQ(NavMeshUtils::GetSampled(world, {3, 30, -3}, 1.0f, engine::kAllAreas), Vector3(3, 30, -3));
  EXPECT_EQ(NavMeshUtils::GetSampled(world, {3, 0, -3}, 1.0f, 1 << TestIsland::kSandArea), Vector3(3, 0, -3));

  // Reach 2 short of the target on the straight line from the origin.
  EXPECT_NEAR3(Vector3(-15, 0, -7), NavMeshUtils::GetClosestPoint(world, {-15, 0, -15}, {-15, 0, -5}, 2.0f), 0.2f);
  // A target nearer than the reach: the approach point lies behind the origin.
  EXPECT_NEAR3(Vector3(-15, 0, -16), NavMeshUtils::GetClosestPoint(world, {-15, 0, -15}, {-15, 0, -14}, 2.0f), 0.2f);
  // The mesh near neither the approach point nor the target: the target itself.
  EXPECT_EQ(NavMeshUtils::GetClosestPoint(world, {-15, 30, -15}, {-15, 30, -5}, 1.0f), Vector3(-15, 30, -5));
}

TEST_F(NavMeshUtilsTest, PolylineLerpByLength) {
  const std::vector<Vector3> corner = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
  struct Case {
    float T;
    Vector3 Point, Dir;
    const char* What;
  };
  const Case cases[] = {
      {0.5f, {10, 0, 0}, {0, 0, 10}, "the joint belongs to the second segment"},
      {0.25f, {5, 0, 0}, {10, 0, 0}, "inside the first"},
      {0.75f, {10, 0, 5}, {0, 0, 10}, "inside the second"},
      {0.0f, {0, 0, 0}, {10, 0, 0}, "the start"},
      {-2.0f, {0, 0, 0}, {10, 0, 0}, "before the start"},
      {1.5f, {10, 0, 10}, {0, 0, 10}, "past the end"},
  };
  for (const Case& c : cases) {
    Vector3 dir = Vector3::One();
    EXPECT_EQ(NavMeshUtils::PathLerp(corner, corner.size(), c.T, dir), c.Point) << c.What;
    EXPECT_EQ(dir, c.Dir) << c.What;
  }
  Vector3 dir = Vector3::One();
  EXPECT_EQ(NavMeshUtils::PathLerp(corner, 1, 0.5f, dir), Vector3::Zero()) << "one point";
  EXPECT_EQ(dir, Vector3::Zero());
  // Only the first count points make the line.
  EXPECT_EQ(NavMeshUtils::PathLerp(corner, 2, 0.5f, dir), Vector3(5, 0, 0));
  EXPECT_THROW(NavMeshUtils::PathLerp(corner, 4, 0.5f, dir), std::out_of_range);
  EXPECT_THROW(NavMeshUtils::PathLerp({}, 0, 0.5f, dir), std::out_of_range);
}

TEST_F(NavMeshUtilsTest, SmoothingResamplesAcrossSegmentsThenRelaxes) {
  // No mesh in this world: nothing snaps.
  const std::vector<Vector3> one = {{1, 2, 3}};
  EXPECT_EQ(NavMeshUtils::SmoothSimple(world, one, 3, 1.0f, 0.5f, 1.0f, engine::kAllAreas), one);

  // Two segments of 2.5 at a step of 1: the offset carries over the joint.
  const std::vector<Vector3> bent = {{0, 0, 0}, {2.5f, 0, 0}, {2.5f, 0, 2.5f}};
  const std::vector<Vector3> resampled = NavMeshUtils::SmoothSimple(world, bent, 4, 1.0f, 0.0f, 1.0f, -1);
  const std::vector<Vector3> expected = {{0, 0, 0},    {1, 0, 0},    {2, 0, 0},       {2.5f, 0, 0.5f},
                                         {2.5f, 0, 1.5f}, {2.5f, 0, 2.5f}};
  ASSERT_EQ(resampled.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR3(expected[i], resampled[i], 1e-5f);

  // A zigzag whose corners are the samples; one full-strength pass moves each inner point to
  // the middle of its neighbours as they were before the pass.
  const float step = std::sqrt(2.0f);
  const std::vector<Vector3> zigzag = {{0, 0, 0}, {1, 0, 1}, {2, 0, 0}, {3, 0, 1}};
  const std::vector<Vector3> relaxed = NavMeshUtils::SmoothSimple(world, zigzag, 1, step, 1.0f, 1.0f, -1);
  ASSERT_EQ(relaxed.size(), 4u);
  EXPECT_NEAR3(Vector3(1, 0, 0), relaxed[1], 1e-5f);
  EXPECT_NEAR3(Vector3(2, 0, 1), relaxed[2], 1e-5f);
  EXPECT_EQ(relaxed.front(), zigzag.front());
  EXPECT_EQ(relaxed.back(), zigzag.back());
}

TEST_F(OnTheIsland, SmoothingSnapsTheSamplesButNotTheLastPoint) {
  const std::vector<Vector3> raised = {{-15, 0.5f, -5}, {-12, 0.5f, -5}};
  const auto smoothed = NavMeshUtils::SmoothSimple(world, raised, 0, 1.0f, 0.0f, 1.0f, engine::kAllAreas);
  ASSERT_EQ(smoothed.size(), 4u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(smoothed[i].y, 0.0f, 0.2f) << i;
  EXPECT_EQ(smoothed[3], raised[1]);
}

TEST_F(NavMeshUtilsTest, BezierCurveThroughItsControlPoints) {
  const std::vector<Vector3> control = {{0, 0, 0}, {1, 0, 2}, {2, 0, 0}};
  struct Case {
    float Smoothness;
    std::size_t Points;
  };
  for (const Case c : {Case{0.0f, 3}, Case{2.0f, 6}, Case{2.5f, 6}, Case{3.5f, 12}}) {
    EXPECT_EQ(NavMeshUtils::MakeSmoothCurve(control, c.Smoothness).size(), c.Points) << c.Smoothness;
  }
  // Three points at t = 0, 0.5, 1 of the quadratic curve.
  const auto curve = NavMeshUtils::MakeSmoothCurve(control, 1.0f);
  EXPECT_EQ(curve[0], control[0]);
  EXPECT_NEAR3(Vector3(1, 0, 1), curve[1], 1e-6f);
  EXPECT_EQ(curve[2], control[2]);
  const std::vector<Vector3> single = {{4, 5, 6}};
  EXPECT_EQ(NavMeshUtils::MakeSmoothCurve(single, 1.0f), single);
  EXPECT_TRUE(NavMeshUtils::MakeSmoothCurve({}, 2.0f).empty());
}

}  // namespace
}  // namespace cairn
