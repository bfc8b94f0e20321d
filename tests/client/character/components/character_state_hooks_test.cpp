// The small hooks of the character animators, as the animator plays their states, and the
// parameter query.

#include "client/character/components/character_state_hooks.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "client/character/animation/animator_hashes.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/scene/game_object.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using engine::AnimatorConditionMode;

// Plays a tiny animator controller and watches what the hooks under test do to its bool
// parameters. Rig builds the controller with one hook on the inner state, one on the machine
// around it, or both; Enter and Leave then drive it in and out by raising a transition's bool for
// two frames. The tests read the flags through AnimatorHashes, so the parameter names in Rig have
// to match those constants.
class CharacterStateHooksTest : public engine::test::EngineTest {
 protected:
  // Idle -> (go) -> a machine "Inner" holding the hooked state -> (back) -> Idle.
  engine::Animator& Rig(engine::StateHookFactory stateHook, engine::StateHookFactory machineHook) {
    engine::AnimatorControllerDefinition d;
    d.Name = "Hooks";
    // The spelling AttackInProcces matters, as the parameter is found by the hash of its name.
    // AggroState is left out on purpose: the parameter query needs one that is absent.
    for (const char* name : {"go", "back", "AttackInProcces", "JumpLoop", "MagicStartCast", "MagicEndCast",
                             "MagicAttackEnd", "MagicCastProceed", "StopCast", "BattleRoar"}) {
      engine::AnimatorParameterDefinition p;
      p.Name = name;
      p.Type = engine::AnimatorParameterType::Bool;
      d.Parameters.push_back(std::move(p));
    }
    // A transition with a single condition: it is taken while the named bool is true.
    const auto to = [](const char* destination, const char* when) {
      engine::AnimatorTransitionDefinition t;
      t.Destination = destination;
      engine::AnimatorConditionDefinition c;
      c.Parameter = when;
      c.Mode = AnimatorConditionMode::If;
      t.Conditions.push_back(std::move(c));
      return t;
    };
    engine::AnimatorLayerDefinition layer;
    layer.Name = "Base";
    layer.Machine.DefaultState = "Idle";
    engine::AnimatorStateDefinition idle;
    idle.Name = "Idle";
    // The destination is the machine, not a state, so entering it lands on its default state,
    // Hooked.
    idle.Transitions = {to("Inner", "go")};
    engine::AnimatorStateDefinition hooked;
    hooked.Name = "Hooked";
    // An empty factory has no Make and adds no hook, which is how a test passes {} for the side it
    // does not use.
    if (stateHook.Make) hooked.Hooks = {std::move(stateHook)};
    // Idle lies outside Inner, so this one transition leaves both the state and its machine, and
    // the exit hooks of both are due.
    hooked.Transitions = {to("Idle", "back")};
    engine::AnimatorStateMachineDefinition inner;
    inner.Name = "Inner";
    inner.DefaultState = "Hooked";
    // The definitions are moved from the inside out, so each must be complete before it is handed
    // to its parent; later changes to the local would be lost.
    inner.States = {std::move(hooked)};
    if (machineHook.Make) inner.Hooks = {std::move(machineHook)};
    layer.Machine.States = {std::move(idle)};
    layer.Machine.Machines = {std::move(inner)};
    d.Layers.push_back(std::move(layer));
    auto& anim = world.CreateObject("Rig").AddComponent<engine::Animator>();
    anim.SetController(engine::AnimatorController::Build(std::move(d)));
    return anim;
  }
  // Into the hooked state, then out of its machine.
  void Enter(engine::Animator& anim) {
    anim.SetBool("go", true);
    StepFrames(2);
    // Left true, go would send the animator back into Inner as soon as Leave had brought it to
    // Idle.
    anim.SetBool("go", false);
  }
  void Leave(engine::Animator& anim) {
    anim.SetBool("back", true);
    StepFrames(2);
    // Lowered so that a later Enter can stay in the hooked state.
    anim.SetBool("back", false);
  }
};

TEST_F(CharacterStateHooksTest, TheAttackFlagFollowsItsState) {
  engine::Animator& anim = Rig(engine::MakeHookFactory<BotAttackState>("BotAttackState"), {});
  Enter(anim);
  EXPECT_TRUE(anim.GetBool(AnimatorHashes::AttackInProcess));
  Leave(anim);
  EXPECT_FALSE(anim.GetBool(AnimatorHashes::AttackInProcess));
}

TEST_F(CharacterStateHooksTest, TheJumpLoopFlagDropsWhenItsMachineIsLeft) {
  engine::Animator& anim = Rig(engine::MakeHookFactory<JumpLoopBehaviour>("JumpLoopBehaviour"),
                               engine::MakeHookFactory<JumpLoopBehaviour>("JumpLoopBehaviour"));
  Enter(anim);
  EXPECT_TRUE(anim.GetBool(AnimatorHashes::JumpLoop));
  Leave(anim);
  EXPECT_FALSE(anim.GetBool(AnimatorHashes::JumpLoop));
}

TEST_F(CharacterStateHooksTest, LeavingTheCastMachineClearsEveryCastFlag) {
  engine::Animator& anim = Rig({}, engine::MakeHookFactory<MagicCastStateBehaviour>("MagicCastStateBehaviour"));
  Enter(anim);
  const std::int32_t flags[] = {AnimatorHashes::MagicStartCast,   AnimatorHashes::MagicEndCast,
                                AnimatorHashes::MagicAttackEnd,   AnimatorHashes::MagicCastProceed,
                                AnimatorHashes::StopCast,         AnimatorHashes::BattleRoar};
  // Raised by the test itself after entering, so each flag is known to be true and only leaving
  // the machine can account for its being false.
  for (const std::int32_t flag : flags) anim.SetBool(flag, true);
  Leave(anim);
  for (const std::int32_t flag : flags) EXPECT_FALSE(anim.GetBool(flag)) << flag;

  // StopCast has just been cleared, so this shows that the query asks whether the parameter
  // exists, not whether it is true.
  EXPECT_TRUE(AnimContainParam::ContainsParam(anim, AnimatorHashes::StopCast));
  EXPECT_FALSE(AnimContainParam::ContainsParam(anim, AnimatorHashes::AggroState));
}

}  // namespace
}  // namespace cairn
