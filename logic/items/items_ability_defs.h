#pragma once
// The definitions behind item abilities: what an ability does and how strong it may roll, how
// many abilities an item of a rarity gets, and the property screens show for an ability.

#include <cstdint>
#include <string>

#include "core/defs/definition.h"
#include "core/defs/item_defs.h"
#include "core/records/enum.h"
#include "core/records/value_types.h"

namespace cairn {

enum class ItemsAbilityType : int32_t {
  SaveWeaponDurability = 0,
  SaveArmorDurability = 1,
  BuffToTarget = 2,
  ReflectDamage = 3,
  AdditionalDamageToEnemy = 4,
  IncreaseDamageByWeapon = 5,
  Vampirism = 6,
  PowerUpVampirism = 7,
  IncreaseHealFromConsumables = 8,
  IncreasePotionBuffDuration = 9,
  DecreaseConsumableCooldown = 10,
  AdditionalExperience = 11,
};
CAIRN_ENUM(ItemsAbilityType, "CommonModules.ItemsAbilityType", SaveWeaponDurability, SaveArmorDurability,
           BuffToTarget, ReflectDamage, AdditionalDamageToEnemy, IncreaseDamageByWeapon, Vampirism, PowerUpVampirism,
           IncreaseHealFromConsumables, IncreasePotionBuffDuration, DecreaseConsumableCooldown, AdditionalExperience)

enum class ImpactType : int32_t { Abs = 0, Pct = 1 };
CAIRN_ENUM(ImpactType, "CommonModules.ImpactType", Abs, Pct)

// How many abilities an item of the rarity gets (the first record of a rarity counts).
class ItemAbilitiesByRarity final : public IDefinition {
 public:
  std::string RarityId;
  int32_t AbilitiesCount = 0;
  CAIRN_DEFINITION(ItemAbilitiesByRarity, "CommonModules.ItemAbilitiesByRarity", (rarityId, RarityId),
                   (abilitiesCount, AbilitiesCount))
};

class ItemsAbility final : public LocalizableBaseItemDef {
 public:
  ItemsAbilityType EffectType = ItemsAbilityType::SaveWeaponDurability;
  cairn::ImpactType ImpactType = cairn::ImpactType::Abs;
  float MinPower = 0;
  float MaxPower = 0;
  bool RoundPowerToInteger = false;
  List<std::string> Tags;
  List<std::string> BuffIdsToPlayer;  // carried for screens; the logic never reads it
  List<std::string> BuffIdsToTarget;
  std::string SpecialPropertyId;  // the SpecialProperty screens use for icon and description
  CAIRN_DEFINITION(ItemsAbility, "CommonModules.ItemsAbility", (id, Id), (effectType, EffectType),
                   (impactType, ImpactType), (minPower, MinPower), (maxPower, MaxPower),
                   (roundPowerToInteger, RoundPowerToInteger), (tags, Tags), (buffIdsToPlayer, BuffIdsToPlayer),
                   (buffIdsToTarget, BuffIdsToTarget), (specialPropertyId, SpecialPropertyId))
};

class SpecialProperty final : public LocalizableBaseItemDef {
 public:
  std::string ImageName;
  int32_t Order = 0;

  // ImageName, or the id with "_icon" when it is empty.
  std::string GetIconName() const { return ImageName.empty() ? Id + "_icon" : ImageName; }
  using LocalizableBaseItemDef::GetDescriptionKey;
  // The description of an absolute or a fractional power; the plain description otherwise.
  std::string GetDescriptionKey(int32_t impactType) const;

  CAIRN_DEFINITION(SpecialProperty, "CommonModules.SpecialProperty", (id, Id), (imageName, ImageName),
                   (order, Order))
};

inline std::string SpecialProperty::GetDescriptionKey(int32_t impactType) const {
  if (impactType == static_cast<int32_t>(ImpactType::Pct)) return Id + "_pct_description";
  if (impactType == static_cast<int32_t>(ImpactType::Abs)) return Id + "_abs_description";
  return LocalizableBaseItemDef::GetDescriptionKey();
}

}  // namespace cairn
