#include "client/ai/projectiles/pooled_projectile.h"

#include <stdexcept>

#include "client/character/combat/damageable.h"
#include "logic/items/equipment_defs.h"
#include "logic/survival/armor_info.h"
#include "logic/survival/damage_calculator.h"

namespace cairn {

void ThrowUnsupportedStart(const char* className, const char* start) {
  throw std::logic_error(std::string(className) + " has no " + start + ": its type is requested on the wrong path");
}

bool PooledProjectile::ApplyHit(IDamageable& receiver, AttackInfo attack, const std::string& ownerNameKey,
                                SharedLogicRandom& random, DamageRandomObject& randomDamage) {
  attack.AttackSourceNameKey = ownerNameKey;
  attack.IsRemoteAttack = true;
  const ArmorInfo armor = receiver.GetArmorInfo();
  const Damage damage = DamageCalculator::ProceedDamage(std::move(attack), armor, random, randomDamage);
  return receiver.Damage(damage, &GetTransform());
}

}  // namespace cairn
