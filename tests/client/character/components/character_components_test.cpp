// The component character as its scene builds it: the turn in place and the direct turn, the
// attacker's routing of the attack input, the ragdoll that stays kinematic until death, and the
// stats component's refusals.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "client/character/combat/weapon_behaviours.h"
#include "client/character/components/character_components.h"
#include "client/character/components/main_character_controller.h"
#include "tests/support/client/component_character.h"
#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "logic/survival/armor_info.h"
#include "logic/survival/damage_calculator.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/player_stat_module_cmd.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using engine::Vector3;

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// A point in the horizontal plane, `degrees` clockwise of +z seen from above.
Vector3 Heading(float degrees, float distance) {
  return {std::sin(degrees * kDegToRad) * distance, 0.0f, std::cos(degrees * kDegToRad) * distance};
}

// The yaw in (-180, 180].
float Yaw(const engine::Transform& t) {
  const float y = t.EulerAngles().y;
  return y > 180.0f ? y - 360.0f : y;
}

// A weapon that counts what the attacker asks of it.
class CountingWeapon final : public Attacker::IAttackable {
 public:
  explicit CountingWeapon(Attacker::WeaponType type) : type_(type) {}
  void ChangeHandIK(engine::Animator&) override {}
  void SetState(Mover& mover) override { mover.SetState(3.0f); }
  Attacker::WeaponType GetWeaponType() const override { return type_; }
  void Attacking(engine::Animator&, bool isAttack) override {
    ++Attacks;
    LastAttack = isAttack;
  }
  void Hit(engine::GameObject*, IDamageable*) override {}
  void Using(engine::Animator&, bool) override {}
  void HitUse(engine::Animator&, engine::GameObject*) override {}

  int Attacks = 0;
  bool LastAttack = false;

 private:
  Attacker::WeaponType type_;
};

// A target that drives the attack animation itself.
class DrivingTarget final : public engine::Behaviour, public Attacker::ITargetable {
 public:
  void Attacking(engine::Animator&, bool isAttack) override {
    ++Attacks;
    LastAttack = isAttack;
  }
  void StopAttacking(engine::Animator&) override { ++Stops; }
  int Attacks = 0;
  int Stops = 0;
  bool LastAttack = false;
};

class ComponentCharacterTest : public engine::test::EngineTest {
 protected:
  ComponentCharacterTest() {
    InstallComponentCharacterContent(world);
    const engine::GameObject* original = app.Resources().Load<engine::GameObject>(kComponentCharacterScenePath);
    character = &world.Instantiate(*original);
    controller = character->GetComponent<MainCharacterController>();
  }

  engine::Animator& Anim() { return *character->GetComponent<engine::Animator>(); }
  engine::Transform& Body() { return character->GetTransform(); }

  engine::GameObject* character = nullptr;
  MainCharacterController* controller = nullptr;
};

TEST_F(ComponentCharacterTest, TheSceneMakesThePlayersControllerWithItsParts) {
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(MainCharacterController::PlayerMainCharacterController(world), controller);
  ASSERT_NE(controller->GetStats(), nullptr);
  EXPECT_EQ(controller->GetStats()->MaxHealth, 100.0f);
  EXPECT_FLOAT_EQ(controller->GetStats()->GetInhHealth(), 1.0f);
  // Bare hands after set-up; the aimer's weapon bone is the one the scene names.
  ASSERT_NE(controller->GetAttacker().GetWeapon(), nullptr);
  EXPECT_EQ(controller->GetAttacker().GetWeapon()->GetWeaponType(), Attacker::WeaponType::None);
  ASSERT_NE(controller->GetAimer().GetWeaponPoint(), nullptr);
  EXPECT_EQ(controller->GetAimer().GetWeaponPoint()->GetGameObject().Name(), "WeaponPoint");
  EXPECT_THROW(controller->GetArmorInfo(), std::logic_error);
  // A character without the tag is not the player's.
  engine::GameObject& other = world.Instantiate(*app.Resources().Load<engine::GameObject>(kComponentCharacterScenePath));
  EXPECT_EQ(MainCharacterController::PlayerMainCharacterController(world), other.GetComponent<MainCharacterController>());
}

TEST_F(ComponentCharacterTest, AStandingCharacterTurnsInPlaceOnlyPastTheThreshold) {
  struct Case {
    float AimDegrees;
    bool TurnStarts;
  };
  for (const Case c : {Case{59.0f, false}, Case{61.0f, true}, Case{-61.0f, true}, Case{0.0f, false}}) {
    Body().SetEulerAngles({0.0f, 0.0f, 0.0f});
    Anim().SetBool("isRot", false);
    controller->GetMover().SetInputs(Vector3::Zero(), Heading(c.AimDegrees, 5.0f), false);
    Step();
    const std::string what = "aim " + std::to_string(c.AimDegrees) + " degrees off";
    EXPECT_EQ(Anim().GetBool("isRot"), c.TurnStarts) << what;
    EXPECT_EQ(controller->GetMover().GetMoving().IsRotation(), c.TurnStarts) << what;
    // The body itself keeps its yaw: the animation turns it.
    EXPECT_NEAR(Yaw(Body()), 0.0f, 1e-3f) << what;
    // Look-at weights and the aim point go to the animator in its IK pass.
    EXPECT_EQ(Anim().GetLookAtWeights().Body, 0.7f);
    EXPECT_EQ(Anim().GetLookAtWeights().Head, 0.9f);
    EXPECT_EQ(Anim().GetLookAtPosition(), Heading(c.AimDegrees, 5.0f));
  }
}

TEST_F(ComponentCharacterTest, TheTurnInPlaceEndsOnceTheRemainingAngleIsWithinOneFrame) {
  controller->GetMover().SetInputs(Vector3::Zero(), Heading(90.0f, 5.0f), false);
  Step();
  ASSERT_TRUE(Anim().GetBool("isRot"));
  // The animation turned the body to 89 degrees: 1 degree (0.017 rad) is within 7 x 1/60.
  Body().SetEulerAngles({0.0f, 89.0f, 0.0f});
  Step();
  EXPECT_FALSE(Anim().GetBool("isRot"));
  EXPECT_FALSE(controller->GetMover().GetMoving().IsRotation());
}

TEST_F(ComponentCharacterTest, AMovingCharacterTurnsTowardTheAimAtItsRate) {
  // 7 x 0.2 s clamps to the whole remaining angle in one frame.
  controller->GetMover().SetInputs({0.0f, 0.0f, 1.0f}, Heading(80.0f, 5.0f), false);
  Step(0.2f);
  EXPECT_NEAR(Yaw(Body()), 80.0f, 1e-2f);
  EXPECT_FALSE(Anim().GetBool("isRot"));
  // A frame of 0.05 s turns 7 x 0.05 = 35 % of the way.
  Body().SetEulerAngles({0.0f, 0.0f, 0.0f});
  controller->GetMover().SetInputs({0.0f, 0.0f, 1.0f}, Heading(40.0f, 5.0f), false);
  Step(0.05f);
  EXPECT_NEAR(Yaw(Body()), 14.0f, 1e-2f);
  // Simple rotation turns a standing character directly as well, and never in place.
  Body().SetEulerAngles({0.0f, 0.0f, 0.0f});
  controller->GetMover().SetInputs(Vector3::Zero(), Heading(-100.0f, 5.0f), true);
  Step(0.2f);
  EXPECT_NEAR(Yaw(Body()), -100.0f, 1e-2f);
  EXPECT_FALSE(Anim().GetBool("isRot"));
}

TEST_F(ComponentCharacterTest, TheTurnDirectionParameterFollowsTheAimSide) {
  // Straight ahead counts as a turn toward decreasing yaw.
  controller->GetMover().SetInputs(Vector3::Zero(), Heading(0.0f, 5.0f), false);
  Step();
  EXPECT_LT(Anim().GetFloat("Rot"), 0.0f);
  controller->GetMover().SetInputs(Vector3::Zero(), Heading(30.0f, 5.0f), false);
  StepFrames(60);
  EXPECT_NEAR(Anim().GetFloat("Rot"), 1.0f, 1e-2f);
  controller->GetMover().SetInputs(Vector3::Zero(), Heading(-30.0f, 5.0f), false);
  StepFrames(60);
  EXPECT_NEAR(Anim().GetFloat("Rot"), -1.0f, 1e-2f);
}

TEST_F(ComponentCharacterTest, TheAttackInputGoesToATargetWithItsOwnBehaviourUnlessTheWeaponShoots) {
  Attacker& attacker = controller->GetAttacker();
  CountingWeapon melee(Attacker::WeaponType::Meele);
  CountingWeapon gun(Attacker::WeaponType::Distance);
  auto& target = world.CreateObject("Zombie").AddComponent<DrivingTarget>();

  attacker.SetNewWeapon(melee);
  EXPECT_EQ(controller->GetMover().GetState(), 3.0f);  // the weapon's state went to the mover
  attacker.SetNewTarget(&target, nullptr);
  attacker.SetInputs(true, false);
  Step();
  EXPECT_EQ(target.Attacks, 1);
  EXPECT_TRUE(target.LastAttack);
  EXPECT_EQ(melee.Attacks, 0);

  attacker.SetNewWeapon(gun);
  Step();
  EXPECT_EQ(target.Attacks, 1);
  EXPECT_EQ(gun.Attacks, 1);
  EXPECT_TRUE(gun.LastAttack);

  // The same target again stops nothing; another one stops the old one once.
  attacker.SetNewTarget(&target, nullptr);
  EXPECT_EQ(target.Stops, 0);
  auto& next = world.CreateObject("Crab").AddComponent<DrivingTarget>();
  attacker.SetNewTarget(&next, nullptr);
  attacker.SetEmptyTarget();
  EXPECT_EQ(target.Stops, 1);
  EXPECT_EQ(next.Stops, 1);
  attacker.SetEmptyWeapon();
  EXPECT_EQ(attacker.GetWeapon()->GetWeaponType(), Attacker::WeaponType::None);
}

TEST_F(ComponentCharacterTest, TheRagdollStaysKinematicUntilDeath) {
  const auto bodies = character->GetComponentsInChildren<engine::Rigidbody>(true);
  ASSERT_EQ(bodies.size(), 2u);
  StepFrames(5);
  for (const engine::Rigidbody* body : bodies) EXPECT_TRUE(body->IsKinematic());
  controller->GetDier().Damaged();
  StepFrames(5);
  for (const engine::Rigidbody* body : bodies) EXPECT_TRUE(body->IsKinematic());

  controller->GetDier().Die();
  for (const engine::Rigidbody* body : bodies) EXPECT_FALSE(body->IsKinematic());
  EXPECT_FALSE(Anim().Enabled());
  EXPECT_FALSE(character->GetComponent<engine::CapsuleCollider>()->Enabled());

  controller->GetDier().DisableAllBones();
  for (const engine::Rigidbody* body : bodies) EXPECT_FALSE(body->GetGameObject().ActiveSelf());
  controller->GetDier().EnableAllBones();
  for (const engine::Rigidbody* body : bodies) EXPECT_TRUE(body->GetGameObject().ActiveSelf());
}

TEST_F(ComponentCharacterTest, TheAimingBonesFollowTheAimAtTheirRateAfterTheAnimation) {
  engine::Transform& weapon = *controller->GetAimer().GetWeaponPoint();
  controller->GetMover().SetInputs(Vector3::Zero(), {10.0f, 1.5f, 0.2f}, false);
  const auto offAim = [&] {
    const Vector3 to = (Vector3(10.0f, 1.5f, 0.2f) - weapon.Position()).Normalized();
    return std::acos(std::clamp(Vector3::Dot(weapon.Forward(), to), -1.0f, 1.0f));
  };
  const float before = offAim();
  Step();
  const float after = offAim();
  // 5 x 1/60 of the way: closer, far from there yet.
  EXPECT_LT(after, before);
  EXPECT_GT(after, 0.5f * before);
  StepFrames(120);
  EXPECT_LT(offAim(), 0.02f);
}

TEST_F(ComponentCharacterTest, TheAggroStateIsWrittenAtOnceAndImpactEffectsGoAfterTheirLifetime) {
  controller->GetMover().SetAggroState(Mover::AggroState::Aggro);
  EXPECT_EQ(Anim().GetFloat("AggroState"), 1.0f);
  controller->GetMover().SetAggroState(Mover::AggroState::Safe);
  EXPECT_EQ(Anim().GetFloat("AggroState"), 0.0f);

  ImpactEffect none;
  none.ReleaseEffect(Body());  // no template: nothing
  engine::GameObject& spark = world.CreateTemplate("Spark");
  spark.SetTag("Effect");
  ImpactEffect effect{&spark, 2.0f};
  Body().SetPosition({1.0f, 0.0f, 2.0f});
  effect.ReleaseEffect(Body());
  const engine::Ref<engine::GameObject> copy = world.FindWithTag("Effect");
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->GetTransform().Position(), Vector3(1.0f, 0.0f, 2.0f));
  RunFor(1.9f);
  EXPECT_TRUE(copy);
  RunFor(0.2f);
  EXPECT_FALSE(copy);
}

TEST_F(ComponentCharacterTest, StatsRefuseDamageWhileImmortalOrDead) {
  PlayerStats& stats = *controller->GetStats();
  Damage hit;
  hit.PhysicalDamage = 10.0f;
  stats.SetImmortal(true);
  EXPECT_FALSE(controller->Damage(hit, nullptr));
  stats.SetImmortal(false);
  stats.Health = 0.0f;
  EXPECT_FALSE(controller->Damage(hit));
  EXPECT_TRUE(TakeErrors().empty());  // refused before any command was asked for
}

// The stats component passes damage to the logic and reads the health back.
class PlayerStatsTest : public engine::test::EngineTest {
 protected:
  testsupport::LocalGame game{world};
};

TEST_F(PlayerStatsTest, DamageRunsTheLogicsCommandAndHealthFollowsWithinItsRange) {
  InstallComponentCharacterContent(world);
  engine::GameObject& character =
      world.Instantiate(*app.Resources().Load<engine::GameObject>(kComponentCharacterScenePath));
  auto& controller = *character.GetComponent<MainCharacterController>();
  PlayerStats& stats = *controller.GetStats();
  const float logicHealth = MemberOf<PlayerStatModuleCmd>(game.Facade())->GetStatValue(Stats::Health);
  Damage hit;
  hit.PhysicalDamage = 10.0f;
  ASSERT_TRUE(controller.Damage(hit, &character.GetTransform()));
  EXPECT_FLOAT_EQ(stats.Health, std::min(logicHealth - 10.0f, stats.MaxHealth));
  EXPECT_TRUE(game.CoresAgree());
  // A blow beyond what is left: the logic's health goes below zero, the component's stops at 0,
  // and the next blow is refused without a command.
  hit.PhysicalDamage = 100000.0f;
  ASSERT_TRUE(controller.Damage(hit));
  EXPECT_EQ(stats.Health, 0.0f);
  EXPECT_FALSE(controller.Damage(hit));
  EXPECT_TRUE(game.Failures().empty());
}

}  // namespace
}  // namespace cairn
