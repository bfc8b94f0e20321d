// The bundled mobs against a new character (no armour, no evasion): the share of bites that land
// follows from each mob's accuracy, and a hostile mob of the first islands lands enough of them
// to be a danger at all.

#include <gtest/gtest.h>

#include <string>

#include "logic/locations/island_object_defs.h"
#include "logic/survival/damage_calculator.h"
#include "tests/support/logic/bundled_definitions.h"

namespace cairn {
namespace {

TEST(BundledBites, TheShoreCrabLandsAboutAThirdOfItsBitesOnANewCharacter) {
  const auto defs = testsupport::LoadGameDocument(testsupport::BundledDefinitionsText(), 0);
  const EnemyConfig* crab = nullptr;
  ASSERT_TRUE(defs->TryGetValue("crab", crab));
  AttackInfo bite;
  bite.Accuracy = static_cast<float>(crab->Accuracy);
  SharedLogicRandom random;
  random.ResetBySeed(7);
  DamageRandomObject streak{0, 0, 0.0f, 0.0f, 0};
  int landed = 0;
  for (int i = 0; i < 100; ++i) landed += DamageCalculator::GetIsHit(bite, ArmorInfo{}, random, streak) ? 1 : 0;
  // An accuracy of 30 against no evasion lands 30 in 100; the floor of 3 in 100 would leave a
  // player standing by three crabs alive for a quarter of an hour.
  EXPECT_GE(landed, 25);
  EXPECT_LE(landed, 35);
}

}  // namespace
}  // namespace cairn
