// Navigation agents on the test island: they follow their path each frame, stop within their
// stopping distance (braking to it or overshooting without auto-braking), turn toward where
// they go, keep a partial path's end, and answer the stop flag, a reset, a warp and a hand move.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/navigation.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/test_island.h"

namespace cairn::engine::test {
namespace {

// Drives single agents over the test island and checks where they end up and what they report on
// the way. The fixture bakes the mesh first; a test then places an agent, gives it a destination
// and steps frames until a condition holds or a frame limit runs out. A destination is only a
// request until the next step, so the waiting conditions look at the pending flag and the path as
// well as at speed or distance. Positions are mostly compared on the ground plane, which leaves
// height differences out of the tolerances.
float FlatDistance(Vector3 a, Vector3 b) { return Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z}); }

class NavAgents : public EngineTest {
 protected:
  // The island member is initialised before this body runs, so its ground and walls exist when the
  // mesh is built, and every agent made later finds a mesh.
  NavAgents() { island.BuildNavMesh(); }

  // The object is moved before the component is added, so the agent starts at the given position.
  // The world owns the object; the reference is good until that object is destroyed.
  NavMeshAgent& Agent(Vector3 position, const char* name = "Mob") {
    GameObject& mob = world.CreateObject(name);
    mob.GetTransform().SetPosition(position);
    return mob.AddComponent<NavMeshAgent>();
  }
  // Frames until the agent stands (not pending, nearly still), at most frameLimit.
  bool RunUntilStill(const NavMeshAgent& agent, int frameLimit = 900) {
    // Low speed alone would also fit an agent that has not set off yet, so the path must have been
    // found too. An agent whose path was reset never satisfies this and runs into the frame limit.
    return RunUntil([&] { return !agent.PathPending() && agent.Velocity().Magnitude() < 1e-3f && agent.HasPath(); }, frameLimit);
  }

  TestIsland island{world};
};

TEST_F(NavAgents, AnAgentReachesItsDestinationAndStopsWithinItsStoppingDistance) {
  struct Case {
    const char* Name;
    float StoppingDistance;
    bool AutoBraking;
    // Both bounds matter: the least catches stopping too late, the most catches stopping too
    // early. Without braking, the most is 1.95, below the stopping distance of 2, so the agent has
    // to overshoot to pass.
    float LeastLeft;  // of the flat distance to the destination once it stands
    float MostLeft;
  };
  // Braking stops it at its stopping distance; without braking it arrives at full speed and
  // runs on for what its acceleration takes to stop it (speed^2 / 2a = 0.77 at most).
  const std::vector<Case> cases = {
      {"onto the destination", 0.0f, true, 0.0f, 0.05f},
      {"at its stopping distance", 2.0f, true, 1.9f, 2.02f},
      {"past its stopping distance without braking", 2.0f, false, 2.0f - 0.8f, 1.95f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    NavMeshAgent& agent = Agent({-5, 0, -5});
    agent.SetStoppingDistance(c.StoppingDistance);
    agent.SetAutoBraking(c.AutoBraking);
    const Vector3 destination{5, 0, -5};
    ASSERT_TRUE(agent.SetDestination(destination));
    // No frame has run since the request, so there is no path yet and the distance left is
    // unknown, reported as infinity. The step below resolves both.
    EXPECT_TRUE(agent.PathPending());
    EXPECT_TRUE(std::isinf(agent.RemainingDistance()));
    Step();
    EXPECT_FALSE(agent.PathPending());
    EXPECT_EQ(NavMeshPathStatus::PathComplete, agent.Path().Status());
    EXPECT_LT(FlatDistance(destination, agent.Path().Corners().back()), 0.05f);
    EXPECT_LT(FlatDistance(destination, agent.PathEndPosition()), 0.05f);
    float remaining = agent.RemainingDistance();
    EXPECT_NEAR(10.0f, remaining, 0.2f);

    float fastest = 0.0f;
    for (int i = 0; i < 60; ++i) {
      Step();
      // The distance left may not grow from frame to frame beyond rounding, which would show a
      // detour or a step back on this straight run.
      EXPECT_LE(agent.RemainingDistance(), remaining + 1e-4f) << "frame " << i;
      remaining = agent.RemainingDistance();
      fastest = std::max(fastest, agent.Velocity().Magnitude());
    }
    EXPECT_NEAR(agent.Speed(), fastest, 0.05f) << "at full speed on the way";
    ASSERT_TRUE(RunUntilStill(agent));
    // Half a minute of frames is not needed to settle; these 30 extra ones show that the agent
    // stays put instead of creeping on toward the destination.
    StepFrames(30);
    const float left = FlatDistance(destination, agent.GetTransform().Position());
    EXPECT_GE(left, c.LeastLeft);
    EXPECT_LE(left, c.MostLeft);
    EXPECT_TRUE(agent.HasPath()) << "an agent that arrived keeps its path";
    // With a stopping distance of 0 the bound falls back to 0.05, since the agent comes to rest
    // near the point and not exactly on it.
    EXPECT_LE(agent.RemainingDistance(), std::max(c.StoppingDistance, 0.05f));
    EXPECT_NEAR(0.0f, agent.Velocity().Magnitude(), 1e-3f);
    // It turned to face the way it went: along +x.
    EXPECT_NEAR(90.0f, agent.GetTransform().EulerAngles().y, 1.0f);
    // Every case starts from the same spot and heads for the same destination, so the finished
    // agent is removed before it can stand in the next one's way.
    world.DestroyImmediate(agent.GetGameObject());
  }
}

TEST_F(NavAgents, AnAgentWalksRoundTheWallAndTurnsOnlyWhenAskedTo) {
  NavMeshAgent& agent = Agent({-8, 0, 2});
  agent.SetUpdateRotation(false);
  ASSERT_TRUE(agent.SetDestination({-8, 0, 8}));
  bool inside = false;
  ASSERT_TRUE(RunUntil([&] {
    const Vector3 p = agent.GetTransform().Position();
    // Keeps the wall's footprint (x -10 to 10, z 4.5 to 5.5) under watch at every check, because
    // the final position alone would not tell which way the agent came.
    inside = inside || (p.x > -10.0f && p.x < 10.0f && p.z > 4.5f && p.z < 5.5f);
    // An agent without a path reports 0 left, as the reset test below shows, so the distance
    // counts only together with HasPath.
    return !agent.PathPending() && agent.HasPath() && agent.RemainingDistance() < 0.05f;
  }, 900));
  EXPECT_FALSE(inside) << "it went through the wall";
  EXPECT_LT(FlatDistance({-8, 0, 8}, agent.GetTransform().Position()), 0.1f);
  EXPECT_NEAR(0.0f, agent.GetTransform().EulerAngles().y, 1e-3f) << "rotation updates are off";
}

TEST_F(NavAgents, ToAPointItCannotReachAnAgentFollowsAPartialPathToItsEnd) {
  NavMeshAgent& agent = Agent({0, 0, -12.5f});
  ASSERT_TRUE(agent.SetDestination({11, 0, -12.5f}));
  Step();
  EXPECT_EQ(NavMeshPathStatus::PathPartial, agent.Path().Status());
  const Vector3 end = agent.PathEndPosition();
  // The pen's west wall stands at x = 9 and the mesh keeps the agent's radius of 0.5 away from it,
  // which puts the nearest reachable point at x = 8.5.
  EXPECT_LT(FlatDistance({8.5f, 0, -12.5f}, end), 0.3f);
  ASSERT_TRUE(RunUntilStill(agent));
  EXPECT_LT(FlatDistance(end, agent.GetTransform().Position()), 0.05f);
  EXPECT_LT(agent.RemainingDistance(), 0.05f);
}

TEST_F(NavAgents, TheStopFlagBrakesAResetStopsAndDropsThePathAndAZeroVelocityStopsAtOnce) {
  NavMeshAgent& agent = Agent({-5, 0, -5});
  ASSERT_TRUE(agent.SetDestination({15, 0, -5}));
  StepFrames(40);
  agent.SetIsStopped(true);
  StepFrames(40);
  EXPECT_NEAR(0.0f, agent.Velocity().Magnitude(), 1e-3f);
  // Stopping keeps the path, so clearing the flag is enough to go on; no new destination is set
  // below.
  EXPECT_TRUE(agent.HasPath());
  const float stoppedAt = agent.GetTransform().Position().x;
  StepFrames(10);
  EXPECT_NEAR(stoppedAt, agent.GetTransform().Position().x, 1e-4f);
  agent.SetIsStopped(false);
  StepFrames(40);
  EXPECT_GT(agent.GetTransform().Position().x, stoppedAt + 0.5f) << "it goes on along its path";

  agent.SetVelocity(Vector3::Zero());
  // Read before any step: the new velocity takes effect at once, without braking. The path
  // remains, so the next frame speeds up again, by at most one frame's worth of acceleration.
  EXPECT_TRUE(agent.Velocity().Exactly(Vector3::Zero()));
  Step();
  EXPECT_LE(agent.Velocity().Magnitude(), agent.Acceleration() * kFrameSeconds + 1e-3f) << "started again from rest";

  agent.ResetPath();
  // The path, its corners and the distance left are cleared by the call itself, with no frame in
  // between; the 60 frames afterwards check that the agent does not walk on.
  EXPECT_FALSE(agent.HasPath());
  EXPECT_EQ(0.0f, agent.RemainingDistance());
  EXPECT_TRUE(agent.Path().Corners().empty());
  StepFrames(60);
  EXPECT_NEAR(0.0f, agent.Velocity().Magnitude(), 1e-3f);
}

TEST_F(NavAgents, AWarpOrAHandMovePutsTheAgentElsewhereAndOffTheMeshNothingMoves) {
  NavMeshAgent& agent = Agent({-5, 0, -5});
  EXPECT_TRUE(agent.IsOnNavMesh());
  ASSERT_TRUE(agent.SetDestination({5, 0, -5}));
  StepFrames(5);
  ASSERT_TRUE(agent.Warp({10, 0, -2}));
  EXPECT_FALSE(agent.HasPath()) << "a warp drops the path";
  EXPECT_LT(FlatDistance({10, 0, -2}, agent.GetTransform().Position()), 0.05f);
  // A warp to a point with no mesh nearby reports failure and leaves the agent where the last
  // successful warp put it.
  EXPECT_FALSE(agent.Warp({50, 0, 50}));
  EXPECT_LT(FlatDistance({10, 0, -2}, agent.GetTransform().Position()), 0.05f);

  ASSERT_TRUE(agent.SetDestination({10, 0, -8}));
  StepFrames(5);
  agent.GetTransform().SetPosition({0, 0, -8});  // by hand: it walks on from there
  ASSERT_TRUE(RunUntilStill(agent));
  EXPECT_LT(FlatDistance({10, 0, -8}, agent.GetTransform().Position()), 0.1f);

  // Created far off the island, this agent never gets onto the mesh: it refuses destinations, and
  // its position must stay bit for bit the same, not merely close.
  NavMeshAgent& stranded = Agent({50, 0, 50}, "Stranded");
  EXPECT_FALSE(stranded.IsOnNavMesh());
  EXPECT_FALSE(stranded.SetDestination({5, 0, -5}));
  StepFrames(5);
  EXPECT_TRUE(stranded.GetTransform().Position().Exactly({50, 0, 50}));

  // Disabling takes the agent off the mesh even though it still stands over walkable ground, so it
  // refuses destinations as well.
  agent.SetEnabled(false);
  EXPECT_FALSE(agent.IsOnNavMesh());
  EXPECT_FALSE(agent.SetDestination({5, 0, -5}));
}

TEST_F(NavAgents, AnAgentKeepsToTheAreasOfItsMask) {
  NavMeshAgent& agent = Agent({-15, 0, 9});
  // Leaves only the walkable bit set. The straight line along x = -15 would cross the sand between
  // z = 11 and 19, so the agent has to go round it.
  agent.SetAreaMask(static_cast<std::int32_t>(1u << kWalkableArea));
  ASSERT_TRUE(agent.SetDestination({-15, 0, 19.3f}));
  bool onSand = false;
  ASSERT_TRUE(RunUntil([&] {
    const Vector3 p = agent.GetTransform().Position();
    // Remembers any moment on the sand, as the agent is clear of it again by the time it arrives.
    onSand = onSand || (p.x > -19.0f && p.x < -11.0f && p.z > 11.0f && p.z < 19.0f);
    return !agent.PathPending() && agent.HasPath() && agent.RemainingDistance() < 0.05f;
  }, 1200));
  EXPECT_FALSE(onSand);
}

}  // namespace
}  // namespace cairn::engine::test
