#pragma once
// The player's and the bots' stats. One byte; 18 and 20 are no values. The stat modules
// (resolvers, bonus sums, temporary stat owners) are built with the survival modules; the items
// modules name stats in their definitions (equipment bonuses, damage kinds).

#include <cstdint>

#include "core/records/enum.h"

namespace cairn {

enum class Stats : uint8_t {
  Hunger = 0,
  Thirst = 1,
  Health = 2,
  AttackSpeed = 3,
  Accuracy = 4,
  Evasion = 5,
  PhysicalDefence = 6,
  ElementalDefence = 7,
  PierceDefence = 8,
  PhysicalDamage = 9,
  ElementalDamage = 10,
  PierceDamage = 11,
  Movespeed = 12,
  MaxHealth = 13,
  CritDamage = 14,
  CritChance = 15,
  Mastery = 16,
  CritDamageDefence = 17,
  CorpseTimeSpan = 19,
  Stamina = 21,
  MaxStamina = 22,
  PhysicalResist = 23,
  ElementalResist = 24,
  PierceResist = 25,
  MaxHunger = 26,
  MaxThirst = 27,
  PoisonDefence = 28,
  BleedingDefence = 29,
  PoisonDamage = 30,
  BleedingDamage = 31,
  PoisonResist = 32,
  BleedingResist = 33,
  InteractRadius = 34,
  FindNeutralRadius = 35,
  AutoMoveSpeed = 36,
  None = 255,
};
CAIRN_ENUM(Stats, "CommonModules.Stats", Hunger, Thirst, Health, AttackSpeed, Accuracy, Evasion, PhysicalDefence,
           ElementalDefence, PierceDefence, PhysicalDamage, ElementalDamage, PierceDamage, Movespeed, MaxHealth,
           CritDamage, CritChance, Mastery, CritDamageDefence, CorpseTimeSpan, Stamina, MaxStamina, PhysicalResist,
           ElementalResist, PierceResist, MaxHunger, MaxThirst, PoisonDefence, BleedingDefence, PoisonDamage,
           BleedingDamage, PoisonResist, BleedingResist, InteractRadius, FindNeutralRadius, AutoMoveSpeed, None)

}  // namespace cairn
