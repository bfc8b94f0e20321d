// An NPC's movement on the engine's test island: a new handler waits one unit ahead until told
// to move, the straight-line agent lands on near targets and arrives within its offset, a
// followed object's destination is re-set every fourth update, the speed follows the body and
// the states' multiplier, stuck time, the short-way turn, the turn angle the visuals read,
// reachability on the agent's areas, and the jump's obstacle rays.

#include "client/ai/npc/movement_handler.h"
#include "client/ai/npc/state_config_capabilities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "client/ai/npc/npc_tracker.h"
#include "engine/math/quaternion.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "tests/support/client/npc_doubles.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/test_island.h"

namespace cairn::movement_handler {
namespace {

using engine::Vector3;
using engine::test::TestIsland;
using testsupport::TestAITimer;
using testsupport::TestNpcBody;

// Handed to Update by hand while Step runs the engine's own frame, so handler and engine see the
// same time per frame and sums such as 3 * kDt hold.
constexpr float kDt = engine::test::kFrameSeconds;

// Leaves the height out, so the level at which the agent holds its object over the mesh does not
// count as distance.
float FlatDistance(Vector3 a, Vector3 b) { return Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z}); }

// The difference of two yaws, in (-180, 180].
float YawDifference(float a, float b) {
  // fmod keeps the sign of its first argument, so a negative rest is lifted by 360 before the half
  // turn is taken off. For yaws 350 and 10, 340 becomes -20; for 10 and 350, -340 becomes 20. A
  // half turn gives 180 from either side.
  float d = std::fmod(a - b, 360.0f);
  if (d < 0.0f) d += 360.0f;
  return d > 180.0f ? d - 360.0f : d;
}

// Yaw 0 looks along +z and grows towards +x, hence the sine in x and the cosine in z; 90 gives {1,
// 0, 0}.
Vector3 Heading(float yawDegrees) {
  const float r = yawDegrees * 3.14159265f / 180.0f;
  return {std::sin(r), 0.0f, std::cos(r)};
}

// One NPC with the parts the tests reach into. The world owns what the raw pointers point at; the
// tracker and the handler belong to this struct. The handler is built on the tracker, so it is
// declared after it and destroyed before it.
struct TestNpc {
  engine::GameObject* Object = nullptr;
  engine::NavMeshAgent* Agent = nullptr;
  TestNpcBody* Body = nullptr;
  std::unique_ptr<NpcTracker> Tracker;
  std::unique_ptr<MovementHandler> Movement;

  // Reads through Object, so it must not be called once a test has destroyed that object.
  engine::Transform& Root() const { return Object->GetTransform(); }
};

// Obstacle settings a test can change between two checks: the layers the rays hit and the height
// of the detour. The rays' offset stays half a unit up, which is below the top of a wall one unit
// high.
class ObstacleConfig final : public IObstacleCheckingConfig {
 public:
  engine::LayerMask Mask;
  float Height = 0.0f;
  float HeightOffset() const override { return Height; }

 protected:
  engine::LayerMask ObstacleCheckingLayerMask() const override { return Mask; }
  Vector3 ObstacleCheckingOffset() const override { return {0.0f, 0.5f, 0.0f}; }
};

// Keeps the island, the timer and the NPCs of one test. The island's navigation mesh is built in
// the constructor, so it is there before a test adds its first agent.
class MovementHandlerTest : public engine::test::EngineTest {
 protected:
  MovementHandlerTest() { island.BuildNavMesh(); }

  // Builds an active NPC in the order its parts depend on each other: place and facing first, then
  // the agent, then the body, the tracker over the body, and the handler over all of them. The
  // reference stays good when further NPCs are made, because the vector holds pointers and only
  // those move as it grows.
  TestNpc& Npc(Vector3 at, float yaw = 0.0f, float stoppingDistance = 0.3f,
               std::int32_t areaMask = engine::kAllAreas) {
    auto npc = std::make_unique<TestNpc>();
    npc->Object = &world.CreateObject("Npc");
    npc->Root().SetPosition(at);
    // Must come before the handler is made, since a new handler takes its first target from the
    // way the NPC faces.
    npc->Root().SetRotation(engine::Quaternion::Euler(0.0f, yaw, 0.0f));
    npc->Agent = &npc->Object->AddComponent<engine::NavMeshAgent>();
    npc->Agent->SetStoppingDistance(stoppingDistance);
    npc->Agent->SetAreaMask(areaMask);
    npc->Body = &npc->Object->AddComponent<TestNpcBody>();
    // No effect handler is given, so the tests change the speed through the body's own fields.
    npc->Tracker = std::make_unique<NpcTracker>(*npc->Body, timer, nullptr, nullptr);
    npc->Movement = std::make_unique<MovementHandler>(npc->Root(), *npc->Agent, *npc->Tracker);
    // Without this the handler ignores Update, as the last test shows.
    npc->Movement->Activate();
    npcs.push_back(std::move(npc));
    return *npcs.back();
  }
  // The handler's update (as the state controller runs it), then the engine's frame.
  void Frame(MovementHandler& movement, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      movement.Update(kDt);
      Step();
    }
  }
  // An object with nothing but a place, to be followed or destroyed.
  engine::GameObject& Marker(Vector3 at) {
    engine::GameObject& o = world.CreateObject("Marker");
    o.GetTransform().SetPosition(at);
    return o;
  }

  TestIsland island{world};
  TestAITimer timer;
  // Declared after the timer the trackers were built with, so the NPCs are destroyed while it
  // still exists. Entries stay after their object is destroyed, which lets a test call a handler
  // whose root is gone.
  std::vector<std::unique_ptr<TestNpc>> npcs;
};

TEST_F(MovementHandlerTest, ANewHandlerAimsOneUnitAheadAndStandsUntilItMayMove) {
  TestNpc& npc = Npc({-5, 0, -5}, 90.0f);
  MovementHandler& movement = *npc.Movement;
  const Vector3 at = npc.Root().Position();  // the agent put it onto the mesh
  EXPECT_NEAR(-5.0f, at.x, 1e-4f);
  // Yaw 90 faces +x, so one unit ahead is one unit more in x.
  const Vector3 ahead = at + Vector3{1, 0, 0};
  EXPECT_LT(Vector3::Distance(ahead, movement.TargetPosition()), 1e-4f);
  EXPECT_TRUE(movement.IsStopped());
  EXPECT_FALSE(movement.TargetReached());
  EXPECT_FALSE(movement.IsRunningMovement());
  EXPECT_TRUE(movement.IsNavigationMovement());
  EXPECT_TRUE(npc.Agent->Enabled());
  EXPECT_FLOAT_EQ(0.0f, movement.StuckTime());
  EXPECT_EQ(at, movement.SpawnPosition);

  // The target is already set here, so only the missing permission to move holds the NPC back, and
  // standing for that reason must not count as being stuck.
  for (int i = 0; i < 30; ++i) {
    Frame(movement);
    EXPECT_LT(FlatDistance(at, movement.CurrentPosition()), 1e-3f) << "frame " << i;
    EXPECT_EQ(Vector3::Zero(), movement.Velocity());
    EXPECT_FLOAT_EQ(0.0f, movement.StuckTime());
  }
  EXPECT_FALSE(movement.TargetReached());

  // No SetTarget comes before this: the NPC walks to the point the handler chose itself.
  movement.EnableMove();
  ASSERT_TRUE(RunUntil([&] {
    movement.Update(kDt);
    return movement.TargetReached();
  }, 300));
  // The handler may report the arrival while the agent is still slowing down, so the engine runs
  // on alone before the distance is measured.
  StepFrames(30);
  EXPECT_LE(FlatDistance(ahead, movement.CurrentPosition()), 0.3f + 0.05f) << "within its stopping distance";
  // The target is 1 unit off and the agent may stop up to 0.35 short, so at least 0.65 must have
  // been walked.
  EXPECT_GT(FlatDistance(at, movement.CurrentPosition()), 0.5f);
}

// One update per case moves the NPC by Speed * DeltaTime but not beyond the target, then compares
// what is left with the offset. A step of 10 * 0.1 = 1 towards a target 0.5 away ends at 0.5; from
// 1.95 a step of 1 leaves 0.95, within the offset of 1; from 2.05 it leaves 1.05, which is not.
TEST_F(MovementHandlerTest, TheStraightLineAgentLandsOnANearTargetAndArrivesWithinItsOffset) {
  struct Case {
    const char* Name;
    float Ahead;           // of the target, along the NPC's +z
    float Speed;
    float DeltaTime;
    float Offset;          // the agent's stopping distance
    float ExpectedAt;      // where the NPC stands after the frame
    bool Reached;
  };
  const std::vector<Case> cases = {
      {"a step past the target ends on it", 0.5f, 10.0f, 0.1f, 0.0f, 0.5f, true},
      {"0.95 short after the step is within the offset", 1.95f, 1.0f, 1.0f, 1.0f, 1.0f, true},
      {"1.05 short after the step is not", 2.05f, 1.0f, 1.0f, 1.0f, 1.0f, false},
  };
  // The NPCs of all cases stay in the world, so they stand 4 units apart.
  float x = -16.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TestNpc& npc = Npc({x, 0, -16}, 0.0f, c.Offset);
    x += 4.0f;
    // The expected places are counted from where the agent put the NPC on the mesh, not from the
    // coordinates asked for.
    const Vector3 at = npc.Movement->SpawnPosition;
    npc.Body->MoveSpeed = c.Speed;
    MovementHandler& movement = *npc.Movement;
    // Changes from path finding to the straight line and turns the navigation agent off, so that
    // it does not move the object as well.
    movement.SetMovingType(false);
    EXPECT_FALSE(npc.Agent->Enabled());
    movement.SetTarget(at + Vector3{0, 0, c.Ahead});
    movement.EnableMove();
    EXPECT_NEAR(1.0f, movement.Velocity().Magnitude(), 1e-5f) << "a unit direction, not the speed";
    // No engine frame follows: the straight-line agent moves the root within Update itself.
    movement.Update(c.DeltaTime);
    EXPECT_LT(Vector3::Distance(at + Vector3{0, 0, c.ExpectedAt}, movement.CurrentPosition()), 1e-5f);
    EXPECT_EQ(c.Reached, movement.TargetReached());
    if (c.Reached) {
      EXPECT_EQ(Vector3::Zero(), movement.Velocity());
    }
  }
  // Exactly on it, not near it.
  EXPECT_EQ(npcs[0]->Movement->SpawnPosition + Vector3(0.0f, 0.0f, 0.5f), npcs[0]->Movement->CurrentPosition());
}

// Arriving does not end the following. The first step of 1 is cut to the 0.5 that is left and ends
// at z -15.5; the marker then moves to -12 and the next full step leads to -14.5. The arrival
// stays reported although 2.5 units are open again, and only a new SetTarget clears it, even for
// the same object.
TEST_F(MovementHandlerTest, AFollowedObjectKeepsBeingFollowedByTheStraightLineAgent) {
  TestNpc& npc = Npc({-16, 0, -16});
  npc.Body->MoveSpeed = 10.0f;
  MovementHandler& movement = *npc.Movement;
  engine::GameObject& followed = Marker({-16, 0, -15.5f});
  movement.SetMovingType(false);
  movement.SetTarget(followed.GetTransform());
  movement.EnableMove();
  movement.Update(0.1f);
  EXPECT_TRUE(movement.TargetReached());
  followed.GetTransform().SetPosition({-16, 0, -12});
  movement.Update(0.1f);
  EXPECT_NEAR(-14.5f, movement.CurrentPosition().z, 1e-4f) << "still following";
  EXPECT_TRUE(movement.TargetReached()) << "until the next target";
  movement.SetTarget(followed.GetTransform());
  EXPECT_FALSE(movement.TargetReached());
}

// The wall lies between z 3 and the landing at 7, and a z above 5.5 means the far side. Navigation
// has to be off for the crossing and on again after it.
TEST_F(MovementHandlerTest, AJumpCrossesTheWallInAStraightLineAndThePathFindingGoesOnFromWhereItLands) {
  TestNpc& npc = Npc({-5, 0, 3});
  npc.Body->MoveSpeed = 10.0f;
  MovementHandler& movement = *npc.Movement;
  const Vector3 landing = movement.SpawnPosition + Vector3{0, 0, 4};
  movement.SetMovingType(false);
  movement.SetTarget(landing);
  movement.EnableMove();
  ASSERT_TRUE(RunUntil([&] {
    movement.Update(kDt);
    return movement.TargetReached();
  }, 60));
  EXPECT_LE(Vector3::Distance(landing, movement.CurrentPosition()), 0.3f) << "within its offset";
  EXPECT_GT(movement.CurrentPosition().z, 5.5f) << "through the wall";

  movement.SetMovingType(true);
  // Once enabled again, the agent must find the mesh under the landing place, or the next target
  // would have no path.
  EXPECT_TRUE(npc.Agent->Enabled());
  EXPECT_TRUE(npc.Agent->IsOnNavMesh());
  const Vector3 next{-5, 0, 10};
  movement.SetTarget(next);
  // Watched in each frame, because an agent that took up its path from before the jump could still
  // arrive in the end. Only a z below 5.5 on the way would give it away.
  bool crossedBack = false;
  ASSERT_TRUE(RunUntil([&] {
    movement.Update(kDt);
    crossedBack = crossedBack || movement.CurrentPosition().z < 5.5f;
    return movement.TargetReached();
  }, 600));
  EXPECT_FALSE(crossedBack);
  EXPECT_LE(FlatDistance(next, movement.CurrentPosition()), 0.3f + 0.05f);
}

// Updates are counted, not seconds. The marker moves 0.5 per update, but the agent's destination
// only changes at updates 4, 8 and 12, to z -6, -4 and -2.
TEST_F(MovementHandlerTest, AFollowedObjectsDestinationIsResetEveryFourthMovingUpdateWhateverTheFrameTime) {
  TestNpc& npc = Npc({-5, 0, -8});
  MovementHandler& movement = *npc.Movement;
  engine::GameObject& followed = Marker({0, 0, -8});
  movement.SetTarget(followed.GetTransform());
  EXPECT_NEAR(-8.0f, npc.Agent->Destination().z, 0.05f) << "set at once";
  movement.EnableMove();
  // Very uneven on purpose: update 3 lasts 2.5 s and must not refresh, while update 4 lasts 0.001
  // s and must.
  const float frameTimes[] = {0.001f, 0.5f, 1.0f / 30.0f, 2.5f};
  float destination = -8.0f;
  for (int update = 1; update <= 12; ++update) {
    SCOPED_TRACE(update);
    followed.GetTransform().SetPosition({0, 0, -8.0f + static_cast<float>(update) * 0.5f});
    movement.Update(frameTimes[update % 4]);
    if (update % 4 == 0) destination = followed.GetTransform().Position().z;
    EXPECT_NEAR(destination, npc.Agent->Destination().z, 0.05f);
  }
  // Stopped, the updates do not count.
  movement.DisableMove();
  // Eight updates would hold two refreshes if they counted, the last with the marker at z -2.75,
  // so a destination still at -2 shows that none took place.
  for (int update = 0; update < 8; ++update) {
    followed.GetTransform().SetPosition({0, 0, -1.0f - static_cast<float>(update) * 0.25f});
    movement.Update(kDt);
  }
  EXPECT_NEAR(destination, npc.Agent->Destination().z, 0.05f);
}

// The moving speed is the body's speed times the multiplier, and the ratio divides that by the
// base speed: 4 * 2 = 8 and 8 / 4 = 2. A base of zero gives the ratio 0 instead of a division.
TEST_F(MovementHandlerTest, SpeedFollowsTheBodyAndTheMultiplier) {
  struct Case {
    const char* Name;
    float Speed;      // the body's now
    float Base;       // its stats'
    float Multiplier;
    float MovingSpeed;
    float Ratio;
  };
  const std::vector<Case> cases = {
      {"a slow halving the speed", 2.0f, 4.0f, 1.0f, 2.0f, 0.5f},
      {"multiplier 2 without effects", 4.0f, 4.0f, 2.0f, 8.0f, 2.0f},
      {"a body without a base speed reads as standing", 3.0f, 0.0f, 1.0f, 3.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TestNpc& npc = Npc({0, 0, -8});
    npc.Body->MoveSpeed = c.Speed;
    npc.Body->BaseMoveSpeed = c.Base;
    npc.Movement->SetSpeedWithMultiplier(c.Multiplier);
    EXPECT_FLOAT_EQ(c.MovingSpeed, npc.Movement->MovingSpeed());
    EXPECT_FLOAT_EQ(c.Ratio, npc.Movement->MovingSpeedRatio());
    // Takes back the multiplier only; a changed speed of the body stays in force.
    npc.Movement->ResetMoveSpeed();
    EXPECT_FLOAT_EQ(c.Speed, npc.Movement->MovingSpeed());
    // The next case puts its NPC on the same spot.
    world.DestroyImmediate(*npc.Object);
  }
  // An effect that lands between frames applies to the next step.
  TestNpc& npc = Npc({0, 0, -8});
  npc.Movement->EnableMove();
  // Set after EnableMove, so the agent can only get 1.5 if Update reads the body's speed anew.
  npc.Body->MoveSpeed = 1.5f;
  npc.Movement->Update(kDt);
  EXPECT_FLOAT_EQ(1.5f, npc.Agent->Speed());
}

// Stuck time adds up the frames in which the NPC covers less than its speed allows, and one full
// step sets it back to zero. The pen cannot be entered, so the agent walks as near as it can and
// ends at the wall with its target still open.
TEST_F(MovementHandlerTest, StuckTimeGrowsInEveryFrameShortOfTheFullStep) {
  TestNpc& npc = Npc({12, 0, -1});
  MovementHandler& movement = *npc.Movement;
  movement.SetTarget(TestIsland::kInsidePen);
  movement.EnableMove();
  // Starting off, the agent is slower than its speed.
  Frame(movement, 3);
  EXPECT_NEAR(3.0f * kDt, movement.StuckTime(), 1e-5f);
  // Then at full speed.
  Frame(movement, 30);
  for (int i = 0; i < 15; ++i) {
    Frame(movement);
    EXPECT_FLOAT_EQ(0.0f, movement.StuckTime()) << "frame " << i;
  }
  // Pressed against the pen's wall.
  ASSERT_TRUE(RunUntil([&] {
    movement.Update(kDt);
    // An agent waiting for its path may stand still too, so a low speed alone would not prove that
    // it has come to the wall.
    return npc.Agent->Velocity().Magnitude() < 1e-3f && !npc.Agent->PathPending();
  }, 600));
  // Some time has gathered by now while the agent came to rest, so the ten frames below are
  // measured from this value and not from zero.
  const float stuck = movement.StuckTime();
  EXPECT_GT(stuck, 0.0f);
  Frame(movement, 10);
  EXPECT_NEAR(stuck + 10.0f * kDt, movement.StuckTime(), 1e-4f);
  // A frame that covers its full step clears it.
  npc.Root().SetPosition(npc.Root().Position() + Vector3{0, 0, 2});
  movement.Update(kDt);
  EXPECT_FLOAT_EQ(0.0f, movement.StuckTime());
  Frame(movement, 5);
  EXPECT_GT(movement.StuckTime(), 0.0f);
  movement.DisableMove();
  EXPECT_FLOAT_EQ(0.0f, movement.StuckTime());
  Frame(movement, 10);
  EXPECT_FLOAT_EQ(0.0f, movement.StuckTime()) << "no stuck time while stopped";
}

// A turn closes RotationSpeed * time = 0.7 of the remaining angle, taken the short way. From 350
// to 10 that is 14 of 20 degrees, giving 364; from 10 to 350 it is -14, giving -4.
TEST_F(MovementHandlerTest, TheNpcTurnsTheShortWayByItsTurnSpeed) {
  struct Case {
    const char* Name;
    float From;
    float Towards;
    float Expected;  // modulo 360
  };
  // RotationSpeed 7 over 0.1 s closes 70% of the turn.
  const std::vector<Case> cases = {
      {"across north, clockwise", 350.0f, 10.0f, 364.0f},
      {"across north, anticlockwise", 10.0f, 350.0f, -4.0f},
      {"a quarter", 0.0f, 90.0f, 63.0f},
      {"right behind", 0.0f, 180.0f, 126.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const Vector3 at{0, 0, -8};
    TestNpc& npc = Npc(at, c.From);
    npc.Movement->SetTarget(at + Heading(c.Towards) * 5.0f);
    // EnableMove was not called: an NPC that stands still turns towards its target too.
    npc.Movement->Update(0.1f);
    // The root may report 4 where the table says 364, so the two are compared modulo a full turn.
    EXPECT_NEAR(0.0f, YawDifference(npc.Root().EulerAngles().y, c.Expected), 1e-2f);
    EXPECT_FALSE(npc.Agent->UpdateRotation()) << "standing, the handler turns it";
    world.DestroyImmediate(*npc.Object);
  }
  // Moving on the mesh, the agent turns it; in a straight line the handler turns it as it goes.
  TestNpc& walker = Npc({0, 0, -8}, 0.0f);
  walker.Movement->SetTarget(Vector3{5, 0, -8});
  walker.Movement->EnableMove();
  walker.Movement->Update(0.1f);
  EXPECT_TRUE(walker.Agent->UpdateRotation());
  // No engine frame has run, so the agent had no chance to turn it, and a yaw still at 0 shows
  // that the handler kept its hands off.
  EXPECT_NEAR(0.0f, walker.Root().EulerAngles().y, 1e-3f);
  walker.Movement->SetMovingType(false);
  walker.Movement->Update(0.1f);
  // The target lies at yaw 90, and 0.7 of that is 63.
  EXPECT_NEAR(63.0f, walker.Root().EulerAngles().y, 1e-2f);
}

// Positive angles are to the right of the facing, negative ones to the left. A target on the NPC
// itself has no direction and reads as 0.
TEST_F(MovementHandlerTest, TheTurnAngleIsSignedToTheRight) {
  struct Case {
    const char* Name;
    Vector3 Offset;  // of the target from an NPC facing +z
    float Angle;
  };
  const std::vector<Case> cases = {
      {"ahead", {0, 0, 3}, 0.0f},
      {"right", {3, 0, 0}, 90.0f},
      {"left", {-3, 0, 0}, -90.0f},
      {"ahead right", {3, 0, 3}, 45.0f},
      {"on the NPC", {0, 0, 0}, 0.0f},
  };
  const Vector3 at{0, 0, -8};
  TestNpc& npc = Npc(at);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    npc.Movement->SetTarget(at + c.Offset);
    EXPECT_NEAR(c.Angle, npc.Movement->RotationAngle(), 1e-3f);
  }
  npc.Movement->SetTarget(at + Vector3{0, 0, -3});
  // Straight behind, either sign is right, so only the size is checked.
  EXPECT_NEAR(180.0f, std::fabs(npc.Movement->RotationAngle()), 1e-3f);
}

TEST_F(MovementHandlerTest, ReachingNeedsACompletePathOnTheAgentsAreas) {
  // The area is a bit number, so clearing that one bit leaves the other areas open to the agent.
  const std::int32_t withoutSand = engine::kAllAreas & ~(1 << TestIsland::kSandArea);
  TestNpc& anywhere = Npc({-8, 0, 0});
  TestNpc& offSand = Npc({-8, 0, 1}, 0.0f, 0.3f, withoutSand);
  const Vector3 onSand{-15, 0, 15};
  EXPECT_TRUE(anywhere.Movement->CanReach({8, 0, -8}));
  EXPECT_TRUE(anywhere.Movement->CanReach(onSand));
  EXPECT_FALSE(anywhere.Movement->CanReach(TestIsland::kInsidePen)) << "a partial path does not count";
  EXPECT_FALSE(offSand.Movement->CanReach(onSand));
  EXPECT_EQ(withoutSand, offSand.Movement->AreaMask());

  // The generator puts points onto the mesh within 20 units, or fails.
  Vector3 p{3, 1.5f, -3};
  EXPECT_TRUE(anywhere.Movement->PositionGenerator().TryProcessPosition(p));
  EXPECT_NEAR(0.0f, p.y, 0.3f);
  // At 30 units up the mesh is out of the generator's reach. A failed call leaves the point as it
  // was, and ProcessPosition then hands back its input.
  Vector3 high{3, 30, -3};
  EXPECT_FALSE(anywhere.Movement->PositionGenerator().TryProcessPosition(high));
  EXPECT_EQ(Vector3(3, 30, -3), high);
  EXPECT_EQ(Vector3(3, 30, -3), anywhere.Movement->PositionGenerator().ProcessPosition(high));

  // In a straight line everything is reachable and every point usable; the areas stay the agent's.
  offSand.Movement->SetMovingType(false);
  EXPECT_TRUE(offSand.Movement->CanReach(TestIsland::kInsidePen));
  EXPECT_TRUE(offSand.Movement->PositionGenerator().TryProcessPosition(high));
  EXPECT_EQ(Vector3(3, 30, -3), high);
  EXPECT_EQ(withoutSand, offSand.Movement->AreaMask());
  offSand.Movement->SetMovingType(true);
  EXPECT_TRUE(offSand.Agent->Enabled());
  EXPECT_FALSE(offSand.Movement->CanReach(onSand));
}

// With a height of 0 the check follows the straight line; with 2 it goes over a raised point in
// two legs. The low wall is 1 unit high, so it stops the first kind and not the second, while the
// tall wall stops the first leg. The player's layer is in the mask, so the player blocks unless it
// is the followed object.
TEST_F(MovementHandlerTest, TheJumpsObstacleRaysPassOverLowWallsAndIgnoreTheFollowedObject) {
  TestIsland::AddBox(world, "LowWall", {-16, 0.5f, 0}, {4, 1, 0.4f}, TestIsland::kWallsLayer);
  engine::GameObject& player = TestIsland::AddBox(world, "Player", {0, 1, -2}, {0.8f, 2, 0.8f}, TestIsland::kPlayerLayer);
  Step();
  ObstacleConfig config;
  config.Mask = engine::LayerMask{engine::LayerMask::Of(TestIsland::kWallsLayer).Value |
                                  engine::LayerMask::Of(TestIsland::kPlayerLayer).Value};
  struct Case {
    const char* Name;
    Vector3 From;
    Vector3 To;
    bool FollowPlayer;
    float Height;
    bool Blocked;
  };
  const std::vector<Case> cases = {
      {"only the followed player on the line", {0, 0, -8}, {}, true, 0.0f, false},
      {"the player's place as a point", {0, 0, -8}, {0, 1, -2}, false, 0.0f, true},
      {"a low wall on the straight line", {-16, 0, -3}, {-16, 0, 3}, false, 0.0f, true},
      {"both legs over the low wall", {-16, 0, -3}, {-16, 0, 3}, false, 2.0f, false},
      {"the tall wall against the first leg", {-5, 0, 2}, {-5, 0, 8}, false, 2.0f, true},
      {"open ground", {5, 0, -8}, {5, 0, -2}, false, 2.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TestNpc& npc = Npc(c.From);
    // The two overloads differ in what the handler knows: given the transform, it can leave that
    // object out of the rays; given only a point, it cannot tell whose box stands there.
    if (c.FollowPlayer) {
      npc.Movement->SetTarget(player.GetTransform());
    } else {
      npc.Movement->SetTarget(c.To);
    }
    config.Height = c.Height;
    EXPECT_EQ(c.Blocked, npc.Movement->CheckObstacle(config));
    world.DestroyImmediate(*npc.Object);
    // The handler outlives its object in the fixture's list and must answer without reading the
    // destroyed root.
    EXPECT_FALSE(npc.Movement->CheckObstacle(config)) << "its root is gone";
  }
}

TEST_F(MovementHandlerTest, AGoneTargetIsNoTargetAndADeactivatedHandlerDoesNothing) {
  TestNpc& npc = Npc({-5, 0, -8});
  MovementHandler& movement = *npc.Movement;
  engine::GameObject& followed = Marker({0, 0, -8});
  movement.SetTarget(followed.GetTransform());
  movement.EnableMove();
  world.DestroyImmediate(followed);
  EXPECT_EQ(Vector3::Zero(), movement.TargetPosition());
  const Vector3 destination = npc.Agent->Destination();
  // Eight moving updates hold two refreshes for a followed object. With the object gone they must
  // be skipped, or the agent would be sent to the zero vector that TargetPosition now returns.
  for (int i = 0; i < 8; ++i) Frame(movement);
  EXPECT_LT(Vector3::Distance(destination, npc.Agent->Destination()), 1e-4f) << "no refresh without an object";

  TestNpc& idle = Npc({5, 0, -8});
  const Vector3 at = idle.Movement->SpawnPosition;
  // Mode, target and leave to move are all set while the handler is inactive. They are kept, and
  // the first update after Activate acts on them.
  idle.Movement->Deactivate();
  idle.Movement->SetMovingType(false);
  idle.Movement->SetTarget(at + Vector3{0, 0, 4});
  idle.Movement->EnableMove();
  idle.Movement->Update(0.5f);
  EXPECT_EQ(at, idle.Movement->CurrentPosition());
  idle.Movement->Activate();
  idle.Movement->Update(0.5f);
  // The body covers 2 units in 0.5 s, so its speed is 4. That is also past the point one unit
  // ahead, so the target set while inactive is the one in use.
  EXPECT_NEAR(at.z + 2.0f, idle.Movement->CurrentPosition().z, 1e-4f);
}

}  // namespace
}  // namespace cairn::movement_handler
