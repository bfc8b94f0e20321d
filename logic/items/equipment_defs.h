#pragma once
// The equipment definitions (weapons, armour pieces, bags) and the snapshot of one attack that
// a weapon produces for the damage calculation.

#include <cstdint>
#include <string>

#include "core/containers/dictionary.h"
#include "core/defs/item_defs.h"
#include "core/records/enum.h"
#include "core/records/record.h"
#include "core/records/value_types.h"
#include "logic/items/item_interfaces.h"
#include "logic/items/item_types.h"
#include "logic/locations/shared_vector3.h"
#include "logic/survival/abs_pct_modificator.h"
#include "logic/survival/stats.h"

namespace cairn {

// One attack as the damage calculation sees it. Written as an array of 27 (an argument of the
// attack commands); the attacker's stat modifiers are set by the attack pipeline and never
// written.
struct AttackInfo {
  cairn::ItemType ItemType = cairn::ItemType::All;  // None skips the hit and critical rolls
  float PhysD = 0;
  float ElemD = 0;
  float PierceD = 0;
  float PoisonD = 0;
  float BleedingD = 0;
  int32_t PhysPabs = 0;
  float PhysPpct = 0;
  int32_t ElemPabs = 0;
  float ElemPpct = 0;
  int32_t PiercePabs = 0;
  float PiercePpct = 0;
  int32_t PoisonPabs = 0;
  float PoisonPpct = 0;
  int32_t BleedingPabs = 0;
  float BleedingPpct = 0;
  float Accuracy = 0;
  int32_t Durability = 0;  // never filled from a weapon
  float CritChance = 0;
  float CritMult = 0;
  float Range = 0;
  float ApS = 0;                            // attacks per second
  Nullable<std::string> AttackSourceNameKey;  // set by enemies, absent for weapons
  bool IgnoreEvasion = false;
  bool IsRemoteAttack = false;
  Nullable<List<std::string>> Tags;
  int32_t EquipD = 0;  // damage to the target's equipment durability
  Nullable<Dictionary<Stats, AbsPctModificator>> StatsModifiers;

  // The absolute and percentage penetration of one of the five damage stats; any other stat
  // raises NotImplementedError.
  int32_t GetPabs(Stats damageType) const;
  float GetPpct(Stats damageType) const;
  bool HasPenetration(Stats damageType) const;
  // PhysD + ElemD + PierceD + PoisonD + BleedingD in single precision, in that order.
  float GetSumDamage() const;

  CAIRN_RECORD(AttackInfo, "CommonModules.AttackInfo", Struct,
               (0, ItemType), (1, PhysD), (2, ElemD), (3, PierceD), (4, PoisonD), (5, BleedingD),
               (6, PhysPabs), (7, PhysPpct), (8, ElemPabs), (9, ElemPpct), (10, PiercePabs), (11, PiercePpct),
               (12, PoisonPabs), (13, PoisonPpct), (14, BleedingPabs), (15, BleedingPpct), (16, Accuracy),
               (17, Durability), (18, CritChance), (19, CritMult), (20, Range), (21, ApS),
               (22, AttackSourceNameKey), (23, IgnoreEvasion), (24, IsRemoteAttack), (25, Tags), (26, EquipD))
};

class Weapon : public GameItemDef,
               public IDurabityble,
               public IUsable,
               public IWithLevelItem,
               public IWithItemType,
               public IGearScoreItem,
               public IWithIconItem,
               public IWithRarityItem,
               public IItemWithSpecialAbilities {
 public:
  // Which visual effect set the client shows on the weapon model.
  enum class WeaponVisualPreset : int32_t { Standard = 0, Poison = 1, Bleeding = 2 };

  cairn::ItemType ItemType = cairn::ItemType::All;
  float PhysD = 0;
  float ElemD = 0;
  float PierceD = 0;
  float PoisonD = 0;
  float BleedingD = 0;
  int32_t PhysPabs = 0;
  int32_t ElemPabs = 0;
  int32_t PiercePabs = 0;
  float PhysPpct = 0;
  float ElemPpct = 0;
  float PiercePpct = 0;
  int32_t PoisonPabs = 0;
  int32_t BleedingPabs = 0;
  float PoisonPpct = 0;
  float BleedingPpct = 0;
  float Accuracy = 0;
  int32_t Durability = 0;
  float CritChance = 0;
  float CritMult = 0;
  float Range = 0;
  float ApS = 0;
  int32_t ItemLevel = 0;
  // The weapon's own stat bonuses. Weapons are no stat-modifier definitions, so the equipment
  // bonuses do not read them.
  StatBonuses BonusesAbs;
  StatBonuses BonusesPct;
  int32_t GearScore = 0;
  std::string PrefabName;  // the model asset: the override when given, else the id
  List<std::string> EffectsSprites;
  std::string OverrideIconName;
  float Angle = 0;  // width of the attack cone in degrees
  WeaponVisualPreset VisualPreset = WeaponVisualPreset::Standard;
  float FindTargetRadius = 0;
  float OverrideReachDistance = 0;
  std::string ProjectilePrefab;
  float ProjectileSpeed = 0;
  float ProjectileFlyDistance = 0;
  Nullable<SharedVector3> ProjectileOffset;
  float ChanceToChop = 0;
  std::string RarityId;
  List<std::string> Tags;
  AbilityWeights RandomAbilities;

  Weapon() = default;
  // An anonymous weapon for an enemy's attack: no id, no rarity, stack size 0.
  Weapon(float physD, float elemD, float pierceD, float poisonD, float bleedingD, float accuracy, float range,
         int32_t gearScore, List<std::string> effectSprites, float overrideReachDistance, float findTargetRadius,
         std::string projectilePrefab, float projectileSpeed, float projectileFlyDistance,
         Nullable<SharedVector3> projectileOffset);

  // A new snapshot: the damages, penetrations, accuracy, crits, range and speed, and a copy of
  // the tags; no durability, no source, no equipment damage, no stat modifiers.
  AttackInfo GetAttackInfo() const;
  float GetSumDamage() const;

  int32_t GetDurability() const override { return Durability; }
  int32_t GetItemLevel() const override { return ItemLevel; }
  cairn::ItemType GetItemType() const override { return ItemType; }
  int32_t GetGearScore() const override { return GearScore; }
  std::string GetIconName() const override;
  const std::string& GetRarityId() const override { return RarityId; }
  const AbilityWeights& AvailableAbilities() const override { return RandomAbilities; }

  // The prefab falls back to the id when no override is given.
  void CairnOnAfterDeserialize();

  CAIRN_CLONE(Weapon)
  CAIRN_DEFINITION(Weapon, "CommonModules.Weapon", (id, Id), (rarity, Rarity), (stackSize, StackSize),
                   (itemType, ItemType), (physD, PhysD), (elemD, ElemD), (pierceD, PierceD), (poisonD, PoisonD),
                   (bleedingD, BleedingD), (physPabs, PhysPabs), (elemPabs, ElemPabs), (piercePabs, PiercePabs),
                   (physPpct, PhysPpct), (elemPpct, ElemPpct), (piercePpct, PiercePpct), (poisonPabs, PoisonPabs),
                   (bleedingPabs, BleedingPabs), (poisonPpct, PoisonPpct), (bleedingPpct, BleedingPpct),
                   (accuracy, Accuracy), (durability, Durability), (critChance, CritChance), (critMult, CritMult),
                   (range, Range), (apS, ApS), (itemLevel, ItemLevel), (statBuffsAbs, BonusesAbs),
                   (statBuffsPct, BonusesPct), (gearScore, GearScore), (overridePrefab, PrefabName),
                   (effectsSprites, EffectsSprites), (overrideIconName, OverrideIconName), (angle, Angle),
                   (visualPreset, VisualPreset), (findTargetRadius, FindTargetRadius),
                   (overrideReachDistance, OverrideReachDistance), (projectilePrefab, ProjectilePrefab),
                   (projectileSpeed, ProjectileSpeed), (projectileFlyDistance, ProjectileFlyDistance),
                   (projectileOffset, ProjectileOffset), (chanceToChop, ChanceToChop), (rarityId, RarityId),
                   (tags, Tags), (randomAbilities, RandomAbilities))
};
CAIRN_ENUM(Weapon::WeaponVisualPreset, "CommonModules.Weapon+WeaponVisualPreset", Standard, Poison, Bleeding)

class ArmorDef : public GameItemDef,
                 public IDurabityble,
                 public IWithLevelItem,
                 public IWithItemType,
                 public IStatModifierDefinition,
                 public IGearScoreItem,
                 public IWithIconItem,
                 public IWithRarityItem,
                 public IItemWithSpecialAbilities {
 public:
  std::string SetId;  // the visual armour set the piece belongs to
  cairn::EquipType EquipType = cairn::EquipType::None;
  ItemType ArmorType = ItemType::All;
  int32_t Durability = 0;
  int32_t PhysArm = 0;
  int32_t ElemArm = 0;
  int32_t PierceArm = 0;
  int32_t PoisonArm = 0;
  int32_t BleedingArm = 0;
  bool HideHair = false;
  bool HideBeard = false;
  int32_t ItemLevel = 0;
  StatBonuses StatBuffsAbs;
  StatBonuses StatBuffsPct;
  int32_t GearScore = 0;
  std::string OverrideIconName;
  std::string RarityId;
  List<std::string> Tags;
  AbilityWeights RandomAbilities;

  int32_t GetDurability() const override { return Durability; }
  int32_t GetItemLevel() const override { return ItemLevel; }
  ItemType GetItemType() const override { return ArmorType; }
  const StatBonuses& BonusesAbs() const override { return StatBuffsAbs; }
  const StatBonuses& BonusesPct() const override { return StatBuffsPct; }
  int32_t GetGearScore() const override { return GearScore; }
  std::string GetIconName() const override;
  const std::string& GetRarityId() const override { return RarityId; }
  const AbilityWeights& AvailableAbilities() const override { return RandomAbilities; }

  CAIRN_CLONE(ArmorDef)
  CAIRN_DEFINITION(ArmorDef, "CommonModules.ArmorDef", (id, Id), (setId, SetId), (rarity, Rarity),
                   (stackSize, StackSize), (equipType, EquipType), (armorType, ArmorType), (durability, Durability),
                   (physArm, PhysArm), (elemArm, ElemArm), (pierceArm, PierceArm), (poisonArm, PoisonArm),
                   (bleedingArm, BleedingArm), (hideHair, HideHair), (hideBeard, HideBeard), (itemLevel, ItemLevel),
                   (statBuffsAbs, StatBuffsAbs), (statBuffsPct, StatBuffsPct), (gearScore, GearScore),
                   (overrideIconName, OverrideIconName), (rarityId, RarityId), (tags, Tags),
                   (randomAbilities, RandomAbilities))
};

// A bag: the inventory slots it adds behind the pockets.
class BagDef : public GameItemDef, public IWithItemType {
 public:
  int32_t Capacity = 0;

  ItemType GetItemType() const override { return ItemType::Bag; }

  CAIRN_CLONE(BagDef)
  CAIRN_DEFINITION(BagDef, "CommonModules.BagDef", (id, Id), (rarity, Rarity), (stackSize, StackSize),
                   (capacity, Capacity))
};

}  // namespace cairn
