/*
 * Mirrors what an animator is playing into bool parameters on that same animator, which other code
 * can then read. The hooks keep no state of their own, so the parameters hold the whole result.
 * The attack flag drops when its state exits, while the jump and cast flags drop only when the
 * state machine is left.
 */
#include "client/character/components/character_state_hooks.h"

#include "client/character/animation/animator_hashes.h"
#include "engine/animation/animator.h"
#include "engine/engine_log.h"
#include "engine/scene/world.h"

namespace cairn {

void BotAttackState::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
  animator.SetBool(AnimatorHashes::AttackInProcess, true);
}

void BotAttackState::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
  animator.SetBool(AnimatorHashes::AttackInProcess, false);
}

void JumpLoopBehaviour::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
  animator.SetBool(AnimatorHashes::JumpLoop, true);
}

// Moving between states inside the machine leaves the flag true, since no exit of a single state
// clears it.
void JumpLoopBehaviour::OnStateMachineExit(engine::Animator& animator, std::int32_t) {
  animator.GetWorld().Log().Log("animator JumpLoop false");
  animator.SetBool(AnimatorHashes::JumpLoop, false);
}

void MagicCastStateBehaviour::OnStateMachineExit(engine::Animator& animator, std::int32_t) {
  for (const std::int32_t hash : {AnimatorHashes::MagicStartCast, AnimatorHashes::MagicEndCast,
                                  AnimatorHashes::MagicAttackEnd, AnimatorHashes::MagicCastProceed,
                                  AnimatorHashes::StopCast, AnimatorHashes::BattleRoar}) {
    animator.SetBool(hash, false);
  }
}

// Compares hashes in a linear scan; an animator without parameters gives false.
bool AnimContainParam::ContainsParam(const engine::Animator& animator, std::int32_t paramID) {
  for (const auto& parameter : animator.Parameters()) {
    if (parameter.Hash == paramID) return true;
  }
  return false;
}

}  // namespace cairn
