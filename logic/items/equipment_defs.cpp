/*
 * Answers questions about a weapon or an attack: penetration by damage stat, summed damage, icon
 * name and model name. Weapon::GetAttackInfo copies the definition's numbers into a separate
 * AttackInfo, which the penetration getters then read, so changing a snapshot leaves the weapon
 * alone.
 */
#include "logic/items/equipment_defs.h"

#include <string>
#include <utility>

#include "core/events/event_errors.h"
#include "core/records/enum.h"

namespace cairn {
namespace {

// Never returns, which lets the switches below end in a default without a value. A stat without an
// enum name is shown by its number.
[[noreturn]] void NotADamageStat(Stats stat) {
  const auto name = EnumName(stat);
  throw NotImplementedError("no penetration for stat " +
                            (name ? std::string(*name) : std::to_string(static_cast<unsigned>(stat))));
}

// An id of "axe" without an override gives "axe_icon"; an override is used as it stands, with no
// suffix.
std::string IconName(const std::string& overrideIconName, const std::string& id) {
  return overrideIconName.empty() ? id + "_icon" : overrideIconName;
}

}  // namespace

int32_t AttackInfo::GetPabs(Stats damageType) const {
  switch (damageType) {
    case Stats::PhysicalDamage: return PhysPabs;
    case Stats::ElementalDamage: return ElemPabs;
    case Stats::PierceDamage: return PiercePabs;
    case Stats::PoisonDamage: return PoisonPabs;
    case Stats::BleedingDamage: return BleedingPabs;
    default: NotADamageStat(damageType);
  }
}

float AttackInfo::GetPpct(Stats damageType) const {
  switch (damageType) {
    case Stats::PhysicalDamage: return PhysPpct;
    case Stats::ElementalDamage: return ElemPpct;
    case Stats::PierceDamage: return PiercePpct;
    case Stats::PoisonDamage: return PoisonPpct;
    case Stats::BleedingDamage: return BleedingPpct;
    default: NotADamageStat(damageType);
  }
}

// One absolute point or any percentage above 0 is enough. A stat that is no damage stat throws
// from GetPabs before the percentage is read.
bool AttackInfo::HasPenetration(Stats damageType) const {
  return GetPabs(damageType) >= 1 || GetPpct(damageType) > 0.0f;
}

// Float addition is not associative, so regrouping the terms could change the last bits of the
// sum.
float AttackInfo::GetSumDamage() const {
  float sum = PhysD + ElemD;
  sum = sum + PierceD;
  sum = sum + PoisonD;
  return sum + BleedingD;
}

// Fields outside the parameter list keep their defaults, so penetrations and critical values are 0
// and PrefabName is empty.
Weapon::Weapon(float physD, float elemD, float pierceD, float poisonD, float bleedingD, float accuracy, float range,
               int32_t gearScore, List<std::string> effectSprites, float overrideReachDistance,
               float findTargetRadius, std::string projectilePrefab, float projectileSpeed,
               float projectileFlyDistance, Nullable<SharedVector3> projectileOffset)
    : GameItemDef(std::string(), RarityType::norarity, 0),
      PhysD(physD),
      ElemD(elemD),
      PierceD(pierceD),
      PoisonD(poisonD),
      BleedingD(bleedingD),
      Accuracy(accuracy),
      Range(range),
      GearScore(gearScore),
      EffectsSprites(std::move(effectSprites)),
      FindTargetRadius(findTargetRadius),
      OverrideReachDistance(overrideReachDistance),
      ProjectilePrefab(std::move(projectilePrefab)),
      ProjectileSpeed(projectileSpeed),
      ProjectileFlyDistance(projectileFlyDistance),
      ProjectileOffset(std::move(projectileOffset)) {}

// Copied name by name because the two types order their fields differently; a field added to both
// types reaches the snapshot only with a line here.
AttackInfo Weapon::GetAttackInfo() const {
  AttackInfo info;
  info.ItemType = ItemType;
  info.PhysD = PhysD;
  info.ElemD = ElemD;
  info.PierceD = PierceD;
  info.PoisonD = PoisonD;
  info.BleedingD = BleedingD;
  info.PhysPabs = PhysPabs;
  info.PhysPpct = PhysPpct;
  info.ElemPabs = ElemPabs;
  info.ElemPpct = ElemPpct;
  info.PiercePabs = PiercePabs;
  info.PiercePpct = PiercePpct;
  info.PoisonPabs = PoisonPabs;
  info.PoisonPpct = PoisonPpct;
  info.BleedingPabs = BleedingPabs;
  info.BleedingPpct = BleedingPpct;
  info.Accuracy = Accuracy;
  info.CritChance = CritChance;
  info.CritMult = CritMult;
  info.Range = Range;
  info.ApS = ApS;
  info.Tags = Tags;
  return info;
}

// Adds in the same order as AttackInfo::GetSumDamage, so a weapon and its fresh snapshot give the
// same sum.
float Weapon::GetSumDamage() const {
  float sum = PhysD + ElemD;
  sum = sum + PierceD;
  sum = sum + PoisonD;
  return sum + BleedingD;
}

std::string Weapon::GetIconName() const { return IconName(OverrideIconName, Id); }

void Weapon::CairnOnAfterDeserialize() {
  // Id must already be filled in, since it is the fallback.
  if (PrefabName.empty()) PrefabName = Id;
}

std::string ArmorDef::GetIconName() const { return IconName(OverrideIconName, Id); }

}  // namespace cairn
