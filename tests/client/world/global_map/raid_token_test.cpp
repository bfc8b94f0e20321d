// The raid token's way along its route and the road graph's links, on a bare world: the share of
// the route walked is 1 - time left / delay within 0..1 (no delay: the end; a clock set back past
// the delay: the start), halfway through the delay the token stands at half the route's length,
// not at its middle corner; road points link both ways.

#include "client/world/global_map/raid_token.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/game_object.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn::global_map {
namespace {

using engine::Vector3;

TEST(RaidTokenWay, IsTheShareOfTheDelayRunKeptOnTheRoute) {
  struct Case {
    int64_t timeLeft;
    int64_t delay;
    float share;
  };
  const std::vector<Case> cases = {
      {60'000, 60'000, 0.0f}, {30'000, 60'000, 0.5f}, {15'000, 60'000, 0.75f}, {0, 60'000, 1.0f},
      {90'000, 60'000, 0.0f},  // more time left than the delay: a clock set back
      {-5'000, 60'000, 1.0f},  {10'000, 0, 1.0f},    // no delay: at the end, not a division by zero
      {10'000, -1, 1.0f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(RaidToken::PathFraction(c.timeLeft, c.delay), c.share) << c.timeLeft << " of " << c.delay;
  }
}

TEST(RaidTokenWay, HalfwayIsHalfTheRoutesLengthNotItsMiddleCorner) {
  // Corners at 0, 10 and 12 along x: 12 long, the middle corner at 10.
  const std::vector<Vector3> route = {{0, 0, 0}, {10, 0, 0}, {12, 0, 0}};
  Vector3 direction;
  EXPECT_EQ(RaidToken::PointAlongPath(route, 0.5f, &direction), (Vector3{6, 0, 0}));
  EXPECT_EQ(direction, (Vector3{10, 0, 0}));
  EXPECT_EQ(RaidToken::PointAlongPath(route, 0.0f), (Vector3{0, 0, 0}));
  EXPECT_EQ(RaidToken::PointAlongPath(route, 1.0f), (Vector3{12, 0, 0}));
  EXPECT_EQ(RaidToken::PointAlongPath(route, 11.0f / 12.0f), (Vector3{11, 0, 0}));
  EXPECT_EQ(RaidToken::PointAlongPath({{3, 0, 4}}, 0.5f), (Vector3{3, 0, 4}));
  EXPECT_EQ(RaidToken::PointAlongPath({}, 0.5f), (Vector3{}));
}

class RoadPointTest : public engine::test::EngineTest {
 protected:
  RoadPoint& Point(int id) {
    RoadPoint& point = world.CreateObject("Road" + std::to_string(id)).AddComponent<RoadPoint>();
    point.SetupAsNew(id);
    return point;
  }
};

TEST_F(RoadPointTest, LinksGoBothWaysAndANewPointFromAnotherIsLinkedToIt) {
  RoadPoint& a = Point(1);
  RoadPoint& b = Point(2);
  a.AddTransition(b);
  EXPECT_EQ(a.GetTransitionIndexes(), std::vector<int>{2});
  EXPECT_EQ(b.GetTransitionIndexes(), std::vector<int>{1});
  a.AddTransition(b);  // no check for a link already there
  EXPECT_EQ(a.GetTransitionIndexes(), (std::vector<int>{2, 2}));
  RoadPoint& c = Point(3);
  c.SetupAsNew(a, 7);
  EXPECT_EQ(c.Id, 7);
  EXPECT_EQ(c.GetTransitionIndexes(), std::vector<int>{1});
  EXPECT_EQ(a.GetTransitionIndexes(), (std::vector<int>{2, 2, 7}));
  c.Setup(9, {&b, &a});
  EXPECT_EQ(c.Id, 9);
  EXPECT_EQ(c.GetTransitionIndexes(), (std::vector<int>{2, 1}));
  c.SetupAsNew(4);
  EXPECT_TRUE(c.GetTransitionIndexes().empty());
  // A point gone drops out of the ids.
  world.Destroy(b.GetGameObject());
  Step();
  EXPECT_EQ(a.GetTransitionIndexes(), (std::vector<int>{4})) << "c, renumbered";
}

}  // namespace
}  // namespace cairn::global_map
