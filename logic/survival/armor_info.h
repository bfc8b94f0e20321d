#pragma once
// The defence side of a damage roll: the armour, evasion and resists of whoever is hit. The
// player's comes from the player stats; an enemy's travels as an argument of the attack
// commands (an array of 13).

#include <string>

#include "core/records/record.h"
#include "core/records/value_types.h"

namespace cairn {

struct ArmorInfo {
  float PhysArm = 0;
  float ElemArm = 0;
  float PierceArm = 0;
  float PoisonArm = 0;
  float BleedingArm = 0;
  float Evasion = 0;
  float CritMultDefence = 0;
  float PhysicalResist = 0;
  float ElementalResist = 0;
  float PierceResist = 0;
  float PoisonResist = 0;
  float BleedingResist = 0;
  Nullable<List<std::string>> Tags;

  CAIRN_RECORD(ArmorInfo, "CommonModules.DamageCalculator+ArmorInfo", Struct, (0, PhysArm), (1, ElemArm),
               (2, PierceArm), (3, PoisonArm), (4, BleedingArm), (5, Evasion), (6, CritMultDefence),
               (7, PhysicalResist), (8, ElementalResist), (9, PierceResist), (10, PoisonResist),
               (11, BleedingResist), (12, Tags))
};

}  // namespace cairn
