// The state actions on a whole crab NPC of the character test island: switching off by distance
// at its exact edge, the evade target (straight up, within the angle bounds, the start when
// nothing can be placed), the attack-info override only with IgnoreEvasion, and an exit trigger
// that is never scheduled when its time is negative.

#include "client/ai/npc/state_actions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "client/ai/body/bot_controller.h"
#include "client/ai/body/character_visibility.h"
#include "client/ai/npc/attack_handler.h"
#include "client/ai/npc/basic_npc_states.h"
#include "client/ai/npc/components_activity_handler.h"
#include "client/ai/npc/movement_handler.h"
#include "client/ai/npc/npc_visual_handler.h"
#include "client/ai/npc/player_tracker.h"
#include "client/ai/npc/state_controller.h"
#include "client/ai/npc/state_configs.h"
#include "client/ai/npc/state_controller_components.h"
#include "client/character/components/aiming_target.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller_json.h"
#include "engine/navigation/navigation.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "tests/support/client/character_island.h"
#include "tests/support/client/npc_state_rig.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using engine::Vector3;
using testsupport::CharacterIsland;
using A = StateActionsExtensions;

// acos answers in radians, while the angle bounds in the config are degrees, so the evade test
// multiplies by 180 / kPi before it compares the two.
constexpr float kPi = 3.14159265f;

// The distance is a plain field, so each row of the test's table can set its own and the action
// reads it through the interface.
class DisablingConfig final : public IDisablingConfig {
 public:
  float Distance = 0.0f;
  float DisableDistance() const override { return Distance; }
};

// Far is read in two ways: the evade takes it as the length of the step away from the player, the
// patrol as the radius around the spawn. Angles are degrees to either side of the evade direction.
class MovingConfig final : public IFreeMovingConfig {
 public:
  float Far = 4.0f;
  int32_t Tries = 5;
  engine::Vector2 Angles{-45.0f, 45.0f};
  float MaxStuckTime() const override { return 3.0f; }
  int32_t MaxTriesCount() const override { return Tries; }
  float Distance() const override { return Far; }
  engine::Vector2 AngleConstraints() const override { return Angles; }
};

// The multiplier is 2 from the start while the flag is off, so damage modified without the flag
// would show at once as doubled.
class AttackModConfig final : public IAttackConfig {
 public:
  bool Ignore = false;
  float Multiplier = 2.0f;
  float PhysDamageMultiplier() const override { return Multiplier; }

 protected:
  bool AttackIgnoreEvasion() const override { return Ignore; }
};

class LandingConfig final : public ITargetOffsetConfig {
 public:
  float Beyond = 2.0f;
  float Offset() const override { return Beyond; }
};

// The defaults are the refused case: 4 - 5 gives -1 second. A test that wants the exit to fire has
// to set both fields so that the difference is positive.
class TimeConfig final : public ITimeLimitedConfig, public ITriggeredConfig {
 public:
  float Time = 4.0f;
  float Offset = 5.0f;
  float Limit() const override { return Time; }
  float FinishOffset() const override { return Offset; }
  std::string TriggerIn() const override { return "Enter"; }
  std::string TriggerOut() const override { return "Exit"; }
};

class StateActionsTest : public engine::test::EngineTest {
 protected:
  // The base and the members come first, so world is complete and isle is already built on it when
  // the templates go in.
  StateActionsTest() { testsupport::InstallNpcStateRigTemplates(world); }
  // The player at the start and a crab doing nothing at a place, both settled.
  testsupport::NpcStateRig& Crab(Vector3 at, engine::ControllerPtr model = nullptr,
                                 std::function<void(engine::GameObject&)> dress = nullptr) {
    // Sets the pointer that PlayerAt() follows, so a test has to call Crab() before PlayerAt(),
    // PutNpc() or C().
    player = &isle.MakeControlledPlayer(CharacterIsland::kStart);
    testsupport::NpcStateRigOptions options;
    options.ModelController = std::move(model);
    options.Dress = std::move(dress);
    // There is no any-state and the one attack state is empty, so what changes in the components
    // afterwards comes from the action that the test calls itself. The lambda makes a new state
    // object on each call.
    rig = testsupport::PlaceNpcWithStates(
        world, at, [] { return AuthoredStates{nullptr, {std::make_shared<EmptyAttack>()}}; }, options);
    StepFrames(2);
    // An EXPECT and not an ASSERT, because a fatal assertion returns without a value and this
    // method has to return the rig.
    EXPECT_TRUE(rig.Controller->IsInitialized());
    return rig;
  }
  StateControllerComponents& C() { return rig.Components(); }
  Vector3 PlayerAt() const { return player->GetTransform().Position(); }
  // Puts the NPC there and measures again, with no frame between.
  void PutNpc(Vector3 at) {
    // Moving the transform alone would leave the tracker with the distance of the last frame. The
    // update with zero seconds measures again without running the controller, whose states could
    // otherwise act in between.
    rig.Bot.Object->GetTransform().SetPosition(at);
    C().PlayerTracker->Update(0.0f);
  }

  CharacterIsland isle{world};
  engine::GameObject* player = nullptr;
  testsupport::NpcStateRig rig;
};

// Distance 5 works both ways: at 5.0 an active NPC stays on and an inactive one is switched on, at
// 5.01 both end up off. With 0 or a negative distance the action leaves the activity as it finds
// it, so an inactive NPC stays off even 1 away from the player.
TEST_F(StateActionsTest, DisablingKeepsTheNpcActiveAtExactlyItsDistanceAndZeroNeverSwitches) {
  Crab({-6.0f, 0.0f, -8.0f});
  ComponentsActivityHandler& activity = *C().Activity;
  struct Case {
    float distance;
    float playerAway;
    bool startActive;
    bool active;
  };
  const Case cases[] = {
      {5.0f, 5.0f, true, true},   {5.0f, 5.0f, false, true},  {5.0f, 5.01f, true, false},
      {5.0f, 5.01f, false, false}, {0.0f, 50.0f, true, true}, {0.0f, 1.0f, false, false},
      {-1.0f, 50.0f, true, true},
  };
  for (const Case& c : cases) {
    // Sets the starting state anew, because the row before may have left the NPC switched off.
    activity.ChangeActivity(c.startActive);
    PutNpc(PlayerAt() + Vector3{c.playerAway, 0.0f, 0.0f});
    // Each row depends on the tracker having seen the new distance; a stale one would judge the
    // wrong side of the edge, so the test stops here instead.
    ASSERT_FLOAT_EQ(C().PlayerTracker->ToPlayerDistance(), c.playerAway);
    DisablingConfig config;
    config.Distance = c.distance;
    A::HandleDisabling(C(), config);
    EXPECT_EQ(activity.IsActive(), c.active) << c.distance << " at " << c.playerAway;
  }
}

// With the player straight below, the direction away from it has no horizontal part, so there is
// nothing to turn or scale. The target has to come out at the NPC's own x and z, not as a broken
// number. The height is not compared.
TEST_F(StateActionsTest, AnEvadeWithThePlayerStraightBelowStaysWhereItIs) {
  Crab({-6.0f, 0.0f, -8.0f});
  const Vector3 above = PlayerAt() + Vector3{0.0f, 1.0f, 0.0f};
  PutNpc(above);
  MovingConfig config;
  A::StartEvade(C(), config);
  const Vector3 target = C().MovementHandler->TargetPosition();
  EXPECT_NEAR(target.x, above.x, 0.05f);
  EXPECT_NEAR(target.z, above.z, 0.05f);
}

TEST_F(StateActionsTest, EvadeTargetsLieWithinTheAngleBoundsAwayFromThePlayer) {
  Crab({-6.0f, 0.0f, -8.0f});
  const Vector3 start = rig.Bot.Object->GetTransform().Position();
  Vector3 away = start - PlayerAt();
  // Heights are dropped here and from each step below, so the angle is measured on the ground
  // plane and uneven ground cannot widen it.
  away.y = 0.0f;
  away = away.Normalized();
  MovingConfig config;
  float widest = 0.0f;
  // No frame is stepped inside the loop, so the crab stays at start and the direction measured
  // above holds for all 40 rolls.
  for (int i = 0; i < 40; ++i) {
    A::StartEvade(C(), config);
    Vector3 to = C().MovementHandler->TargetPosition() - start;
    to.y = 0.0f;
    // Open ground: the first proposal is taken, Distance away.
    EXPECT_NEAR(to.Magnitude(), config.Far, 0.2f) << i;
    // Rounding can lift the dot product of two unit vectors slightly above 1, where acos gives
    // NaN; fmin caps it. The result has no sign, so 30 degrees to the left and to the right both
    // count as 30.
    const float angle = std::acos(std::fmin(1.0f, Vector3::Dot(to.Normalized(), away))) * 180.0f / kPi;
    EXPECT_LE(angle, 45.5f) << i;
    widest = std::fmax(widest, angle);
  }
  // If the roll is even over the 90 degrees, one roll falls within 20 degrees of the middle with a
  // chance of 4 in 9, and all 40 do so about once in 10^14 runs.
  EXPECT_GT(widest, 20.0f) << "the direction is rolled, not fixed";
}

TEST_F(StateActionsTest, WithoutTriesAFailedFirstProposalLeavesTheStart) {
  Crab({-6.0f, 0.0f, -8.0f});
  const Vector3 start = rig.Bot.Object->GetTransform().Position();
  MovingConfig config;
  config.Far = 80.0f;  // far off the island: nothing to place it on
  config.Tries = 0;
  // Zero tries leaves just the proposal 80 units ahead, and when that cannot be placed the start
  // comes back unchanged, which is why the comparison is exact.
  const Vector3 result = A::RandomizePositionInAngle(start, {0, 0, -1}, config, engine::kAllAreas, C());
  EXPECT_EQ(result, start);
  // With tries, points around the start are placed instead: reachable ground, not the start.
  config.Tries = 5;
  const Vector3 tried = A::RandomizePositionInAngle(start, {0, 0, -1}, config, engine::kAllAreas, C());
  EXPECT_NE(tried, start);
  EXPECT_TRUE(C().MovementHandler->CanReach(tried));
}

TEST_F(StateActionsTest, TheAttackInfoIsOverriddenOnlyWhenEvasionIsIgnored) {
  Crab({-6.0f, 0.0f, -8.0f});
  AttackHandler& attack = *C().AttackHandler;
  // A copy, so the override further down does not change the values it is compared with.
  const AttackInfo raw = attack.RawAttackInfo();
  // With zero damage the doubled value would equal the raw one and the comparisons below would
  // prove nothing.
  ASSERT_GT(raw.PhysD, 0.0f);
  AttackModConfig config;
  A::SetAttackInfoModifiers(C(), config);
  EXPECT_EQ(attack.RawAttackInfo().PhysD, raw.PhysD);
  EXPECT_FALSE(attack.RawAttackInfo().IgnoreEvasion);
  config.Ignore = true;
  A::SetAttackInfoModifiers(C(), config);
  EXPECT_FLOAT_EQ(attack.RawAttackInfo().PhysD, raw.PhysD * 2.0f);
  EXPECT_TRUE(attack.RawAttackInfo().IgnoreEvasion);
}

TEST_F(StateActionsTest, TheDelayedExitFiresAfterLimitLessOffsetAndNeverWhenThatIsNegative) {
  // The animator needs a controller with the states Acting and Left, so this crab gets a model
  // controller, which most tests here leave out.
  Crab({-6.0f, 0.0f, -8.0f}, engine::ReadAnimatorController(testsupport::kActionRigJson, {}));
  NPCVisualHandler& visuals = *C().ActionVisuals;
  engine::Animator& anim = *rig.Model;
  TimeConfig config;  // 4 - 5 < 0
  // The trigger names have to be handed over before EnterAction, which fires the first of them.
  A::SetTriggers(C(), config);
  visuals.EnterAction();
  A::ExitActionAfterTime(C(), config);
  // Six seconds outlast both the limit of 4 and the offset of 5, so an exit scheduled from either
  // number alone would have shown by now.
  RunFor(6.0f);
  EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("Acting"));
  config.Time = 1.0f;
  config.Offset = 0.5f;
  // 1 - 0.5 schedules the exit half a second ahead: after 0.4 s the action still runs, after 0.6 s
  // it has been left.
  A::ExitActionAfterTime(C(), config);
  RunFor(0.4f);
  EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("Acting"));
  RunFor(0.2f);
  EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("Left"));
}

TEST_F(StateActionsTest, TheNpcStandsWhileAttackingOrWithThePlayerInRangeAndLoopsItsAttackOnlyInRange) {
  Crab({-6.0f, 0.0f, -8.0f});
  MovementHandler& movement = *C().MovementHandler;
  AttackHandler& attack = *C().AttackHandler;
  const auto standsAfter = [&](Vector3 at) {
    PutNpc(at);
    // Clears the stop that an earlier call may have left, so IsStopped() reports what this check
    // decided.
    movement.EnableMove();
    A::CheckNeedToMove(C());
    return movement.IsStopped();
  };
  const Vector3 far = PlayerAt() + Vector3{6.0f, 0.0f, 0.0f};
  const Vector3 near = PlayerAt() + Vector3{1.0f, 0.0f, 0.0f};
  EXPECT_FALSE(standsAfter(far));
  EXPECT_TRUE(standsAfter(near)) << "in range";

  // The crab still stands at near from the check above. The steps from here on build on one
  // another: the loop started here is what holds the crab at far, and the next HandleAttack,
  // called from far, pauses it.
  A::HandleAttack(C());
  EXPECT_TRUE(attack.NowInLoopAttack()) << "in range";
  EXPECT_TRUE(standsAfter(far)) << "the loop attack still runs";
  A::HandleAttack(C());
  EXPECT_FALSE(attack.NowInLoopAttack()) << "paused out of range";
  EXPECT_FALSE(standsAfter(far));
  attack.StartAreaAttack(rig.Bot.Object);
  EXPECT_TRUE(standsAfter(far)) << "an area attack is being prepared";
}

TEST_F(StateActionsTest, TheJumpLandsBeyondThePlayerOnTheMeshOrElseOnThePlayer) {
  Crab({-6.0f, 0.0f, -8.0f});
  // The crab stands 4 to the left of the player, so the line from it through the player points
  // along +x and the landing place is 2 to the right.
  PutNpc(PlayerAt() + Vector3{-4.0f, 0.0f, 0.0f});
  LandingConfig config;
  A::SetTargetPosition(C(), config);
  Vector3 target = C().MovementHandler->TargetPosition();
  EXPECT_NEAR(target.x, PlayerAt().x + 2.0f, 0.05f) << "2 beyond the player, away from the NPC";
  EXPECT_NEAR(target.z, PlayerAt().z, 0.05f);
  // Far off the island, further than the NPC is from the player: the player's own position.
  config.Beyond = 60.0f;
  A::SetTargetPosition(C(), config);
  target = C().MovementHandler->TargetPosition();
  EXPECT_EQ(target, PlayerAt());
}

// The distance is measured from the spawn, not from the last target, so twenty steps in a row
// cannot drift away. With distance 0 the call leaves the former target exactly as it was.
TEST_F(StateActionsTest, AWanderStepStaysWithinThePatrolDistanceOfTheSpawnAndNoneWithoutADistance) {
  Crab({-6.0f, 0.0f, -8.0f});
  MovementHandler& movement = *C().MovementHandler;
  const Vector3 spawn = movement.SpawnPosition;
  MovingConfig config;
  config.Far = 3.0f;
  for (int i = 0; i < 20; ++i) {
    A::StartPatrol(C(), config);
    const Vector3 to = movement.TargetPosition() - spawn;
    EXPECT_LE(std::sqrt(to.x * to.x + to.z * to.z), 3.0f + 0.05f) << i;
    EXPECT_TRUE(movement.CanReach(movement.TargetPosition())) << i;
  }
  const Vector3 before = movement.TargetPosition();
  config.Far = 0.0f;
  A::StartPatrol(C(), config);
  EXPECT_EQ(movement.TargetPosition(), before);
}

TEST_F(StateActionsTest, TheJumpsExitFiresItsOffsetBeforeTheNpcWouldReachItsTarget) {
  Crab({-6.0f, 0.0f, -8.0f}, engine::ReadAnimatorController(testsupport::kActionRigJson, {}));
  MovementHandler& movement = *C().MovementHandler;
  const float speed = movement.MovingSpeed();
  ASSERT_GT(speed, 0.0f);
  const Vector3 at = rig.Bot.Object->GetTransform().Position();
  // The target is placed by the crab's own speed, so it stays two seconds away whatever speed the
  // rig gives it. It has to be set before the exit is timed, since the time is worked out from the
  // way left.
  movement.SetTarget(at + Vector3{0.0f, 0.0f, speed * 2.0f});  // two seconds away
  JumpAreaAttackStateConfig config;
  config.EnterActionTrigger = "Enter";
  config.ExitActionTrigger = "Exit";
  config.JumpFinishOffsetTime = 0.5f;
  A::SetTriggers(C(), config);
  C().ActionVisuals->EnterAction();
  A::ExitActionNearTarget(C(), config);
  engine::Animator& anim = *rig.Model;
  RunFor(1.4f);
  EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("Acting"));
  RunFor(0.2f);
  EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("Left")) << "1.5 s: 2 s away less 0.5";
}

// Hiding takes the crab's model out of sight and its aiming target out of the player's aim;
// showing gives both back, the renderers that were off before staying off.
TEST_F(StateActionsTest, HidingTakesTheBodyOutOfSightAndAimAndShowingGivesItBack) {
  // The callback fills both pointers while Crab() runs, so they can be used after that call.
  engine::SkinnedMeshRenderer* shell = nullptr;
  engine::SkinnedMeshRenderer* claw = nullptr;
  Crab({-4, 0, -12}, nullptr, [&](engine::GameObject& crab) {
    shell = &world.CreateObject("Shell", &crab.GetTransform()).AddComponent<engine::SkinnedMeshRenderer>();
    claw = &world.CreateObject("Claw", &crab.GetTransform()).AddComponent<engine::SkinnedMeshRenderer>();
    // Off before any hide, so a Show() that simply switched on each renderer would be caught by
    // the claw.
    claw->SetEnabled(false);
    crab.AddComponent<CharacterVisibility>();
  });
  AimingTarget* aim = rig.Bot.Body->GetAimingTarget();
  ASSERT_NE(aim, nullptr);

  StateActionsExtensions::Hide(C());
  EXPECT_FALSE(shell->Enabled());
  EXPECT_FALSE(aim->Enabled());
  StateActionsExtensions::Show(C());
  EXPECT_TRUE(shell->Enabled());
  EXPECT_FALSE(claw->Enabled()) << "off before the hide";
  EXPECT_TRUE(aim->Enabled());
}

}  // namespace
}  // namespace cairn
