/*
 * Decides each frame whether an enemy may swing and, when asked to strike, turns the weapon's
 * numbers into a hit on the stored target. The two halves meet only in stored state: SetInputs
 * leaves the wish and the target, OnUpdate reads the animator's layer and writes its parameters,
 * and Attack resolves the blow without asking whether a swing is running. Init comes first:
 * without an animator OnUpdate returns at once, and without the random Attack returns false.
 */
#include "client/ai/body/simple_attacker.h"

#include <utility>

#include "client/character/combat/character_attacker.h"
#include "client/character/combat/damageable.h"
#include "client/character/effects/temporary_effects.h"
#include "engine/animation/animator.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn {

namespace {

struct SimpleAttackerStatics {
  SharedLogicRandom Random;
};

constexpr int kAttackLayer = 1;
constexpr const char* kAttackTag = "Stoped";

}  // namespace

SharedLogicRandom& SimpleAttacker::SharedRandom(engine::World& world) {
  return world.Statics().Get<SimpleAttackerStatics>().Random;
}

void SimpleAttacker::Init(engine::Animator& anim, const Weapon& weapon, const AttackInfo& attackInfo,
                          ITemporaryEffectHandler* temporaryEffects, std::string ownerObjectNameKey,
                          engine::Transform* entityTransform) {
  _anim = &anim;
  _weapon = weapon;
  _rawAttackInfo = attackInfo;
  _temporaryEffectsHandler = temporaryEffects;
  _ownerNameKey = std::move(ownerObjectNameKey);
  _entityTransform = entityTransform;
  _random = &SharedRandom(anim.GetWorld());
  _randomDamage = DamageRandomObject::Random(*_random);
  anim.SetInteger("AttackID", AttackID);
  anim.SetFloat("AttackSpeed", 1.0f);
}

void SimpleAttacker::SetInputs(bool isAttack, IDamageable* target) {
  if (isAttack) {
    if (!_isAttack) _needSetAps = true;
    _targetDamageable = target;
  } else {
    // Letting go restarts the pause, so dropping and renewing the wish does not get round the
    // attack rate.
    if (_isAttack) _timeSinceLastAttackEnd = 0.0f;
    _targetDamageable = nullptr;
  }
  _isAttack = isAttack;
}

AttackInfo SimpleAttacker::CurrentAttackInfo() const {
  AttackInfo info = _weapon.GetAttackInfo();
  // The equipment damage comes from the attack info given to Init and replaces the weapon's own
  // before the effects add to it.
  info.EquipD = _rawAttackInfo.EquipD;
  if (_temporaryEffectsHandler != nullptr) _temporaryEffectsHandler->GetAttackWithEffects(info);
  return info;
}

bool SimpleAttacker::Attack(AttackInfo attackStats) {
  // Counted before the target is looked at, so a swing at nobody counts too.
  ++AttackCount;
  IDamageable* target = _targetDamageable.Get();
  if (target == nullptr || _random == nullptr) return false;
  attackStats.AttackSourceNameKey = _ownerNameKey;
  const ArmorInfo armor = target->GetArmorInfo();
  const Damage damage = DamageCalculator::ProceedDamage(std::move(attackStats), armor, *_random, _randomDamage);
  return target->Damage(damage, _entityTransform.Get());
}

bool SimpleAttacker::AttackProceed() const {
  const engine::Animator* anim = _anim.Get();
  return anim != nullptr && anim->GetBool("AttackInProcces");
}

void SimpleAttacker::OnUpdate(float deltaTime) {
  engine::Animator* anim = _anim.Get();
  if (anim == nullptr) return;
  const engine::AnimatorStateInfo stateInfo = anim->GetCurrentAnimatorStateInfo(kAttackLayer);
  const bool inAttack = stateInfo.IsTag(kAttackTag);
  // The swing has just ended: the pause starts now, and the next swing is to be fitted anew, since
  // effects may have changed the rate.
  if (_isAttackInProgress && !inAttack) {
    _timeSinceLastAttackEnd = 0.0f;
    _needSetAps = true;
  }
  _isAttackInProgress = inAttack;
  const bool mayAttack = _isAttack && _attackRateTime <= _timeSinceLastAttackEnd;
  anim->SetBool("isAttack", mayAttack);
  // The starting value is the largest float, which a frame's time leaves unchanged by rounding, so
  // the first swing passes the test above.
  _timeSinceLastAttackEnd += deltaTime;
  // Fitted once per swing, and only inside it, because elsewhere stateInfo describes another
  // state's clip.
  if (mayAttack && _needSetAps && inAttack) {
    SetSpeedMultiplier(stateInfo);
    _needSetAps = false;
  }
}

// The player's attacker paces its swings the same way; equal lengths play at speed 1 either way.
void SimpleAttacker::SetSpeedMultiplier(const engine::AnimatorStateInfo& stateInfo) {
  // Length shrinks as the state plays faster, so multiplying restores the clip's own length: 0.4 s
  // at speed 2 is a 0.8 s clip. At 1 attack per second that clip leaves a pause of 0.2 s; at 2 per
  // second it plays at speed 1.6 with no pause.
  const float clipTime = stateInfo.Length * stateInfo.SpeedMultiplier;
  const AttackPace pace = PaceOf(CurrentAttackInfo().ApS, clipTime);
  _attackRateTime = pace.RateTime;
  if (engine::Animator* anim = _anim.Get()) anim->SetFloat("AttackSpeed", pace.AnimatorSpeed.value_or(1.0f));
}

}  // namespace cairn
