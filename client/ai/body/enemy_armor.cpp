/*
 * Copies an enemy definition's defence numbers one by one into the record the damage calculation
 * reads, so a new kind of defence needs a line of its own here.
 */
#include "client/ai/body/enemy_armor.h"

#include "logic/locations/island_object_defs.h"

namespace cairn {

ArmorInfo EnemyArmor(const EnemyConfig& enemy) {
  ArmorInfo armor;
  armor.PhysArm = static_cast<float>(enemy.PhysArm);
  armor.ElemArm = static_cast<float>(enemy.ElemArm);
  armor.PierceArm = static_cast<float>(enemy.PierceArm);
  armor.PoisonArm = static_cast<float>(enemy.PoisonArm);
  armor.BleedingArm = static_cast<float>(enemy.BleedingArm);
  armor.Evasion = static_cast<float>(enemy.Evasion);
  // The two names differ, but the value is passed on unscaled, as are the resists below.
  armor.CritMultDefence = enemy.CritDamageDefence;
  armor.PhysicalResist = enemy.PhysicalResist;
  armor.ElementalResist = enemy.ElementalResist;
  armor.PierceResist = enemy.PierceResist;
  armor.PoisonResist = enemy.PoisonResist;
  armor.BleedingResist = enemy.BleedingResist;
  armor.Tags = enemy.Tags;
  return armor;
}

}  // namespace cairn
