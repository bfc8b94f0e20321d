#pragma once
// Small hooks on the states of the character animators that keep bools of the attack, jump and
// magic-cast animations in step with the states playing, and a parameter query.

#include <cstdint>

#include "engine/animation/animator_controller.h"

namespace cairn {

// "AttackInProcces" (AnimatorHashes::AttackInProcess) while its state plays.
class BotAttackState final : public engine::StateHook {
 public:
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layerIndex) override;
  void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layerIndex) override;
};

// JumpLoop from entering its state until the machine holding it is left.
class JumpLoopBehaviour final : public engine::StateHook {
 public:
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layerIndex) override;
  void OnStateMachineExit(engine::Animator& animator, std::int32_t stateMachinePathHash) override;
};

// Leaving the cast machine clears every bool of the cast, so the next cast starts clean.
class MagicCastStateBehaviour final : public engine::StateHook {
 public:
  void OnStateMachineExit(engine::Animator& animator, std::int32_t stateMachinePathHash) override;
};

struct AnimContainParam {
  // Any parameter of the animator has that name hash.
  static bool ContainsParam(const engine::Animator& animator, std::int32_t paramID);
};

}  // namespace cairn
