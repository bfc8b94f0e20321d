/*
 * Compares the enemy's cast flag with last frame's and, on the change from false to true, sets the
 * weapon's speed and then fires its attack.
 */
#include "client/ai/bot/animated_bot_weapon.h"

#include "client/character/animation/animator_hashes.h"

namespace cairn {

void AnimatedBotWeapon::Update() {
  engine::Animator* bot = botAnimator_.Get();
  engine::Animator* weapon = animator_.Get();
  if (bot == nullptr || weapon == nullptr) return;
  const bool cast = bot->GetBool(AnimatorHashes::InMagicCast);
  if (cast && !inMagicCast_) {
    const engine::AnimatorStateInfo state = bot->GetCurrentAnimatorStateInfo(1);
    weapon->SetFloat(AnimatorHashes::AttackSpeed, state.Speed * state.SpeedMultiplier);
    weapon->SetTrigger(AnimatorHashes::WeaponAttack);
  }
  // Remembered each frame, so a cast held over many frames fires once and the next needs the flag
  // to drop first.
  inMagicCast_ = cast;
}

}  // namespace cairn
