// Patrol routes: the order each kind visits its points in, the range route's random points, and
// the processor's wait at a reached point on the game clock.

#include "client/world/mobs/mob_patrol.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "client/ai/npc/position_generator.h"
#include "engine/math/engine_random.h"
#include "engine/scene/game_object.h"
#include "logic/locations/island_maps.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using engine::Vector3;

const Vector3 kHome{0, 0, 0};

// Points named by their x: home 0, then the data's points.
MobPatrolData Route(MobPatrolType type, const std::vector<std::pair<float, int>>& xAndOrder, float homeDelay = 0.5f) {
  MobPatrolData data;
  data.Type = type;
  // The wait at home; the points carry their own.
  data.Delay = homeDelay;
  for (const auto& [x, order] : xAndOrder) {
    MobPatrolLocationPointData point;
    point.Position = SharedVector3::FromFloats(x, 0, 0);
    point.Order = order;
    // The wait follows from the name: the point at x 20 waits 2 s, the one at x 1 a tenth of a
    // second.
    point.Delay = x / 10;
    data.PatrolPoints.push_back(point);
  }
  return data;
}

// The x of each point the route sends the mob to, reaching every one.
std::vector<float> Walk(PatrolPointsTrajectory& route, int steps) {
  const EmptyPositionGenerator ground;
  std::vector<float> visited;
  for (int i = 0; i < steps; ++i) {
    // Looking ahead does not move the route, PushNext does. The walk starts wherever the route
    // stands, so successive walks on one route continue each other.
    const float heading = route.GetNextPoint(ground).Position.x;
    const std::optional<PatrolPoint> reached = route.PushNext();
    EXPECT_TRUE(reached.has_value());
    EXPECT_EQ(reached->Position.x, heading) << "the point reached is the one it headed for";
    visited.push_back(heading);
  }
  return visited;
}

// Does nothing itself: it is there to carry the processor's waits, which end when it is disabled.
class PatrolHost final : public engine::Behaviour {};

class MobPatrolTest : public engine::test::EngineTest {
 protected:
  PatrolHost& host = world.CreateObject("Crab").AddComponent<PatrolHost>();
  // A fixed seed keeps the random routes the same from run to run.
  engine::EngineRandom random{7};
};

TEST_F(MobPatrolTest, EachRouteKindVisitsItsPointsInItsOrder) {
  struct Case {
    const char* name;
    MobPatrolType type;
    std::vector<std::pair<float, int>> points;
    // Expected x values, home included as 0. In the first loop the orders 2, 1, 1 sort the points
    // to 1, 2, 3, as the equal ones keep their listed order, and after 3 the route returns to 0.
    std::vector<float> visits;
  };
  const std::vector<Case> cases{
      {"loop by ascending order, equal orders as listed", MobPatrolType::Loop, {{3, 2}, {1, 1}, {2, 1}}, {0, 1, 2, 3, 0, 1}},
      {"loop of home alone", MobPatrolType::Loop, {}, {0, 0, 0}},
      {"yo-yo there and back", MobPatrolType::Yoyo, {{1, 0}, {2, 1}}, {0, 1, 2, 1, 0, 1, 2, 1, 0}},
      {"yo-yo of one point", MobPatrolType::Yoyo, {{1, 0}}, {0, 1, 0, 1}},
      {"yo-yo of home alone stays home", MobPatrolType::Yoyo, {}, {0, 0, 0}},
      {"random of home alone stays home", MobPatrolType::Random, {}, {0, 0, 0}},
      {"random of one point goes to and fro", MobPatrolType::Random, {{1, 0}}, {0, 1, 0, 1}},
  };
  for (const Case& c : cases) {
    PatrolProcessor patrol(host, Route(c.type, c.points), kHome, random);
    EXPECT_FALSE(patrol.TrajectoryIsEmpty()) << c.name;
    // The processor chooses the trajectory from the data's type. A cast to a reference throws if
    // that is not a route of points, so a wrong choice fails the test here.
    auto& route = dynamic_cast<PatrolPointsTrajectory&>(patrol.Trajectory());
    EXPECT_EQ(Walk(route, static_cast<int>(c.visits.size())), c.visits) << c.name;
  }
}

TEST_F(MobPatrolTest, ARouteOfNoKnownKindIsEmptyAndHoldsTheHomePoint) {
  // The values lie outside the route kinds and are cast in to reach the fallback.
  for (const int type : {0, 5, -1}) {
    // Home is off the origin, so the point returned cannot be a default one; its 0.5 s is Route's
    // default home wait.
    PatrolProcessor patrol(host, Route(static_cast<MobPatrolType>(type), {{1, 0}}), {4, 0, 4}, random);
    EXPECT_TRUE(patrol.TrajectoryIsEmpty()) << type;
    const PatrolPoint point = patrol.Trajectory().GetNextPoint(EmptyPositionGenerator());
    EXPECT_EQ(point.Position, Vector3(4, 0, 4));
    EXPECT_FLOAT_EQ(point.Delay, 0.5f);
  }
}

TEST_F(MobPatrolTest, ARandomRouteNeverChoosesThePointItStandsAt) {
  RandomPatrolTrajectory route(Route(MobPatrolType::Random, {{1, 0}, {2, 0}, {3, 0}}), kHome, random);
  // With four points and none chosen twice running, each should come up about 50 times in 200
  // steps, so the bound of 20 below leaves wide room for chance.
  const std::vector<float> visits = Walk(route, 200);
  EXPECT_EQ(visits.front(), 0.0f) << "home first";
  std::vector<int> seen(4);
  for (std::size_t i = 0; i < visits.size(); ++i) {
    // The points' x values run from 0 to 3 and so serve as indexes.
    ++seen[static_cast<int>(visits[i])];
    if (i > 0) {
      EXPECT_NE(visits[i], visits[i - 1]) << "step " << i;
    }
  }
  for (int x = 0; x < 4; ++x) EXPECT_GT(seen[x], 20) << "point " << x << " is chosen too";
}

TEST_F(MobPatrolTest, AYoyoTurnedBackHeadsForThePointBeforeAndLoopsGoHome) {
  YoyoPatrolTrajectory yoyo(Route(MobPatrolType::Yoyo, {{1, 0}, {2, 1}}), kHome);
  EXPECT_EQ(Walk(yoyo, 2), (std::vector<float>{0, 1}));
  // The route has reached 1 and would go on to 2. Turned back, it must head for 1 again and then
  // home, and swing outwards once more from there.
  yoyo.CancelNext();  // heading for 2: no way there
  EXPECT_EQ(Walk(yoyo, 3), (std::vector<float>{1, 0, 1}));
  yoyo.Reset();
  EXPECT_EQ(Walk(yoyo, 2), (std::vector<float>{0, 1}));

  LoopPatrolTrajectory loop(Route(MobPatrolType::Loop, {{1, 0}, {2, 1}}), kHome);
  EXPECT_EQ(Walk(loop, 2), (std::vector<float>{0, 1}));
  // A loop does not retrace its steps: stopped on the way to 2, it starts over from home.
  loop.CancelNext();
  EXPECT_EQ(Walk(loop, 1), std::vector<float>{0});
}

// Takes a candidate only within the walkable square of half-size Edge, counting its calls.
class SquareGround final : public IPositionGenerator {
 public:
  explicit SquareGround(float edge) : Edge(edge) {}
  // Hands the position back as it is, so only TryProcessPosition can refuse one or lift it.
  Vector3 ProcessPosition(Vector3 position) const override { return position; }
  bool TryProcessPosition(Vector3& position) const override {
    // Counted before the test below, so refused candidates count as well; mutable because the
    // interface's method is const.
    ++Tries;
    // With a negative edge nothing passes, since an absolute value is never below 0. That makes
    // the ground which refuses all candidates.
    if (std::abs(position.x) > Edge || std::abs(position.z) > Edge) return false;
    // A height the route would not produce itself, which marks points that went through here.
    position.y = 1;  // onto the ground
    return true;
  }
  float Edge;
  mutable int Tries = 0;
};

TEST_F(MobPatrolTest, ARangeRouteWaitsAtHomeOnceThenWandersWithinItsRange) {
  MobPatrolData data = Route(MobPatrolType::Range, {});
  data.Range = 6;
  // Away from the origin, so a range measured from the wrong centre would show.
  const Vector3 spawn{10, 0, -4};
  RangePatrolTrajectory route(data, spawn, random);
  // Far wider than the range of 6, so no candidate near the spawn is refused.
  SquareGround ground(1000);
  const PatrolPoint home = route.GetNextPoint(ground);
  EXPECT_EQ(home.Position, spawn);
  EXPECT_FLOAT_EQ(home.Delay, 0.5f);
  EXPECT_EQ(ground.Tries, 0) << "home is not projected";
  ASSERT_TRUE(route.PushNext().has_value());
  // Reaching home used up the current point, and a range route picks the next only when asked, so
  // there is nothing to push.
  EXPECT_FALSE(route.PushNext().has_value()) << "no point until one is asked for";

  for (int i = 0; i < 20; ++i) {
    const PatrolPoint point = route.GetNextPoint(ground);
    // A chosen point is held until it is reached or given up; otherwise the mob's target would
    // jump with each request.
    EXPECT_EQ(route.GetNextPoint(ground).Position, point.Position) << "asked again, the same point";
    EXPECT_FLOAT_EQ(point.Delay, 0.0f);
    EXPECT_FLOAT_EQ(point.Position.y, 1.0f) << "as the ground left it";
    EXPECT_LE(std::hypot(point.Position.x - spawn.x, point.Position.z - spawn.z), 6.0f + 1e-4f);
    // Reached and given up by turns, as the route must go on wandering after either.
    if (i % 2 == 0) {
      route.PushNext();
    } else {
      route.CancelNext();
    }
  }

  // Five misses: back to the spawn position.
  SquareGround water(-1);
  // Lets go of any point still held, so the next request has to search on the new ground.
  route.CancelNext();
  EXPECT_EQ(route.GetNextPoint(water).Position, spawn);
  EXPECT_EQ(water.Tries, RangePatrolTrajectory::TRIES_COUNT);
}

TEST_F(MobPatrolTest, OnlyTheLatestPointWaitEndsAndRaisesOnce) {
  // Both points have order 0, so the one at x 20 comes first after home although its x is the
  // greater.
  PatrolProcessor patrol(host, Route(MobPatrolType::Loop, {{20, 0}, {10, 0}}, /*home wait*/ 3), kHome, random);
  int finished = 0;
  patrol.PointDelayFinishEvent().Add([&] { ++finished; });
  EXPECT_FLOAT_EQ(patrol.MoveSpeedCoefficient(), 1.0f);

  patrol.HandlePointReach();  // home: 3 s
  RunFor(1);
  patrol.HandlePointReach();  // x 20 (equal orders keep the data's order): 2 s
  RunFor(1.9f);
  EXPECT_EQ(finished, 0) << "the home wait was cancelled, and the second point waits 2 s";
  // Now 3.2 s from the start. The home wait would have ended at 0 + 3 s and the second ends at 1 +
  // 2 s, the same moment, so a count of 1 and not 2 shows that the first was dropped.
  RunFor(0.3f);
  EXPECT_EQ(finished, 1);
  RunFor(5);
  EXPECT_EQ(finished, 1);

  // A wait ends with its host's routines.
  patrol.HandlePointReach();
  host.SetEnabled(false);
  RunFor(5);
  EXPECT_EQ(finished, 1);
}

}  // namespace
}  // namespace cairn
