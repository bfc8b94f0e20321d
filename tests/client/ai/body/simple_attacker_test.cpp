// The enemies' melee attacker on a small rig whose layer 1 swings in a state tagged "Stoped": how
// a swing is fitted to the attack rate (speed-up or pause), that the first swing is not delayed,
// the spacing of swings, which target a hit reaches, and the random all attackers share.

#include "client/ai/body/simple_attacker.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "client/character/combat/damageable.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller_json.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "logic/survival/armor_info.h"
#include "tests/support/client/bot_body_doubles.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using testsupport::RecordingDamageable;

// Base layer idles; layer 1 swings while "isAttack" holds, the swing's speed scaled by "AttackSpeed".
engine::ControllerPtr SwingRig(float clipLength) {
  const std::string text = R"({"name": "Bot",
    "parameters": [{"name": "isAttack", "type": "bool"}, {"name": "AttackInProcces", "type": "bool"},
                   {"name": "AttackID", "type": "int"}, {"name": "AttackSpeed", "type": "float", "default": 1}],
    "clips": [{"name": "Idle", "length": 1}, {"name": "Swing", "length": )" +
                           std::to_string(clipLength) + R"(}],
    "layers": [{"name": "Base", "machine": {"defaultState": "Idle", "states": [{"name": "Idle", "clip": "Idle", "loop": true}]}},
      {"name": "Attack", "machine": {"defaultState": "Rest", "states": [
        {"name": "Rest", "clip": "Idle", "loop": true,
         "transitions": [{"to": "Swing", "conditions": [{"parameter": "isAttack", "mode": "if"}]}]},
        {"name": "Swing", "tag": "Stoped", "clip": "Swing", "speedParameter": "AttackSpeed",
         "transitions": [{"to": "Rest", "exitTime": 1}]}]}}]})";
  return engine::ReadAnimatorController(text, {});
}

Weapon Claw(float attacksPerSecond) {
  Weapon w;
  w.PhysD = 10.0f;
  w.Accuracy = 1000.0f;
  w.ApS = attacksPerSecond;
  return w;
}

class SimpleAttackerTest : public engine::test::EngineTest {
 protected:
  engine::Animator& Rig(float clipLength) {
    engine::Animator& a = world.CreateObject("Crab").AddComponent<engine::Animator>();
    a.SetController(SwingRig(clipLength));
    StepFrames(1);
    return a;
  }
  void Init(SimpleAttacker& attacker, engine::Animator& anim, float attacksPerSecond) {
    attacker.Init(anim, Claw(attacksPerSecond), AttackInfo{}, nullptr, "crab_name", &anim.GetTransform());
  }
  // The body's frame: the attacker decides, then the animator plays.
  void Frame(SimpleAttacker& attacker) {
    attacker.OnUpdate(engine::test::kFrameSeconds);
    StepFrames(1);
  }
  testsupport::RecordingDamageable& Target() { return world.CreateObject("Player").AddComponent<testsupport::RecordingDamageable>(); }
};

TEST_F(SimpleAttackerTest, SwingIsFittedToTheAttackRate) {
  struct Case {
    float Clip;
    float ApS;
    float Speed;
    float Wait;
  };
  for (const Case c : {Case{0.5f, 1.0f, 1.0f, 0.5f}, Case{2.0f, 1.0f, 2.0f, 0.0f}, Case{0.5f, 4.0f, 2.0f, 0.0f},
                       Case{1.0f, 1.0f, 1.0f, 0.0f}}) {
    SCOPED_TRACE(testing::Message() << "clip " << c.Clip << " ApS " << c.ApS);
    engine::Animator& anim = Rig(c.Clip);
    SimpleAttacker attacker;
    attacker.AttackID = 3;
    Init(attacker, anim, c.ApS);
    EXPECT_EQ(anim.GetInteger("AttackID"), 3);
    attacker.SetInputs(true, &Target());
    for (int i = 0; i < 4; ++i) Frame(attacker);
    EXPECT_TRUE(attacker.IsAttackInProgress());
    EXPECT_FLOAT_EQ(anim.GetFloat("AttackSpeed"), c.Speed);
    EXPECT_NEAR(attacker.AttackRateTime(), c.Wait, 1e-6f);
    EXPECT_FLOAT_EQ(attacker.AttackDuration(), 1.0f / c.ApS);
  }
}

TEST_F(SimpleAttackerTest, FirstSwingIsNotDelayedAndLaterOnesKeepThePeriod) {
  engine::Animator& anim = Rig(0.5f);
  SimpleAttacker attacker;
  Init(attacker, anim, 1.0f);
  attacker.SetInputs(true, &Target());
  attacker.OnUpdate(engine::test::kFrameSeconds);
  EXPECT_TRUE(anim.GetBool("isAttack"));  // at once, before any swing ended

  // Swing starts, in frames: a 0.5 s clip and a 0.5 s wait make one a second.
  std::vector<int> starts;
  bool was = false;
  for (int frame = 0; frame < 60 * 4; ++frame) {
    StepFrames(1);
    const bool in = anim.GetCurrentAnimatorStateInfo(1).IsTag("Stoped");
    if (in && !was) starts.push_back(frame);
    was = in;
    attacker.OnUpdate(engine::test::kFrameSeconds);
  }
  ASSERT_GE(starts.size(), 3u);
  EXPECT_LE(starts[0], 1);
  for (std::size_t i = 1; i < starts.size(); ++i) EXPECT_NEAR(starts[i] - starts[i - 1], 60, 2) << i;

  // Stopping lets the current swing end and starts no other.
  attacker.SetInputs(false, nullptr);
  for (int frame = 0; frame < 60; ++frame) Frame(attacker);
  EXPECT_FALSE(anim.GetBool("isAttack"));
  EXPECT_FALSE(attacker.IsAttackInProgress());
}

TEST_F(SimpleAttackerTest, HitReachesOnlyTheCurrentLiveTarget) {
  engine::Animator& anim = Rig(0.5f);
  SimpleAttacker attacker;
  Init(attacker, anim, 1.0f);

  EXPECT_FALSE(attacker.Attack());  // no target yet: counted, nothing hit
  EXPECT_EQ(attacker.AttackCount, 1);

  testsupport::RecordingDamageable& target = Target();
  attacker.SetInputs(true, &target);
  EXPECT_TRUE(attacker.Attack());
  ASSERT_EQ(target.Hits.size(), 1u);
  EXPECT_GT(target.Hits[0].PhysicalDamage, 0.0f);
  EXPECT_EQ(target.Hits[0].Source, std::optional<std::string>("crab_name"));
  EXPECT_EQ(target.Attackers[0], &anim.GetTransform());

  // A late clip event after the state dropped the target does nothing.
  attacker.SetInputs(false, &target);
  EXPECT_FALSE(attacker.Attack());
  EXPECT_EQ(target.Hits.size(), 1u);

  // A destroyed target is no target.
  attacker.SetInputs(true, &target);
  world.Destroy(target.GetGameObject());
  StepFrames(1);
  EXPECT_FALSE(attacker.Attack());
  EXPECT_EQ(attacker.AttackCount, 4);
}

TEST_F(SimpleAttackerTest, AttackersOfAWorldShareOneRandom) {
  SharedLogicRandom& shared = SimpleAttacker::SharedRandom(world);
  EXPECT_EQ(&SimpleAttacker::SharedRandom(world), &shared);
  engine::test::EngineHarness other;
  EXPECT_NE(&SimpleAttacker::SharedRandom(other.world), &shared);

}

TEST_F(SimpleAttackerTest, UnsetAttackerLeavesTheAnimatorAlone) {
  engine::Animator& anim = Rig(0.5f);
  SimpleAttacker attacker;
  attacker.SetInputs(true, &Target());
  attacker.OnUpdate(engine::test::kFrameSeconds);
  EXPECT_FALSE(anim.GetBool("isAttack"));
  EXPECT_FALSE(attacker.AttackProceed());
  EXPECT_FALSE(attacker.Attack());
}

}  // namespace
}  // namespace cairn
