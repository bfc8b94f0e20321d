// A crab made of the bundled body and a movement handler follows the player by its navigation
// agent on the character test island: it walks up to the player and stops within its agent's
// stopping distance, and when the player walks off it follows again.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "client/ai/body/bot_controller.h"
#include "client/ai/npc/movement_handler.h"
#include "client/ai/npc/npc_tracker.h"
#include "client/character/effects/temporary_effects.h"
#include "client/character/rendering/bot_health_bar.h"
#include "engine/input/input.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "tests/support/client/bot_body_doubles.h"
#include "tests/support/client/character_island.h"
#include "tests/support/client/npc_doubles.h"
#include "tests/support/client/plain_crabs.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn::movement_island {
namespace {

using engine::InputScript;
using engine::Vector3;
using testsupport::CharacterIsland;

constexpr float kDt = engine::test::kFrameSeconds;
// Wide enough that the crab comes to rest beside the player and not inside it; the limits below
// allow 0.1 more.
constexpr float kStoppingDistance = 1.5f;

float FlatDistance(Vector3 a, Vector3 b) { return Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z}); }

class MovementIslandTest : public engine::test::EngineTest {};

// Runs the handler with a real body, its effect handler and a player moved by input. The first
// half checks the walk and the stop, the second that the same target is followed again without a
// new SetTarget.
TEST_F(MovementIslandTest, ACrabFollowsThePlayerByItsAgentAndStopsWithinItsStoppingDistance) {
  CharacterIsland isle(world);
  engine::GameObject& player = isle.MakeControlledPlayer(CharacterIsland::kStart);
  StepFrames(2);
  // The crab is made from a template found by its path, so the templates have to be installed
  // before PlaceBot asks for one.
  InstallCrabTemplates(world);
  InstallBotHealthBarTemplate(world);
  // Read before the target is destroyed, since the crab takes over its place.
  const Vector3 at = isle.Target->GetTransform().Position();
  world.DestroyImmediate(isle.Target->GetGameObject());
  // Filled in by the callback while PlaceBot runs, hence the check for null before its first use.
  engine::NavMeshAgent* agent = nullptr;
  testsupport::PlacedBot crab =
      testsupport::PlaceBot(world, kCrabRedTemplatePath, "crab", at, "", [&](engine::GameObject& o) {
        agent = &o.AddComponent<engine::NavMeshAgent>();
        agent->SetStoppingDistance(kStoppingDistance);
      });
  ASSERT_NE(agent, nullptr);
  ASSERT_TRUE(agent->IsOnNavMesh());
  testsupport::TestAITimer timer;
  NpcTracker tracker(*crab.Body, timer, nullptr, crab.Object->GetComponent<BotTemporaryEffectHandler>());
  // A speed of zero would let the waits below run out without saying why.
  ASSERT_GT(tracker.GetMoveSpeed(), 0.0f) << "the bundled crab walks";
  MovementHandler movement(crab.Object->GetTransform(), *agent, tracker);
  movement.Activate();
  // Updates the handler before each test of the condition and gives up after the given number of
  // frames.
  const auto run = [&](int frames, const auto& done) {
    return RunUntil([&] {
      movement.Update(kDt);
      return done();
    }, frames);
  };

  movement.SetTarget(player.GetTransform());
  movement.EnableMove();
  EXPECT_FLOAT_EQ(1.0f, movement.MovingSpeedRatio());
  // Remembered over the whole walk, because the velocity may have dropped again by the time the
  // target is reached.
  bool walkedForward = false;
  ASSERT_TRUE(run(1800, [&] {
    walkedForward = walkedForward || movement.Velocity().z > 0.5f;
    return movement.TargetReached();
  }));
  EXPECT_TRUE(walkedForward) << "its velocity, in its own frame, points ahead";
  // Arrival is reported before the agent has to be at rest, so the distances are taken only once
  // it stands.
  ASSERT_TRUE(run(120, [&] { return agent->Velocity().Magnitude() < 1e-3f; }));
  const float arrived = FlatDistance(player.GetTransform().Position(), movement.CurrentPosition());
  EXPECT_LE(arrived, kStoppingDistance + 0.1f);
  EXPECT_GT(arrived, 0.5f) << "it stops short of the player";
  EXPECT_GT(FlatDistance(at, movement.CurrentPosition()), 5.0f) << "it walked the way";
  EXPECT_LT(std::fabs(movement.RotationAngle()), 15.0f) << "facing the player";

  // The player walks off west; the crab's destination follows, though it keeps its arrival.
  engine::Input::Of(world).Play(InputScript().Axis(1, "Horizontal", -1).Axis(1, "Vertical", 0));
  const Vector3 from = player.GetTransform().Position();
  ASSERT_TRUE(run(900, [&] { return player.GetTransform().Position().x < from.x - 5.0f; }));
  // Lets go of the stick, so the player stands and the crab can catch up.
  engine::Input::Of(world).Play(InputScript().Axis(1, "Horizontal", 0).Axis(1, "Vertical", 0));
  // TargetReached still holds from the first arrival and would end the wait at once, so distance
  // and speed are measured instead.
  ASSERT_TRUE(run(1800, [&] {
    return FlatDistance(player.GetTransform().Position(), movement.CurrentPosition()) <= kStoppingDistance + 0.1f &&
           agent->Velocity().Magnitude() < 1e-3f;
  }));
  EXPECT_TRUE(movement.TargetReached());
  // The player went more than 5 units and the crab ends at most 1.6 from it, which leaves at least
  // about 3.4 from the old place.
  EXPECT_GT(FlatDistance(from, movement.CurrentPosition()), 3.0f) << "it followed";
  EXPECT_TRUE(isle.Game.CoresAgree());
}

}  // namespace
}  // namespace cairn::movement_island
