/*
 * Works out one attack by filling in the five damage amounts, then rolling for a hit, then for a
 * critical, and filling the amounts again from multiplied raw damage if the critical lands. Both
 * rolls go through the same accumulator step, which rewrites the carry and the counter in the
 * caller's DamageRandomObject, so the caller has to keep that object between attacks. The order of
 * rolls and random draws is part of the result: changing it gives other outcomes for the same
 * random source.
 */
#include "logic/survival/damage_calculator.h"

#include <algorithm>
#include <cmath>

#include "logic/items/game_items_stack.h"

namespace cairn {
namespace {

// FillDamages uses one index for this array and its own two, so the order here must match the
// order there.
constexpr Stats kDamageTypes[] = {Stats::PhysicalDamage, Stats::ElementalDamage, Stats::PierceDamage,
                                  Stats::PoisonDamage, Stats::BleedingDamage};

// Two decimal places, halves to even, through double as the increments always were.
float RoundToHundredths(float value) {
  return static_cast<float>(std::nearbyint(static_cast<double>(value) * 100.0) / 100.0);
}

// The flat part of the penetration comes off first, and the percentage applies to what is left:
// armour 50 with pabs 10 and ppct 0.25 gives 40, then 30. Penetration beyond the armour stops at 0
// and adds no damage.
float EffectiveArmor(float armor, int32_t pabs, float ppct) {
  const float afterAbs = armor - static_cast<float>(pabs);
  const float result = afterAbs - ppct * afterAbs;
  return result < 0.0f ? 0.0f : result;
}

// The five per-type damages, in type order.
void FillDamages(Damage& out, const AttackInfo& attack, const ArmorInfo& defence) {
  float* targets[] = {&out.PhysicalDamage, &out.ElementalDamage, &out.PierceDamage, &out.PoisonDamage,
                      &out.BleedingDamage};
  float* percents[] = {&out.PhysDReducePercent, &out.ElemDReducePercent, &out.PierceDReducePercent,
                       &out.PoisonDReducePercent, &out.BleedingDReducePercent};
  for (size_t i = 0; i < 5; ++i)
    *targets[i] = DamageCalculator::CalculateResultDamage(kDamageTypes[i], attack, defence, *percents[i]);
}

}  // namespace

DamageRandomObject DamageRandomObject::Random(SharedLogicRandom& random) {
  DamageRandomObject r;
  // The four draws must keep this order, since each takes the next value of the shared random
  // source.
  r.AttackChanceTimesIncrement = random.Next(0, 10);
  r.CriticalChanceTimesIncrement = random.Next(0, 10);
  r.CurrAttackChanceIncrement = random.NextFloat(0.0f, 1.0f);
  r.CurrCriticalChanceIncrement = random.NextFloat(0.0f, 1.0f);
  r.MissCountInLine = 0;
  return r;
}

float DamageCalculator::ClampProbability(float value) {
  if (value > MaxHitChance) return MaxHitChance;
  if (value < MinHitChance) return MinHitChance;
  return value;
}

bool DamageCalculator::ProceedPseudoProbability(SharedLogicRandom& random, float chance, float& chanceIncrement,
                                                int32_t& timesIncrement) {
  // The chance is clamped before the carry is added, so even a chance of 0 or less moves the
  // accumulator by 0.03 a roll. With chance 0.3 and carry 0.9 the sum is 1.2: success, and 0.2 is
  // carried on. A sum of exactly 1 fails and is carried whole.
  const float sum = ClampProbability(chance) + chanceIncrement;
  chanceIncrement = sum > 1.0f ? sum - 1.0f : sum;
  ++timesIncrement;
  // The redraw replaces only the carry for later rolls; this roll's outcome still comes from the
  // sum above.
  if (timesIncrement > MaxIncrementTimes) {
    chanceIncrement = RoundToHundredths(random.NextFloat(0.0f, 1.0f));
    timesIncrement = 0;
  }
  return sum > 1.0f;
}

float DamageCalculator::GetTotalArmorResult(float armorValue, const AttackInfo& weapon, Stats damageType) {
  return EffectiveArmor(armorValue, weapon.GetPabs(damageType), weapon.GetPpct(damageType));
}

float DamageCalculator::CalculateResultDamage(Stats attackType, const AttackInfo& attackStats,
                                              const ArmorInfo& defenceStats, float& dmgReducePercent) {
  dmgReducePercent = 0;
  float raw = 0;
  float armor = 0;
  float resist = 0;
  switch (attackType) {
    case Stats::PhysicalDamage:
      raw = attackStats.PhysD, armor = defenceStats.PhysArm, resist = defenceStats.PhysicalResist;
      break;
    case Stats::ElementalDamage:
      raw = attackStats.ElemD, armor = defenceStats.ElemArm, resist = defenceStats.ElementalResist;
      break;
    case Stats::PierceDamage:
      raw = attackStats.PierceD, armor = defenceStats.PierceArm, resist = defenceStats.PierceResist;
      break;
    case Stats::PoisonDamage:
      raw = attackStats.PoisonD, armor = defenceStats.PoisonArm, resist = defenceStats.PoisonResist;
      break;
    case Stats::BleedingDamage:
      raw = attackStats.BleedingD, armor = defenceStats.BleedingArm, resist = defenceStats.BleedingResist;
      break;
    // Leaves before the armour step, which raises an error for a stat that is no damage type.
    default:
      return 0;
  }
  // Must come before the minimum of 1 below, or each type the weapon lacks would add a point of
  // damage.
  if (raw == 0.0f) return 0;
  // Resist is a multiplier on the raw damage: 1 lets all of it through, 0.5 half. Raw 20 with
  // resist 0.5 and remaining armour 4 gives 6; raw 3 with resist 1 and armour 10 is lifted to 1.
  const float scaled = raw * std::max(resist, 0.0f);
  const float result = scaled - GetTotalArmorResult(armor, attackStats, attackType);
  return result < 1.0f ? 1.0f : result;
}

bool DamageCalculator::GetIsHit(const AttackInfo& attack, const ArmorInfo& defence, SharedLogicRandom& random,
                                DamageRandomObject& rnd) {
  // No roll takes place here, so the hit carry, its counter and the miss streak stay as they were.
  if (attack.IgnoreEvasion) return true;
  // Accuracy and evasion are in percentage points: 80 against 30 gives 0.5. Evasion above accuracy
  // makes this negative, and the roll clamps it to 0.03.
  const float chance = (std::max(attack.Accuracy, 1.0f) - defence.Evasion) / 100.0f;
  const bool hit = ProceedPseudoProbability(random, chance, rnd.CurrAttackChanceIncrement, rnd.AttackChanceTimesIncrement);
  rnd.MissCountInLine = hit ? 0 : rnd.MissCountInLine + 1;
  return hit;
}

bool DamageCalculator::GetIsCriticalHit(const AttackInfo& attack, SharedLogicRandom& random, DamageRandomObject& rnd) {
  return ProceedPseudoProbability(random, attack.CritChance, rnd.CurrCriticalChanceIncrement,
                                  rnd.CriticalChanceTimesIncrement);
}

Damage DamageCalculator::ProceedDamage(AttackInfo attack, const ArmorInfo& defence, SharedLogicRandom& random,
                                       DamageRandomObject& rnd) {
  Damage result;
  FillDamages(result, attack, defence);
  result.ItemType = attack.ItemType;
  result.EquipDamage = attack.EquipD;
  result.Source = attack.AttackSourceNameKey;
  result.WeaponPhysPenetration = attack.HasPenetration(Stats::PhysicalDamage);
  result.WeaponElemPenetration = attack.HasPenetration(Stats::ElementalDamage);
  result.WeaponPiercePenetration = attack.HasPenetration(Stats::PierceDamage);
  result.WeaponPoisonPenetration = attack.HasPenetration(Stats::PoisonDamage);
  result.WeaponBleedingPenetration = attack.HasPenetration(Stats::BleedingDamage);
  result.TotalDamageBeforeArmor = TruncateToInt32(attack.GetSumDamage());
  // An attack without an item type returns its plain damage here: it cannot miss or be critical,
  // and the roll state does not move.
  if (attack.ItemType == ItemType::None) return result;

  if (!GetIsHit(attack, defence, random, rnd)) {
    // A miss returns a fresh Damage, so the amounts, source and penetration flags filled in above
    // are dropped. The critical roll is skipped too, so its accumulator advances on hits only.
    Damage miss;
    miss.IsMiss = true;
    return miss;
  }
  result.IsCritical = GetIsCriticalHit(attack, random, rnd);
  if (result.IsCritical) {
    // The floor of 1 keeps critical defence from making a critical weaker than a normal hit: 2.0
    // against 1.5 gives 1, not 0.5.
    const float multiplier = std::max(attack.CritMult - defence.CritMultDefence, 1.0f);
    attack.PhysD *= multiplier;
    attack.ElemD *= multiplier;
    attack.PierceD *= multiplier;
    attack.PoisonD *= multiplier;
    attack.BleedingD *= multiplier;
    // The amounts are computed anew, not multiplied, because armour is subtracted after the
    // multiplier: raw 20 against armour 15 deals 5, and doubled it deals 25, not 10. The attack
    // was passed by value, so the caller's copy keeps its raw damage.
    FillDamages(result, attack, defence);
  }
  result.IsRemote = attack.IsRemoteAttack;
  return result;
}

}  // namespace cairn
