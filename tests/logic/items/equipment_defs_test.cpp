/*
 * Checks the weapon, armour and bag definitions and the enum helpers that sort item types and
 * equipment slots. The enum tests call static helpers directly, while the definition tests read
 * records through Defs() or build a document of their own by editing record text with Replaced.
 * That document goes through Definitions::FromDocument, and Entries then flattens the loaded
 * dictionaries so that their order can be compared. The remaining tests follow a weapon's values
 * into the AttackInfo made from it, or fill an AttackInfo or a Weapon by hand without any
 * document.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/defs/definition_catalogue.h"
#include "core/defs/definitions.h"
#include "core/events/event_errors.h"
#include "items_test_defs.h"
#include "logic/items/equipment_defs.h"
#include "logic/items/item_types.h"
#include "logic/survival/game_constants_def.h"
#include "tests/support/logic/location_record.h"

namespace cairn::items_test {
namespace {

TEST(ItemTypeExt, GroupsMatchTheirMembersInEitherPosition) {
  EXPECT_TRUE(ItemTypeExt::Compare(ItemType::Swords, ItemType::TwohandedSword));
  EXPECT_TRUE(ItemTypeExt::Compare(ItemType::TwohandedSword, ItemType::Swords));
  // Matching is not transitive: Swords matches both of these types, yet two different members of
  // one group do not match each other.
  EXPECT_FALSE(ItemTypeExt::Compare(ItemType::OnehandedSword, ItemType::TwohandedSword));
  EXPECT_TRUE(ItemTypeExt::Compare(ItemType::Hands, ItemType::Hands));
  EXPECT_TRUE(ItemTypeExt::Compare(ItemType::DualWeapon, ItemType::DualCrossbow));
  EXPECT_FALSE(ItemTypeExt::Compare(ItemType::Clubs, ItemType::OnehandedAxe));
  EXPECT_FALSE(ItemTypeExt::IsDistance(ItemType::Trident));
  EXPECT_TRUE(ItemTypeExt::IsTwoHanded(ItemType::Trident));
  EXPECT_FALSE(ItemTypeExt::IsDistance(ItemType::None));
  // The cast passes a bare number instead of a named type; the helper has to answer false for it,
  // as it does for None, and not throw.
  EXPECT_FALSE(ItemTypeExt::IsDistance(static_cast<ItemType>(40)));
  EXPECT_TRUE(ItemTypeExt::IsCrossbow(ItemType::DualCrossbow));
}

// The two-handed and dual families come before the weapon's kind: DualCrossbow gives Dual, while
// Bow, in neither family, ends up as OneHanded.
TEST(ItemTypeExt, WeaponModeFollowsTheFamily) {
  const std::vector<std::pair<ItemType, EquippedWeaponMode>> cases = {
      {ItemType::Hands, EquippedWeaponMode::Unarmed},         {ItemType::TwohandedAxe, EquippedWeaponMode::TwoHadned},
      {ItemType::Trident, EquippedWeaponMode::TwoHadned},     {ItemType::DualSword, EquippedWeaponMode::Dual},
      {ItemType::DualCrossbow, EquippedWeaponMode::Dual},     {ItemType::OnehandedClub, EquippedWeaponMode::OneHanded},
      {ItemType::Bow, EquippedWeaponMode::OneHanded},
  };
  // The type is streamed as a number so that a failure tells which row of the table broke.
  for (const auto& [type, mode] : cases) EXPECT_EQ(ItemTypeExt::WeaponMode(type), mode) << static_cast<int>(type);
}

TEST(EquipTypeExtensions, FastSlotsAndArmourSlots) {
  EXPECT_TRUE(EquipTypeExtensions::IsFastSlot(EquipType::Fastslot3));
  EXPECT_FALSE(EquipTypeExtensions::IsFastSlot(EquipType::Bag));
  // Armour is wider than body pieces, since Amulet counts, but Shield stays outside although it is
  // worn too.
  EXPECT_TRUE(EquipTypeExtensions::IsArmor(EquipType::Amulet));
  EXPECT_TRUE(EquipTypeExtensions::IsArmor(EquipType::Boots));
  EXPECT_FALSE(EquipTypeExtensions::IsArmor(EquipType::Shield));
  EXPECT_FALSE(EquipTypeExtensions::IsArmor(EquipType::None));
}

TEST(EquipmentDefinitions, WeaponsAreReadFromTheDocumentWithTheirFallbacks) {
  const Weapon& sword = *Defs().Get<Weapon>("sword");
  EXPECT_EQ(sword.ItemType, ItemType::OnehandedSword);
  // The sword shows the fallbacks, its id as the prefab and the id plus "_icon" as the icon; the
  // axe below has names of its own, which must win.
  EXPECT_EQ(sword.PrefabName, "sword");
  EXPECT_EQ(sword.GetIconName(), "sword_icon");
  EXPECT_EQ(sword.GetDurability(), 100);
  EXPECT_EQ(sword.BonusesAbs.At(Stats::Accuracy), 0.5f);
  // Fatal on purpose: the next line dereferences the optional, which is undefined when it is
  // empty.
  ASSERT_TRUE(sword.ProjectileOffset.has_value());
  EXPECT_EQ(sword.ProjectileOffset->Y, 1.5f);
  EXPECT_EQ(sword.AvailableAbilities().At("sharp"), 2.0f);
  const Weapon& axe = *Defs().Get<Weapon>("axe");
  EXPECT_EQ(axe.PrefabName, "axe_model");
  EXPECT_EQ(axe.GetIconName(), "axe_special");
  EXPECT_EQ(ItemTypeExt::WeaponMode(axe.GetItemType()), EquippedWeaponMode::TwoHadned);

  const ArmorDef& helm = *Defs().Get<ArmorDef>("helm");
  EXPECT_EQ(helm.EquipType, EquipType::Helm);
  EXPECT_EQ(helm.GetItemType(), ItemType::ArmorLight);
  EXPECT_EQ(helm.BonusesAbs().At(Stats::PhysicalDefence), 2.0f);
  EXPECT_EQ(helm.GetIconName(), "helm_icon");
  EXPECT_TRUE(helm.HideHair);
  EXPECT_EQ(Defs().Get<BagDef>("bag6")->Capacity, 6);
  EXPECT_EQ(Defs().Get<BagDef>("bag6")->GetItemType(), ItemType::Bag);

  const GameConstantsDef& constants = Defs().Get<GameConstantsDef>();
  EXPECT_EQ(constants.StartMoneyCount, 150);
  EXPECT_EQ(constants.ChangeGenderPrice, 100u);
  EXPECT_EQ(Defs().Get<RarityConfig>("common")->TextColor, "#FFFFFF");
}

// Copies the pairs in iteration order. Vector equality compares position by position, so a
// dictionary with the right pairs in another order fails.
template <class K, class V>
std::vector<std::pair<K, V>> Entries(const Dictionary<K, V>& d) {
  std::vector<std::pair<K, V>> out;
  for (const auto& [key, value] : d) out.emplace_back(key, value);
  return out;
}

// Changes the first match only. A missing text is reported without stopping, because gtest's
// ASSERT macros need a function returning void; the guard then skips replace, which would throw on
// npos, and the record comes back unchanged.
std::string Replaced(std::string record, const std::string& from, const std::string& to) {
  const size_t at = record.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) record.replace(at, from.size(), to);
  return record;
}

// The ability roll walks the weights in the document's order, so they must come out that way,
// not sorted by id; the stat bonuses likewise keep the document's order.
TEST(EquipmentDefinitions, AbilityWeightsAndStatBonusesKeepTheDocumentsOrder) {
  // The abilities are given here as a JSON string holding an escaped object, and for the armour
  // below as a plain object; both forms must keep their order. Zeal, burn, mend with 1, 0.5, 3 is
  // sorted neither by id nor by weight, so any sorting would show.
  const std::string weapon = Replaced(
      Replaced(WeaponRecord("club", 30, "OnehandedClub", "", ""), R"("randomAbilities":{"sharp":2})",
               R"("randomAbilities":"{\"zeal\":1,\"burn\":0.5,\"mend\":3}")"),
      R"("statBuffsAbs":{"Accuracy":0.5})", R"("statBuffsAbs":{"MaxHealth":4,"Accuracy":0.5})");
  const std::string armor =
      Replaced(Replaced(ArmorRecord("cap", 20), R"("randomAbilities":{})", R"("randomAbilities":{"thorn":1,"guard":2})"),
               R"("statBuffsPct":{})", R"("statBuffsPct":{"PierceDefence":0.1,"PhysicalDefence":0.2})");
  const DefinitionCatalogue catalogue = MakeCatalogue();
  const Definitions defs = Definitions::FromDocument(
      R"([{"TypeName":"CommonModules.Weapon","Data":[)" + weapon + R"(]},{"TypeName":"CommonModules.ArmorDef","Data":[)" +
          armor + "]}," + testsupport::LocationCollection(testsupport::LocationRecord({})) + "]",
      catalogue, 1);

  const Weapon& club = *defs.Get<Weapon>("club");
  const std::vector<std::pair<std::string, float>> clubAbilities = {{"zeal", 1.0f}, {"burn", 0.5f}, {"mend", 3.0f}};
  EXPECT_EQ(Entries(club.AvailableAbilities()), clubAbilities);
  EXPECT_EQ(Entries(club.BonusesAbs),
            (std::vector<std::pair<Stats, float>>{{Stats::MaxHealth, 4.0f}, {Stats::Accuracy, 0.5f}}));
  const ArmorDef& cap = *defs.Get<ArmorDef>("cap");
  EXPECT_EQ(Entries(cap.AvailableAbilities()),
            (std::vector<std::pair<std::string, float>>{{"thorn", 1.0f}, {"guard", 2.0f}}));
  EXPECT_EQ(Entries(cap.BonusesPct()), (std::vector<std::pair<Stats, float>>{{Stats::PierceDefence, 0.1f},
                                                                             {Stats::PhysicalDefence, 0.2f}}));
  // The replaced text touched only the percentages, so the record's absolute bonus of 2 stands
  // beside the 0.2 for the same stat.
  EXPECT_EQ(cap.BonusesAbs().At(Stats::PhysicalDefence), 2.0f);

}

TEST(EquipmentDefinitions, AttackInfoIsAFreshSnapshotOfTheWeapon) {
  const Weapon& sword = *Defs().Get<Weapon>("sword");
  const AttackInfo info = sword.GetAttackInfo();
  EXPECT_EQ(info.ItemType, ItemType::OnehandedSword);
  // The definition's own durability is 100, but the snapshot does not take it over and starts at
  // 0.
  EXPECT_EQ(info.Durability, 0);
  EXPECT_EQ(info.EquipD, 0);
  EXPECT_FALSE(info.AttackSourceNameKey.has_value());
  EXPECT_FALSE(info.StatsModifiers.has_value());
  ASSERT_TRUE(info.Tags.has_value());
  EXPECT_EQ(*info.Tags, sword.Tags);
  // Equal contents at different addresses: the snapshot owns its tags, so changing them cannot
  // reach the shared definition.
  EXPECT_NE(info.Tags->data(), sword.Tags.data());
  // 10.5 + 1 + 0.25 + 0 + 2 in single precision.
  EXPECT_EQ(info.GetSumDamage(), 13.75f);
  // Each term is a multiple of 0.25 and exact in binary, so comparing floats for equality is sound
  // here.
  EXPECT_EQ(sword.GetSumDamage(), 13.75f);
}

TEST(EquipmentDefinitions, PenetrationIsAnAbsoluteOfOneOrAPositivePercentage) {
  AttackInfo info;
  EXPECT_FALSE(info.HasPenetration(Stats::PhysicalDamage));
  info.PhysPabs = 1;
  EXPECT_TRUE(info.HasPenetration(Stats::PhysicalDamage));
  // Clearing the absolute value leaves 0.01 as the sole reason for a true answer.
  info.PhysPabs = 0;
  info.PhysPpct = 0.01f;
  EXPECT_TRUE(info.HasPenetration(Stats::PhysicalDamage));
  info.BleedingPabs = 3;
  EXPECT_EQ(info.GetPabs(Stats::BleedingDamage), 3);
  // A stat without a penetration value is an error for the caller to avoid, not a quiet 0 or
  // false.
  EXPECT_THROW(info.GetPabs(Stats::Health), NotImplementedError);
  EXPECT_THROW(info.HasPenetration(Stats::None), NotImplementedError);
}

TEST(EquipmentDefinitions, AnEnemyWeaponHasNoIdAndOnlyItsAttackValues) {
  // The arguments are positional and mostly plain numbers, so two swapped ones may still compile.
  // The checks below pin some of them: 7 must arrive as the gear score, "spit" as the projectile,
  // and the leading 5 as the physical damage of the snapshot.
  const Weapon enemy(5, 0, 1, 0, 0, 0.8f, 3, 7, {"claw"}, 1.5f, 6, "spit", 9, 12, SharedVector3{0, 1, 0});
  EXPECT_TRUE(enemy.Id.empty());
  EXPECT_EQ(enemy.StackSize, 0);
  EXPECT_EQ(enemy.Rarity, RarityType::norarity);
  EXPECT_EQ(enemy.GearScore, 7);
  EXPECT_EQ(enemy.ProjectilePrefab, "spit");
  EXPECT_EQ(enemy.Durability, 0);
  EXPECT_EQ(enemy.VisualPreset, Weapon::WeaponVisualPreset::Standard);
  EXPECT_EQ(enemy.GetAttackInfo().PhysD, 5.0f);
}

}  // namespace
}  // namespace cairn::items_test
