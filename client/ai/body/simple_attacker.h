#pragma once
// The melee attacker every enemy body carries. The bot states say whether to attack and whom
// (SetInputs); each frame OnUpdate lets the animator swing ("isAttack") once the pause after the
// previous swing has passed, and fits the swing to the attack rate: a clip shorter than one period
// (1 / ApS) plays at its own speed ("AttackSpeed" 1) and the attacker waits the rest of the
// period; a longer one is sped up to fill exactly one period. The body is in a swing while its
// animator's layer 1 plays a state tagged "Stoped". The first swing is never delayed.
//
// The swing's clip calls Attack at its moment of impact: the hit is resolved against the stored
// target's armour with the attacker's own roll state and the random that all attackers of a world
// share (made once, never reseeded); the target applies it (the player through the logic's damage
// command). A target dropped by SetInputs(false, ...) or destroyed is no target.
//
//   attacker.Init(animator, weapon, attackInfo, effects, "crab_name", &body.GetTransform());
//   attacker.SetInputs(true, player);   // from the state
//   attacker.OnUpdate(deltaTime);       // from the body, every frame
//
// Main thread only.

#include <limits>
#include <string>

#include "core/random/shared_logic_random.h"
#include "engine/scene/engine_object.h"
#include "logic/items/equipment_defs.h"
#include "logic/survival/damage_calculator.h"

namespace cairn {

class IDamageable;
class ITemporaryEffectHandler;
namespace engine {
class Animator;
class Transform;
class World;
struct AnimatorStateInfo;
}  // namespace engine

class SimpleAttacker {
 public:
  // The random all attackers of a world draw their hits from.
  static SharedLogicRandom& SharedRandom(engine::World& world);

  // The animator attack id ("AttackID"); set before Init.
  int AttackID = 0;
  // Attack attempts so far.
  int AttackCount = 0;

  // Writes "AttackID" and "AttackSpeed" 1, and draws the attacker's own roll state from the
  // shared random. The effect handler may be null (no bonuses).
  void Init(engine::Animator& anim, const Weapon& weapon, const AttackInfo& attackInfo,
            ITemporaryEffectHandler* temporaryEffects, std::string ownerObjectNameKey,
            engine::Transform* entityTransform);

  void SetInputs(bool isAttack, IDamageable* target);
  void OnUpdate(float deltaTime);

  // The weapon's attack with the raw equipment damage and the effects' bonuses.
  AttackInfo CurrentAttackInfo() const;
  bool Attack() { return Attack(CurrentAttackInfo()); }
  // False without a target; else whether the target took the resolved hit.
  bool Attack(AttackInfo attackStats);

  // The animator's "AttackInProcces".
  bool AttackProceed() const;
  float AttackDuration() const { return 1.0f / CurrentAttackInfo().ApS; }
  ItemType GetWeaponType() const { return _weapon.ItemType; }

  // Seconds the attacker waits after a swing before the next one.
  float AttackRateTime() const { return _attackRateTime; }
  bool IsAttackInProgress() const { return _isAttackInProgress; }
  const DamageRandomObject& RandomDamage() const { return _randomDamage; }

 private:
  void SetSpeedMultiplier(const engine::AnimatorStateInfo& stateInfo);

  engine::Ref<IDamageable> _targetDamageable;
  ITemporaryEffectHandler* _temporaryEffectsHandler = nullptr;
  Weapon _weapon;
  engine::Ref<engine::Animator> _anim;
  engine::Ref<engine::Transform> _entityTransform;
  SharedLogicRandom* _random = nullptr;
  DamageRandomObject _randomDamage;
  bool _needSetAps = false;
  float _attackRateTime = 0.0f;
  float _timeSinceLastAttackEnd = std::numeric_limits<float>::max();
  bool _isAttackInProgress = false;
  bool _isAttack = false;
  std::string _ownerNameKey;
  AttackInfo _rawAttackInfo;
};

}  // namespace cairn
