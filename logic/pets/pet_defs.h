#pragma once
// The balance records of the pets: pet items, scene settings per type, rarity limits, stats per
// level, the one constants record, provision items, enclosure grades, abilities and nicknames.
// Records without an id are scanned in document order, and the pets logic takes the first match
// wherever several could answer.

#include <cstdint>
#include <string>

#include "core/defs/definition.h"
#include "core/defs/definitions.h"
#include "core/defs/item_defs.h"
#include "core/records/enum.h"
#include "core/records/value_types.h"
#include "logic/items/item_interfaces.h"
#include "logic/items/items_ability_defs.h"

namespace cairn {

class DefinitionCatalogue;

enum class PetType : int32_t { Any = 0, Lion = 1, Manticore = 2 };
CAIRN_ENUM(PetType, "CommonModules.PetType", Any, Lion, Manticore)

enum class PetGender : int32_t { Any = 0, Male = 1, Female = 2 };
CAIRN_ENUM(PetGender, "CommonModules.PetGender", Any, Male, Female)

enum class PetStage : int32_t { Baby = 0, Adult = 1 };
CAIRN_ENUM(PetStage, "CommonModules.PetStage", Baby, Adult)

enum class PetRarityType : int32_t { Common = 0, Uncommon = 1, Rare = 2, Epic = 3 };
CAIRN_ENUM(PetRarityType, "CommonModules.PetRarityType", Common, Uncommon, Rare, Epic)

enum class PetsProvisionType : int32_t { Water = 0, Food = 1, OnLocation = 2 };
CAIRN_ENUM(PetsProvisionType, "CommonModules.PetsProvisionType", Water, Food, OnLocation)

enum class PetAbilityType : int32_t { Battle = 0, Aviary = 1, Satellite = 2, Pride = 3, Manticore = 4 };
CAIRN_ENUM(PetAbilityType, "CommonModules.PetAbilityType", Battle, Aviary, Satellite, Pride, Manticore)

enum class PetEffectType : int32_t {
  SpeedupGrowthRate = 0,
  ReducingFood = 1,
  ReducingWater = 2,
  IncreaseFoodThreshold = 3,
  IncreaseWaterThreshold = 4,
  IncreaseChanceToFindLion = 5,
  ExpBoostToPlayer = 6,
  HpBoostToPlayer = 7,
  ChanceToBuffPetAtAttack = 8,
  DayPhysDamage = 9,
  NightPhysDamage = 10,
  ChanceToBuffEnemyAtAttack = 11,
  IncreaseChanceToUpRarity = 12,
  CritHealToPlayer = 13,
  IncreasePhysDamageToPets = 14,
  IncreaseApsToPets = 15,
  IncreaseStaminaThresholdToPets = 16,
  ExpBoostToGuardPets = 17,
  IncreaseDamageByTags = 18,
  IncreaseArmorToPlayer = 19,
  ChanceToGetManticore = 20,
  IncreaseHealToPlayer = 21,
};
CAIRN_ENUM(PetEffectType, "CommonModules.PetEffectType", SpeedupGrowthRate, ReducingFood, ReducingWater,
           IncreaseFoodThreshold, IncreaseWaterThreshold, IncreaseChanceToFindLion, ExpBoostToPlayer,
           HpBoostToPlayer, ChanceToBuffPetAtAttack, DayPhysDamage, NightPhysDamage, ChanceToBuffEnemyAtAttack,
           IncreaseChanceToUpRarity, CritHealToPlayer, IncreasePhysDamageToPets, IncreaseApsToPets,
           IncreaseStaminaThresholdToPets, ExpBoostToGuardPets, IncreaseDamageByTags, IncreaseArmorToPlayer,
           ChanceToGetManticore, IncreaseHealToPlayer)

class IWithPetRarity {
 public:
  virtual ~IWithPetRarity() = default;
  virtual PetRarityType PetRarity() const = 0;
};

// The combat stats the pet's scene controller reads.
class IBotStats {
 public:
  virtual ~IBotStats() = default;
  virtual int32_t Level() const = 0;
  virtual float PhysDamage() const = 0;
  virtual float CriticalChance() const = 0;
  virtual float CriticalMultiplier() const = 0;
  virtual float AttacksPerSecond() const = 0;
  virtual float MoveSpeedValue() const = 0;
  virtual float RangeValue() const = 0;
};

// A pet item: it lies in item storages like any item and never stacks; used, it becomes a pet.
class PetTemplate : public GameItemDef, public IWithPetRarity, public IWithIconItem {
 public:
  int32_t Level = 0;
  PetType Type = PetType::Any;
  PetStage Stage = PetStage::Baby;
  PetGender Gender = PetGender::Any;
  PetRarityType PetRarityValue = PetRarityType::Common;
  std::string ImageName;

  PetTemplate() { StackSize = 1; }
  PetRarityType PetRarity() const override { return PetRarityValue; }
  std::string GetIconName() const override { return ImageName.empty() ? Id + "_icon" : ImageName; }

  CAIRN_CLONE(PetTemplate)
  CAIRN_DEFINITION(PetTemplate, "CommonModules.PetTemplate", (id, Id), (level, Level), (type, Type), (stage, Stage),
                   (sex, Gender), (petRarity, PetRarityValue), (imageName, ImageName))
};

// Names of a pet's scene objects and icon, read by the scene and the screens only.
class PetsTypesSettings final : public IDefinition {
 public:
  PetType Type = PetType::Any;
  PetStage Stage = PetStage::Baby;
  PetGender Gender = PetGender::Any;
  std::string LocationPrefabName;
  std::string IdlePrefabName;
  std::string EnclosurePrefabName;
  std::string PatrolPrefabName;
  std::string CompanionPrefabName;
  std::string PetIcon;

  CAIRN_DEFINITION(PetsTypesSettings, "CommonModules.PetsTypesSettings", (type, Type), (stage, Stage), (sex, Gender),
                   (locationPrefabName, LocationPrefabName), (idlePrefabName, IdlePrefabName),
                   (enclosurePrefabName, EnclosurePrefabName), (patrolPrefabName, PatrolPrefabName),
                   (companionPrefabName, CompanionPrefabName), (petIcon, PetIcon))
};

class PetsRaritySettings final : public IDefinition, public IWithPetRarity {
 public:
  PetRarityType RarityType = PetRarityType::Common;
  int32_t MaxLvl = 0;     // no level-up beyond it
  int32_t MaxSkills = 0;  // cap on a pet's abilities
  float RaiseRarityChance = 0;
  std::string RarityId;

  PetRarityType PetRarity() const override { return RarityType; }
  CAIRN_DEFINITION(PetsRaritySettings, "CommonModules.PetsRaritySettings", (rarityType, RarityType),
                   (maxLvl, MaxLvl), (maxSkills, MaxSkills), (raiseRarityChance, RaiseRarityChance),
                   (rarityId, RarityId))
};

// One row per pet type, rarity and level.
class PetsStats final : public IDefinition, public IWithPetRarity, public IBotStats {
 public:
  int32_t PetLvl = 0;
  cairn::PetType PetType = cairn::PetType::Any;
  PetRarityType RarityType = PetRarityType::Common;
  float PhysD = 0;
  float CritChance = 0;
  float CritMult = 0;
  float ApS = 0;
  int32_t StaminaCapacity = 0;
  int32_t AvailableSkills = 0;  // abilities a pet of this level may have
  int32_t XPAbs = 0;            // experience from the level below to this one
  float MoveSpeed = 0;
  float Range = 0;

  PetRarityType PetRarity() const override { return RarityType; }
  int32_t Level() const override { return PetLvl; }
  float PhysDamage() const override { return PhysD; }
  float CriticalChance() const override { return CritChance; }
  float CriticalMultiplier() const override { return CritMult; }
  float AttacksPerSecond() const override { return ApS; }
  float MoveSpeedValue() const override { return MoveSpeed; }
  float RangeValue() const override { return Range; }

  CAIRN_DEFINITION(PetsStats, "CommonModules.PetsStats", (petLvl, PetLvl), (petType, PetType),
                   (rarityType, RarityType), (moveSpeed, MoveSpeed), (range, Range), (physD, PhysD),
                   (critChance, CritChance), (critMult, CritMult), (apS, ApS), (staminaCapacity, StaminaCapacity),
                   (availableSkills, AvailableSkills), (xPAbs, XPAbs))
};

// Timers are in seconds.
class PetsConstants final : public ISingleDefinition {
 public:
  float FoodScaleReductionTimer = 0;
  float WaterScaleReductionTimer = 0;
  float StarvationStaminaReductionTimer = 0;
  float GuardStaminaReductionTimer = 0;  // one guard period
  float StaminaRecoveryTimer = 0;
  float PuppyGrowthTimer = 0;
  float RecoverySpeedupCostPerUnit = 0;
  float PuppySpeedupCost = 0;
  int32_t ExpPerOneStamina = 0;  // experience per guard period before modifiers
  int32_t CrossbreedingPetsLvl = 0;
  int32_t PetInteractRadius = 0;
  std::string EnclosureBuildingGroupId;  // the single furniture group that forms the enclosure
  List<std::string> EnclosureDescriptionIcons;
  List<std::string> EnclosureDescriptionKeys;
  int32_t NoProvisionPhrasesDelay = 0;
  int32_t NoProvisionPhrasesCooldown = 0;

  CAIRN_DEFINITION(PetsConstants, "CommonModules.PetsConstants", (foodScaleReductionTimer, FoodScaleReductionTimer),
                   (waterScaleReductionTimer, WaterScaleReductionTimer),
                   (starvationStaminaReductionTimer, StarvationStaminaReductionTimer),
                   (guardStaminaReductionTimer, GuardStaminaReductionTimer),
                   (staminaRecoveryTimer, StaminaRecoveryTimer), (puppyGrowthTimer, PuppyGrowthTimer),
                   (recoverySpeedupCostPerUnit, RecoverySpeedupCostPerUnit), (puppySpeedupCost, PuppySpeedupCost),
                   (expPerOneStamina, ExpPerOneStamina), (crossbreedingPetsLvl, CrossbreedingPetsLvl),
                   (petInteractRadius, PetInteractRadius), (enclosureBuildingGroupId, EnclosureBuildingGroupId),
                   (enclosureDescriptionIcons, EnclosureDescriptionIcons),
                   (enclosureDescriptionKeys, EnclosureDescriptionKeys),
                   (noProvisionPhrasesDelay, NoProvisionPhrasesDelay),
                   (noProvisionPhrasesCooldown, NoProvisionPhrasesCooldown))
};

// An item that counts as food or water for the enclosure.
class PetsProvision final : public WithIdItemDef {
 public:
  std::string ConsumableId;
  int32_t ScalePoints = 0;  // supply units one item adds
  PetsProvisionType Type = PetsProvisionType::Water;

  CAIRN_DEFINITION(PetsProvision, "CommonModules.PetsProvision", (id, Id), (consumableId, ConsumableId),
                   (scalePoints, ScalePoints), (type, Type))
};

// Level 1 belongs to the first enclosure furniture of the group, level 2 to the second, ...
class EnclosureGrade final : public IDefinition {
 public:
  int32_t GradeLvl = 0;
  int32_t MainCapacity = 0;
  int32_t GuardCapacity = 0;
  int32_t RestCapacity = 0;
  int32_t WaterCapacity = 0;
  int32_t FoodCapacity = 0;

  CAIRN_DEFINITION(EnclosureGrade, "CommonModules.EnclosureGrade", (gradeLvl, GradeLvl), (mainCapacity, MainCapacity),
                   (guardCapacity, GuardCapacity), (restCapacity, RestCapacity), (waterCapacity, WaterCapacity),
                   (foodCapacity, FoodCapacity))
};

class PetsAbility final : public WithIdItemDef, public IWithPetRarity {
 public:
  std::string GroupId;
  PetEffectType EffectType = PetEffectType::SpeedupGrowthRate;
  cairn::ImpactType ImpactType = cairn::ImpactType::Abs;
  float MinPower = 0;
  float MaxPower = 0;
  PetRarityType RarityType = PetRarityType::Common;
  List<std::string> BuffIdsToPet;
  List<std::string> BuffIdsToTarget;
  PetAbilityType AbilityType = PetAbilityType::Battle;
  List<PetType> PetsTypes;  // Any matches every type
  int32_t Weight = 0;
  bool ShowAsActive = false;
  List<std::string> MobsTags;
  List<std::string> LocationIds;
  bool Unavailable = false;

  PetRarityType PetRarity() const override { return RarityType; }
  CAIRN_DEFINITION(PetsAbility, "CommonModules.PetsAbility", (id, Id), (groupId, GroupId), (effectType, EffectType),
                   (impactType, ImpactType), (minPower, MinPower), (maxPower, MaxPower), (rarityType, RarityType),
                   (buffIdsToPet, BuffIdsToPet), (buffIdsToTarget, BuffIdsToTarget), (abilityType, AbilityType),
                   (petsTypes, PetsTypes), (weight, Weight), (showAsActive, ShowAsActive), (mobsTags, MobsTags),
                   (locationIds, LocationIds), (unavailable, Unavailable))
};

// A nickname; its id is also its name key. Any in either field matches every pet.
class PetsNickname final : public LocalizableBaseItemDef {
 public:
  PetGender Gender = PetGender::Any;
  cairn::PetType PetType = cairn::PetType::Any;

  CAIRN_DEFINITION(PetsNickname, "CommonModules.PetsNickname", (id, Id), (sex, Gender), (petType, PetType))
};

void RegisterPetsDefinitionTypes(DefinitionCatalogue& catalogue);

// Refuses a document with pets (pet items, abilities or rarity settings) that lacks a
// PetsRaritySettings record for a pet rarity (a pet of it could never level, its texts never
// colour), or whose settings name a rarity config it lacks.
void CheckPetsDefinitions(const IDefinitions& definitions);

}  // namespace cairn
