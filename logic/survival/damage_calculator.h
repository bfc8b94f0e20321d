#pragma once
// One attack against one defender: whether it hits, whether it is critical, and how much of each
// damage type gets through the armour. Stateless; the only state between attacks is the
// attacker's DamageRandomObject, passed in by reference.
//
// Hits and criticals are no independent coin flips but an accumulator: each roll adds the chance
// to a carried increment and succeeds when the sum passes 1, so successes come at the chance's
// rate and evenly spaced. The phase is redrawn every eleventh roll, which is the only time a roll
// draws from the random source; a replay therefore depends on how many rolls ran, not only on
// their outcomes.

#include <cstdint>
#include <string>

#include "core/random/shared_logic_random.h"
#include "core/records/record.h"
#include "core/records/value_types.h"
#include "logic/items/equipment_defs.h"
#include "logic/items/item_types.h"
#include "logic/survival/armor_info.h"
#include "logic/survival/stats.h"

namespace cairn {

// The result of one attack; written as an array of 24 (argument and result of the attack and
// damage commands).
struct Damage {
  float PhysicalDamage = 0;
  float ElementalDamage = 0;
  float PierceDamage = 0;
  float PoisonDamage = 0;
  float BleedingDamage = 0;
  bool IsMiss = false;
  bool IsCritical = false;
  cairn::ItemType ItemType = cairn::ItemType::All;
  bool IsRemote = false;
  Nullable<std::string> Source;  // name key of the attacker; the cause of death it gives
  float PhysDReducePercent = 0;
  float ElemDReducePercent = 0;
  float PierceDReducePercent = 0;
  float PoisonDReducePercent = 0;
  float BleedingDReducePercent = 0;
  bool WeaponPhysPenetration = false;
  bool WeaponElemPenetration = false;
  bool WeaponPiercePenetration = false;
  bool WeaponPoisonPenetration = false;
  bool WeaponBleedingPenetration = false;
  Nullable<List<int32_t>> Buffs;  // buff ids the hit may put on the target
  bool IsDodgeMiss = false;
  int32_t TotalDamageBeforeArmor = 0;  // raw sum, truncated, without the critical multiplier
  int32_t EquipDamage = 0;

  CAIRN_RECORD(Damage, "CommonModules.DamageCalculator+Damage", Struct, (0, PhysicalDamage), (1, ElementalDamage),
               (2, PierceDamage), (3, PoisonDamage), (4, BleedingDamage), (5, IsMiss), (6, IsCritical),
               (7, ItemType), (8, IsRemote), (9, Source), (10, PhysDReducePercent), (11, ElemDReducePercent),
               (12, PierceDReducePercent), (13, PoisonDReducePercent), (14, BleedingDReducePercent),
               (15, WeaponPhysPenetration), (16, WeaponElemPenetration), (17, WeaponPiercePenetration),
               (18, WeaponPoisonPenetration), (19, WeaponBleedingPenetration), (20, Buffs), (21, IsDodgeMiss),
               (22, TotalDamageBeforeArmor), (23, EquipDamage))
};

// The attacker's hit and critical streaks, carried from one attack to the next.
//
// A new streak starts with the hit accumulator full (0, 0, 1.0, 0, 0), as a new game's does: a
// roll succeeds only when chance + increment passes 1, so from an empty accumulator no chance
// of 1 or less could pass, and even a certain hit would miss its first roll. From a full one
// the first roll hits and the rolls after it come at the chance's rate.
struct DamageRandomObject {
  int32_t AttackChanceTimesIncrement = 0;    // hit rolls since the hit increment was redrawn
  int32_t CriticalChanceTimesIncrement = 0;  // the same for criticals
  float CurrAttackChanceIncrement = 1;
  float CurrCriticalChanceIncrement = 0;
  int32_t MissCountInLine = 0;  // misses in a row

  // A fresh state with a random phase: two counters in 0..9, then two increments in [0, 1].
  static DamageRandomObject Random(SharedLogicRandom& random);

  CAIRN_RECORD(DamageRandomObject, "CommonModules.DamageCalculator+DamageRandomObject", Struct,
               (0, AttackChanceTimesIncrement), (1, CriticalChanceTimesIncrement), (2, CurrAttackChanceIncrement),
               (3, CurrCriticalChanceIncrement), (4, MissCountInLine))
};

struct DamageCalculator {
  using ArmorInfo = cairn::ArmorInfo;
  using Damage = cairn::Damage;
  using DamageRandomObject = cairn::DamageRandomObject;

  static constexpr int32_t MaxIncrementTimes = 10;
  static constexpr float MinHitChance = 0.03f;
  static constexpr float MaxHitChance = 1.0f;

  // The whole attack; updates the roll state. Draws at most twice: the hit increment, then the
  // critical one, each only on a roll that redraws.
  static Damage ProceedDamage(AttackInfo attackWeapon, const ArmorInfo& defenceStats, SharedLogicRandom& random,
                              DamageRandomObject& pseudoRandomObject);
  // The hit roll alone (hit fields and MissCountInLine).
  static bool GetIsHit(const AttackInfo& attack, const ArmorInfo& defence, SharedLogicRandom& random,
                       DamageRandomObject& pseudoRandomObject);
  // The critical roll alone.
  static bool GetIsCriticalHit(const AttackInfo& attack, SharedLogicRandom& random,
                               DamageRandomObject& pseudoRandomObject);
  // One accumulator roll.
  static bool ProceedPseudoProbability(SharedLogicRandom& random, float chance, float& chanceIncrement,
                                       int32_t& timesIncrement);
  // The damage of one type that gets through: at least 1 when the raw damage is not 0; 0 for a
  // stat that is no damage type.
  static float CalculateResultDamage(Stats attackType, const AttackInfo& attackStats, const ArmorInfo& defenceStats,
                                     float& dmgReducePercent);
  // The armour after the attack's penetration of that type, never below 0. Any stat but the five
  // damage types raises NotImplementedError.
  static float GetTotalArmorResult(float armorValue, const AttackInfo& weapon, Stats damageType);
  static float ClampProbability(float value);
};

}  // namespace cairn
