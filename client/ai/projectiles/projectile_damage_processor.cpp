/*
 * Settles one throw against the single target chosen at construction. TryProcess reads the
 * target's position and armour at the moment of landing, so movement and equipment changes during
 * the flight count, while the attack stays as it was at the throw.
 */
#include "client/ai/projectiles/projectile_damage_processor.h"

#include <utility>

#include "client/character/combat/damageable.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "logic/survival/armor_info.h"

namespace cairn {

ProjectileDamageProcessor::ProjectileDamageProcessor(engine::Transform* source, engine::Transform* target,
                                                     AttackInfo attackInfo, SharedLogicRandom& random,
                                                     DamageRandomObject randomDamage)
    : _source(source),
      _target(target),
      _damageable(target != nullptr ? target->GetGameObject().GetComponent<IDamageable>() : nullptr),
      _attackInfo(std::move(attackInfo)),
      _random(&random),
      _randomDamage(randomDamage) {}

// The distance includes height: with a Range of 2, a flight ending 1.2 above the target's position
// reaches only 1.6 sideways.
void ProjectileDamageProcessor::TryProcess(engine::Vector3 currentPos) {
  IDamageable* damageable = _damageable.Get();
  const engine::Transform* target = _target.Get();
  if (damageable == nullptr || target == nullptr) return;
  if (engine::Vector3::Distance(currentPos, target->Position()) > Range()) return;
  const ArmorInfo armor = damageable->GetArmorInfo();
  const Damage damage = DamageCalculator::ProceedDamage(_attackInfo, armor, *_random, _randomDamage);
  // The source may be null here, because the thrower can be destroyed while its projectile is in
  // the air.
  damageable->Damage(damage, _source.Get());
}

}  // namespace cairn
