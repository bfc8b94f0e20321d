// What an NPC senses of the player on the character test island: tables of the hearing and vision
// edges (the radius counts, the cone's edge, height, walls for one sense or both), the time the
// player has been lost, the player missing or replaced, and the obstacle ray each physics step.

#include "client/ai/npc/player_tracker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "client/world/building/sense_blocks.h"
#include "client/character/player_controller.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "tests/support/client/bot_body_doubles.h"
#include "tests/support/client/character_island.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using engine::Vector3;
using testsupport::CharacterIsland;
using testsupport::SensingBot;

constexpr float kDt = engine::test::kFrameSeconds;
constexpr float kHearing = 5.0f;
constexpr float kVisionAngle = 90.0f;
constexpr float kVisionRadius = 10.0f;

Vector3 Ahead(float degrees, float distance, float height = 0.0f) {
  const float r = degrees * 3.14159265f / 180.0f;
  return {std::sin(r) * distance, height, std::cos(r) * distance};
}

class PlayerTrackerTest : public engine::test::EngineTest {
 protected:
  // The island's player at its start, settled; where it stands.
  Vector3 PlacePlayer(CharacterIsland& isle) {
    engine::GameObject& player = isle.MakeControlledPlayer(CharacterIsland::kStart);
    StepFrames(2);
    return player.GetTransform().Position();
  }
  // A body facing +z.
  SensingBot& Body(Vector3 at) {
    engine::GameObject& o = world.CreateObject("Crab");
    o.GetTransform().SetPosition(at);
    SensingBot& body = o.AddComponent<SensingBot>();
    body.HearingRadius = kHearing;
    body.VisionAngle = kVisionAngle;
    body.VisionRadius = kVisionRadius;
    return body;
  }
  // A wall across the line from the body to the player, halfway.
  StaticSensesBlock& WallBetween(Vector3 from, Vector3 to, bool hearing, bool sight) {
    const Vector3 mid = (from + to) * 0.5f;
    Vector3 across = Vector3::Cross((to - from).Normalized(), Vector3::Up());
    engine::GameObject& o = world.CreateObject("Wall");
    o.GetTransform().SetPosition(mid);
    StaticSensesBlock& w = o.AddComponent<StaticSensesBlock>();
    w._blockMin = w._blockMinRev = mid - across * 2.0f;
    w._blockMax = w._blockMaxRev = mid + across * 2.0f;
    w.SetBlocks(hearing, sight, false);
    return w;
  }
};

TEST_F(PlayerTrackerTest, HearingAndVisionEdges) {
  CharacterIsland isle(world);
  const Vector3 at = PlacePlayer(isle);
  struct Case {
    const char* Name;
    Vector3 Offset;  // of the player from the body, which faces +z
    bool Heard;
    bool Seen;
  };
  const Case cases[] = {
      {"on the hearing radius, behind", Ahead(180.0f, kHearing), true, false},
      {"just past the hearing radius, behind", Ahead(180.0f, kHearing + 0.01f), false, false},
      {"inside the cone's edge", Ahead(44.0f, 8.0f), false, true},
      {"outside the cone's edge", Ahead(46.0f, 8.0f), false, false},
      {"on the vision radius", Ahead(0.0f, kVisionRadius), false, true},
      {"past the vision radius", Ahead(0.0f, kVisionRadius + 0.01f), false, false},
      {"above, in the cone: sight is horizontal, hearing is not", Ahead(0.0f, 4.0f, 4.0f), false, true},
      {"close ahead", Ahead(10.0f, 3.0f), true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    SensingBot& body = Body(at - c.Offset);
    PlayerTracker tracker(body, body);
    tracker.Update(kDt);
    EXPECT_EQ(tracker.IsPlayerInHearingZone(), c.Heard);
    EXPECT_EQ(tracker.IsPlayerInVision(), c.Seen);
    EXPECT_EQ(tracker.IsPlayerInVisionOrHearingZone(), c.Heard || c.Seen);
    EXPECT_NEAR(tracker.ToPlayerDistance(), c.Offset.Magnitude(), 1e-4f);
    EXPECT_EQ(tracker.PlayerLostTime(), c.Heard || c.Seen ? 0.0f : kDt);
    world.DestroyImmediate(body.GetGameObject());
  }
  EXPECT_TRUE(isle.Game.CoresAgree());
}

TEST_F(PlayerTrackerTest, WallsBlockSightAndHearingApartAndTheLostTimeGrows) {
  CharacterIsland isle(world);
  const Vector3 at = PlacePlayer(isle);
  struct Case {
    const char* Name;
    bool BlocksHearing;
    bool BlocksSight;
    bool Heard;
    bool Seen;
  };
  const Case cases[] = {
      {"sight only", false, true, true, false},
      {"hearing only", true, false, false, true},
      {"both", true, true, false, false},
      {"neither", false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const Vector3 from = at - Ahead(0.0f, 3.0f);  // inside both zones
    SensingBot& body = Body(from);
    StaticSensesBlock& wall = WallBetween(from, at, c.BlocksHearing, c.BlocksSight);
    PlayerTracker tracker(body, body);
    for (int i = 0; i < 3; ++i) tracker.Update(kDt);
    EXPECT_EQ(tracker.IsPlayerInHearingZone(), c.Heard);
    EXPECT_EQ(tracker.IsPlayerInVision(), c.Seen);
    EXPECT_FLOAT_EQ(tracker.PlayerLostTime(), c.Heard || c.Seen ? 0.0f : 3.0f * kDt);

    // The wall goes: the first frame the player is sensed again clears the lost time.
    world.DestroyImmediate(wall.GetGameObject());
    tracker.Update(kDt);
    EXPECT_EQ(tracker.PlayerLostTime(), 0.0f);
    world.DestroyImmediate(body.GetGameObject());
  }
}

TEST_F(PlayerTrackerTest, WithoutAPlayerNothingIsSensedAndTheDistanceIsInfinite) {
  SensingBot& body = Body({});
  PlayerTracker tracker(body, body);
  tracker.Activate();
  for (int i = 0; i < 4; ++i) tracker.Update(kDt);
  EXPECT_EQ(tracker.Player(), nullptr);
  EXPECT_EQ(tracker.ToPlayerDistance(), std::numeric_limits<float>::infinity());
  EXPECT_FALSE(tracker.IsPlayerAlive());
  EXPECT_FALSE(tracker.IsPlayerInRange());
  EXPECT_FALSE(tracker.IsPlayerInVisionOrHearingZone());
  EXPECT_EQ(tracker.PlayerTransform(), nullptr);
  EXPECT_FLOAT_EQ(tracker.PlayerLostTime(), 4.0f * kDt);
  tracker.UpdateObstacleHit();
  EXPECT_FALSE(tracker.HasObstacle());
}

TEST_F(PlayerTrackerTest, FollowsTheWorldsPlayerWhenItLeavesOrIsReplaced) {
  CharacterIsland isle(world);
  engine::GameObject& first = isle.MakeControlledPlayer(CharacterIsland::kStart);
  StepFrames(2);
  SensingBot& body = Body(first.GetTransform().Position() - Ahead(0.0f, 3.0f));
  PlayerTracker tracker(body, body);
  tracker.Update(kDt);
  EXPECT_NEAR(tracker.ToPlayerDistance(), 3.0f, 1e-4f);
  EXPECT_TRUE(tracker.IsPlayerAlive());
  EXPECT_FALSE(tracker.IsPlayerInRange());

  // Deactivated, the tracker still measures.
  tracker.Deactivate();
  first.GetTransform().SetPosition(first.GetTransform().Position() + Vector3{0.0f, 0.0f, 1.0f});
  tracker.Update(kDt);
  EXPECT_NEAR(tracker.ToPlayerDistance(), 4.0f, 1e-4f);

  world.Destroy(first);
  StepFrames(1);
  tracker.Update(kDt);
  EXPECT_EQ(tracker.ToPlayerDistance(), std::numeric_limits<float>::infinity());
  EXPECT_FALSE(tracker.IsPlayerInVisionOrHearingZone());
  EXPECT_FLOAT_EQ(tracker.PlayerLostTime(), kDt);

  engine::GameObject& second = isle.MakeControlledPlayer(body.GetTransform().Position() + Ahead(0.0f, 1.5f));
  StepFrames(1);
  tracker.Update(kDt);
  EXPECT_EQ(tracker.Player(), second.GetComponent<PlayerController>());
  EXPECT_NEAR(tracker.ToPlayerDistance(), 1.5f, 0.05f);
  EXPECT_TRUE(tracker.IsPlayerInRange());
  EXPECT_EQ(tracker.PlayerLostTime(), 0.0f);
}

TEST_F(PlayerTrackerTest, ObstacleRayRunsEachPhysicsStepUntilStopped) {
  CharacterIsland isle(world);
  const Vector3 at = PlacePlayer(isle);
  SensingBot& body = Body(at - Vector3{4.0f, 0.0f, 0.0f});
  PlayerTracker tracker(body, body);
  tracker.Update(kDt);
  const Vector3 up{0.0f, 1.0f, 0.0f};

  // Only the player on the line.
  tracker.StartCheckingObstacle(engine::LayerMask::Everything(), up);
  EXPECT_FALSE(tracker.HasObstacle());  // the first ray is cast at once

  // A rock in front of the player is seen at the next physics step.
  engine::GameObject& rock = world.CreateObject("Rock");
  rock.GetTransform().SetPosition(at - Vector3{2.0f, 0.0f, 0.0f} + up);
  rock.AddComponent<engine::BoxCollider>().SetSize({0.5f, 2.0f, 2.0f});
  StepFrames(2);
  EXPECT_TRUE(tracker.HasObstacle());

  // Stopped: the last result stays, however the scene changes.
  tracker.StopCheckingObstacle();
  StepFrames(2);
  world.Destroy(rock);
  StepFrames(3);
  EXPECT_TRUE(tracker.HasObstacle());
  tracker.UpdateObstacleHit();
  EXPECT_FALSE(tracker.HasObstacle());

  // A tracker that goes while its routine waits leaves the routine nothing to touch.
  auto gone = std::make_unique<PlayerTracker>(body, body);
  gone->StartCheckingObstacle(engine::LayerMask::Everything(), up);
  gone.reset();
  StepFrames(3);
}

}  // namespace
}  // namespace cairn
