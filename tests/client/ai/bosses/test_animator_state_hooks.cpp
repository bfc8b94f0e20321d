// The animator state hooks on a small enemy-like rig: bookkeeping flags, no events (nor
// warnings) without "IsMain", random variants, the random-time switch routine, the cast hook
// with the animated weapon, and the clip override list.

#include "client/ai/bosses/animator_state_hooks.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "client/ai/bosses/animation_clip_overrides.h"
#include "client/ai/bot/animated_bot_weapon.h"
#include "client/character/animation/animator_hashes.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller_json.h"
#include "engine/engine_log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

// An enemy's controller: no "IsMain"; an attack machine, a cast state, a wait machine whose
// variant changes at random times.
engine::ControllerPtr EnemyController(const RandomTimeStateSwitchBehaviour::Settings& wait) {
  // The controller's JSON below names hooks by these keys, so the three that need settings are
  // added to the catalog before it is read.
  engine::StateHookCatalog hooks = AnimatorHookCatalog();
  hooks.push_back(RandomTimeStateSwitchBehaviour::Factory("WaitSwitch", wait));
  hooks.push_back(RandomAnimBehaviour::Factory("RandomAnim", {}));
  hooks.push_back(RandomAnimationStateBehaviour::Factory("RandomFloat", {"IdleID", 3}));
  // The tests rely on these timings: Swing lasts 0.5 s and then exits to Idle, and the 1 s Cast
  // clip at speed 2 also lasts 0.5 s. The any-state transitions test bools, so a bool left true
  // would take the machine in again.
  return engine::ReadAnimatorController(R"({"name": "Enemy",
    "parameters": [{"name": "isAttack", "type": "bool"}, {"name": "AttackInProcces", "type": "bool"},
                   {"name": "InAttackState", "type": "bool"}, {"name": "isSpecialAttack", "type": "bool"},
                   {"name": "Cast", "type": "bool"}, {"name": "InMagicCast", "type": "bool"},
                   {"name": "attackAnimID", "type": "int"}, {"name": "IdleID", "type": "float"},
                   {"name": "Variant", "type": "float"}, {"name": "Wait", "type": "bool"}],
    "clips": [{"name": "Idle", "length": 1}, {"name": "Swing", "length": 0.5}, {"name": "Cast", "length": 1}],
    "layers": [{"name": "Base", "machine": {"defaultState": "Idle", "states": [
        {"name": "Idle", "clip": "Idle", "loop": true, "hooks": ["RandomFloat"]},
        {"name": "Cast", "clip": "Cast", "speed": 2, "hooks": ["DoCastAnimatorHook"],
         "transitions": [{"to": "Idle", "exitTime": 1}]}],
      "machines": [
        {"name": "Fight", "defaultState": "Swing", "hooks": ["AttackStateBehaviour", "BotAttackStateBehaviour"], "states": [
          {"name": "Swing", "clip": "Swing", "hooks": ["RandomAnim"], "transitions": [{"to": "Idle", "exitTime": 1}]}]},
        {"name": "Waiting", "defaultState": "Stand", "hooks": ["WaitSwitch"], "states": [
          {"name": "Stand", "clip": "Idle", "loop": true,
           "transitions": [{"to": "Idle", "conditions": [{"parameter": "Wait", "mode": "ifNot"}]}]}]}]},
      "anyState": [{"to": "Fight", "conditions": [{"parameter": "isAttack", "mode": "if"}]},
                   {"to": "Cast", "conditions": [{"parameter": "Cast", "mode": "if"}]},
                   {"to": "Waiting", "conditions": [{"parameter": "Wait", "mode": "if"}]}]},
      {"name": "Upper", "machine": {"defaultState": "Idle", "states": [{"name": "Idle", "clip": "Cast", "speed": 2, "loop": true}]}}]})",
                                        hooks);
}

class AnimatorStateHooksTest : public engine::test::EngineTest {
 protected:
  // The settings are the parameter to write, the number of variants, the shortest and longest wait
  // in milliseconds and the probability of a switch after a wait.
  engine::Animator& Enemy(const RandomTimeStateSwitchBehaviour::Settings& wait = {"Variant", 4, {100, 100}, 1.0f}) {
    engine::Animator& a = world.CreateObject("Enemy").AddComponent<engine::Animator>();
    a.SetController(EnemyController(wait));
    // One frame lets the default state be entered, so the returned animator has already drawn its
    // IdleID.
    StepFrames(1);
    return a;
  }
};

TEST_F(AnimatorStateHooksTest, AttackBookkeepingOnARigWithoutIsMainWarnsNothing) {
  engine::Animator& a = Enemy();
  a.SetBool("isAttack", true);
  a.SetBool("isSpecialAttack", true);
  StepFrames(2);
  EXPECT_TRUE(a.GetBool("InAttackState"));
  EXPECT_TRUE(a.GetBool("AttackInProcces"));
  const std::set<int> ids = {0, 1, 2};
  EXPECT_TRUE(ids.count(a.GetInteger("attackAnimID")));
  // One second is past Swing's 0.5 s, so the machine has been left. isAttack has to be cleared as
  // well, or the any-state transition would start Fight again.
  RunFor(1.0f);
  EXPECT_FALSE(a.GetBool("InAttackState"));
  EXPECT_FALSE(a.GetBool("AttackInProcces"));
  EXPECT_FALSE(a.GetBool("isAttack"));
  EXPECT_FALSE(a.GetBool("isSpecialAttack"));
  // No "IsMain": asked with HasParameter, so no warning about a missing parameter was logged.
  for (const auto& line : engine.log->Lines()) EXPECT_EQ(line.Text.find("IsMain"), std::string::npos) << line.Text;
}

TEST_F(AnimatorStateHooksTest, RandomVariantsStayInTheirRange) {
  std::set<float> seen;
  // Each new rig draws IdleID on entering Idle. If the three values are equally likely, 40 rigs
  // miss one of them with a chance of about 3 * (2/3)^40, far below one in a million.
  for (int i = 0; i < 40; ++i) {
    engine::Animator& a = Enemy();
    seen.insert(a.GetFloat("IdleID"));
  }
  EXPECT_EQ(seen, (std::set<float>{0.0f, 1.0f, 2.0f}));
  // An empty list gives 0; a count of 0 or 1 gives 0.
  RandomAnimBehaviour empty({"attackAnimID", {}});
  engine::Animator& a = Enemy();
  // The 5 makes the hook's write visible: were nothing written, the 5 would remain.
  a.SetInteger("attackAnimID", 5);
  empty.OnStateEnter(a, {}, 0);
  EXPECT_EQ(a.GetInteger("attackAnimID"), 0);
  RandomAnimationStateBehaviour one({"IdleID", 1});
  one.OnStateEnter(a, {}, 0);
  EXPECT_EQ(a.GetFloat("IdleID"), 0.0f);
}

TEST_F(AnimatorStateHooksTest, RandomTimeSwitchRunsWhileInsideAndEndsWithTheAnimator) {
  // Probability 0: the first choice stays.
  {
    // The second that follows spans ten waits of 100 ms, so a switch that ignored the probability
    // would almost surely show among 1000 variants.
    engine::Animator& a = Enemy({"Variant", 1000, {100, 100}, 0.0f});
    a.SetBool("Wait", true);
    StepFrames(2);
    const float first = a.GetFloat("Variant");
    RunFor(1.0f);
    EXPECT_EQ(a.GetFloat("Variant"), first);
  }
  // Probability 1: a new draw after every interval.
  engine::Animator& a = Enemy({"Variant", 1000, {100, 100}, 1.0f});
  a.SetBool("Wait", true);
  StepFrames(2);
  std::set<float> values;
  for (int i = 0; i < 10; ++i) {
    values.insert(a.GetFloat("Variant"));
    // 0.11 s is just over the 100 ms wait, which leaves time for a switch between two samples.
    RunFor(0.11f);
  }
  // Ten draws out of 1000 rarely repeat; asking for more than 5 different values leaves room for
  // chance.
  EXPECT_GT(values.size(), 5u);
  // Leaving the machine ends the routine after its current wait (one switch may still come).
  a.SetBool("Wait", false);
  StepFrames(1);
  // 0.2 s outlasts the 100 ms wait that may still be pending, so the value read next is the final
  // one.
  RunFor(0.2f);
  const float left = a.GetFloat("Variant");
  RunFor(1.0f);
  EXPECT_EQ(a.GetFloat("Variant"), left);
  // Destroyed inside the machine: the routine holds it by handle and just ends.
  engine::Animator& b = Enemy({"Variant", 1000, {100, 100}, 1.0f});
  b.SetBool("Wait", true);
  StepFrames(2);
  // No check follows: what counts is that another second, ten waits long, runs through with the
  // animator gone.
  world.Destroy(b.GetGameObject());
  RunFor(1.0f);
}

TEST_F(AnimatorStateHooksTest, ACastTriggersTheAnimatedWeaponOncePerCast) {
  engine::Animator& bot = Enemy();
  engine::GameObject& weaponObject = world.CreateObject("Weapon");
  engine::Animator& weapon = weaponObject.AddComponent<engine::Animator>();
  int attacks = 0;
  // Counts entries into the weapon's Attack state, which is how often its trigger was taken. It
  // writes to a local of the test, so the weapon must not enter Attack after the test's body ends.
  struct Count final : engine::StateHook {
    explicit Count(int* n) : N(n) {}
    void OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&, int) override { ++*N; }
    int* N;
  };
  const engine::StateHookCatalog counting = {
      {"Count", [&attacks] { return std::unique_ptr<engine::StateHook>(std::make_unique<Count>(&attacks)); }}};
  weapon.SetController(engine::ReadAnimatorController(R"({"name": "Weapon",
    "parameters": [{"name": "AttackSpeed", "type": "float"}, {"name": "WeaponAttack", "type": "trigger"}],
    "layers": [{"name": "Base", "machine": {"defaultState": "Idle", "states": [{"name": "Idle", "loop": true},
      {"name": "Attack", "hooks": ["Count"], "transitions": [{"to": "Idle", "exitTime": 1}]}]},
      "anyState": [{"to": "Attack", "conditions": [{"parameter": "WeaponAttack", "mode": "if"}]}]}]})",
                                                       counting));
  // The weapon's animator comes first and the bot's second; both have the same type, so swapping
  // them would still compile.
  weaponObject.AddComponent<AnimatedBotWeapon>().SetAnimators(&weapon, &bot);
  StepFrames(1);
  // A cast that lasts several frames triggers the weapon once.
  bot.SetBool("Cast", true);
  StepFrames(2);
  bot.SetBool("Cast", false);
  EXPECT_TRUE(bot.GetBool("InMagicCast"));
  StepFrames(10);
  EXPECT_EQ(weapon.GetFloat("AttackSpeed"), 2.0f);  // the cast's speed on layer 1
  // The cast takes 1 s / 2 = 0.5 s, so it ends within this second and InMagicCast falls.
  RunFor(1.0f);
  EXPECT_FALSE(bot.GetBool("InMagicCast"));
  EXPECT_EQ(attacks, 1);
  // A second cast, after the first has ended, triggers it again.
  bot.SetBool("Cast", true);
  StepFrames(2);
  bot.SetBool("Cast", false);
  RunFor(1.5f);
  EXPECT_EQ(attacks, 2);
}

TEST(AnimationClipOverridesTest, NamesMatchExactly) {
  auto base = std::make_shared<engine::AnimationClip>(engine::AnimationClip{"Attack", 1.0f, {}});
  auto other = std::make_shared<engine::AnimationClip>(engine::AnimationClip{"Swing", 1.0f, {}});
  AnimationClipOverrides overrides(1);
  // A null second half means that the clip is not overridden, so Get answers null both for this
  // pair and for a name that is not in the list.
  overrides.Pairs().push_back({base, nullptr});
  // The name differs from "Attack" in case alone, so it finds no match and leaves that pair as it
  // was.
  overrides.Set("attack", other);
  EXPECT_EQ(overrides.Get("Attack"), nullptr);
  EXPECT_EQ(overrides.Get("Nothing"), nullptr);
  overrides.Set("Attack", other);
  EXPECT_EQ(overrides.Get("Attack"), other);
  // Set replaces the second half of the pair; the base clip stays as its key.
  EXPECT_EQ(overrides.Pairs().front().first, base);
}

}  // namespace
}  // namespace cairn
