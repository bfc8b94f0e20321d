// The bundled content's fight numbers against the damage calculation: a weapon's accuracy is in
// percentage points and a mob's resists are multipliers of the damage it takes, so each bundled
// weapon lands its blows at its accuracy and an unarmoured mob takes them in full. With a
// fraction for accuracy every weapon hit at the 3 % floor, and with resists of 0 every blow did
// the floor's 1: the player's fights, auto-harvest's among them, never ended.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "core/defs/definition_catalogue.h"
#include "core/defs/definitions.h"
#include "logic/game_library.h"
#include "logic/items/equipment_defs.h"
#include "logic/locations/island_object_defs.h"
#include "logic/survival/damage_calculator.h"
#include "tests/support/source_paths.h"

namespace cairn {
namespace {

Definitions BundledDefinitions() {
  std::ifstream file(testsupport::BundledDefinitionsPath(), std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  DefinitionCatalogue catalogue;
  RegisterGameDefinitionTypes(catalogue);
  return Definitions::FromDocument(text.str(), catalogue, 0);
}

// A mob's side of a blow as its body gives it: its armours, evasion and resists.
ArmorInfo MobArmor(const EnemyConfig& mob) {
  ArmorInfo armor;
  armor.PhysArm = static_cast<float>(mob.PhysArm);
  armor.ElemArm = static_cast<float>(mob.ElemArm);
  armor.PierceArm = static_cast<float>(mob.PierceArm);
  armor.PoisonArm = static_cast<float>(mob.PoisonArm);
  armor.BleedingArm = static_cast<float>(mob.BleedingArm);
  armor.Evasion = static_cast<float>(mob.Evasion);
  armor.CritMultDefence = mob.CritDamageDefence;
  armor.PhysicalResist = mob.PhysicalResist;
  armor.ElementalResist = mob.ElementalResist;
  armor.PierceResist = mob.PierceResist;
  armor.PoisonResist = mob.PoisonResist;
  armor.BleedingResist = mob.BleedingResist;
  return armor;
}

TEST(BundledCombat, EveryWeaponLandsItsBlowsAtItsAccuracyAndAnUnarmouredMobTakesThemInFull) {
  const Definitions defs = BundledDefinitions();
  ASSERT_FALSE(defs.GetAll<Weapon>().empty());
  ASSERT_FALSE(defs.GetAll<EnemyConfig>().empty());
  constexpr int kBlows = 110;  // ten redraws of the hit accumulator's phase
  for (const Weapon* weapon : defs.GetAll<Weapon>()) {
    for (const EnemyConfig* mob : defs.GetAll<EnemyConfig>()) {
      SCOPED_TRACE(weapon->Id + " against " + mob->Id);
      const ArmorInfo armor = MobArmor(*mob);
      SharedLogicRandom random;
      random.ResetBySeed(7);
      DamageRandomObject streak;
      int hits = 0;
      for (int blow = 0; blow < kBlows; ++blow) {
        const Damage damage = DamageCalculator::ProceedDamage(weapon->GetAttackInfo(), armor, random, streak);
        if (damage.IsMiss) continue;
        ++hits;
        if (!damage.IsCritical && mob->PhysArm == 0 && weapon->PhysD >= 1.0f) {
          EXPECT_EQ(damage.PhysicalDamage, weapon->PhysD) << "blow " << blow;
        }
      }
      // Hits come at the chance's rate; each redraw of the phase may cost one.
      const float chance = (weapon->Accuracy - static_cast<float>(mob->Evasion)) / 100.0f;
      EXPECT_GT(weapon->Accuracy, 1.0f) << "an accuracy in percentage points";
      EXPECT_GE(hits, static_cast<int>(std::floor(kBlows * chance)) - 11);
    }
  }
}

}  // namespace
}  // namespace cairn
