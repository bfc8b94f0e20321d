/*
 * Holds the data of placeable objects as read from documents, with the small rules some kinds add
 * on top. A CAIRN_DEFINITION list pairs document keys with members, so a member left out of its
 * list is not filled from the document. Where a value needs work, the list fills a raw member and
 * CairnOnAfterDeserialize makes the final one from it, so that hook has to run after the fields
 * are read and before the object is used. Code holding an IslandSpawnable can then ask for
 * variants, priority and radius without knowing the kind.
 */
#pragma once
// The objects that stand on island points: resources to fell or mine, enemies, chests, doors,
// levers, fog, traps, factories, trades, plane points, elevators, trigger zones, talking NPCs
// and plain spawn points, with the tools and two mob behaviour records. Every kind is an
// IslandSpawnable: an id, its visual variants (name to weight, in document order) and the
// placement values. A kind read from one prefabName has one variant of weight 1, or none when
// the name is empty.

#include <cstdint>
#include <string>

#include "core/containers/dictionary.h"
#include "core/defs/definition.h"
#include "core/defs/item_defs.h"
#include "core/random/shared_logic_random.h"
#include "core/records/enum.h"
#include "core/records/value_types.h"

namespace cairn {

// The enumerators are given twice, here and in CAIRN_ENUM, so a new one belongs in both places.
// The numbers are written out, so reordering the names does not change them.
enum class ToolTypes : int32_t { None = 0, Axe = 1, Pickaxe = 2 };
CAIRN_ENUM(ToolTypes, "CommonModules.ToolTypes", None, Axe, Pickaxe)
enum class UnlockObjectType : int32_t { None = 0, NeedKey = 1, Destroy = 2 };
CAIRN_ENUM(UnlockObjectType, "CommonModules.UnlockObjectType", None, NeedKey, Destroy)
enum class DoorLoadLocationType : int32_t { ToSubLocation = 0, FromSubLocation = 1 };
CAIRN_ENUM(DoorLoadLocationType, "CommonModules.DoorLoadLocationType", ToSubLocation, FromSubLocation)
enum class InteractionTarget : int32_t { Player = 0, Enemy = 1, Neutral = 2 };
CAIRN_ENUM(InteractionTarget, "CommonModules.InteractionTarget", Player, Enemy, Neutral)

class IslandSpawnable : public LocalizableBaseItemDef {
 public:
  // The order carries meaning besides the weights: a pick from a single variant takes the first
  // entry, and IslandChests matches an entry's position to its icon list.
  Dictionary<std::string, float> _prefabNames;  // variant name to weight, document order
  // The 1 holds for kinds whose document gives no radius. LocationFog and LocationTrigger replace
  // it with 0 in their constructors.
  float Radius = 1;
  // Stays null when no override is given, which keeps that case apart from an empty string.
  Nullable<std::string> OverrideSelectorColorValue;

  const std::string& GetIdText() const { return Id; }
  List<std::string> GetAllPrefabNames() const;
  const Nullable<std::string>& OverrideSelectorColor() const { return OverrideSelectorColorValue; }
  // The kinds in this header answer these three calls by overriding them or keeping the defaults:
  // enemies give priority -1 and ask to spawn near priority points, chests give priority 1 and a
  // radius from their data, and the others keep 0, 0 and false.
  virtual int32_t SpawnPriority() const { return 0; }
  virtual int32_t PriorityRadius() const { return 0; }
  virtual bool SpawnNearPriorityPoints() const { return false; }

  // The variant pick: with fewer than two variants the first (none without any) and no draw;
  // a current name that is still a variant is kept without a draw; else one weighted draw.
  Nullable<std::string> GetRandomPrefabName(const Nullable<std::string>& currentPrefabName,
                                            SharedLogicRandom& rnd) const;
  // Passes no current name, so with two or more variants it costs a draw from rnd each time. An
  // object that has to keep its look across calls needs the other overload, given the name it
  // already has.
  Nullable<std::string> GetRandomPrefabName(SharedLogicRandom& rnd) const {
    return GetRandomPrefabName(std::nullopt, rnd);
  }

 protected:
  // For a kind read from a single name.
  void SetSinglePrefabName(const Nullable<std::string>& name);
};

// A kind read from one prefabName.
class SinglePrefabSpawnable : public IslandSpawnable {
 public:
  // Not declared virtual here. A derived class with a CairnOnAfterDeserialize of its own hides
  // this one and has to call it, or the name that was read never becomes a variant;
  // LocationTrigger shows the pattern.
  void CairnOnAfterDeserialize() { SetSinglePrefabName(PrefabNameRaw); }

 protected:
  // Protected because each derived kind names it in its own definition list. Null and empty both
  // end in no variant, while a name such as hut gives the single entry hut with weight 1.
  Nullable<std::string> PrefabNameRaw;
};

// A resource to fell or mine.
class IslandPrefabs final : public IslandSpawnable {
 public:
  // One id here, whereas EnemyConfig binds a list of ids under the same dropId key.
  std::string DropId;
  int32_t ResourceHP = 0;
  float DropKoeff = 0;
  int32_t ExpForChop = 0;
  int32_t DurabilityCost = 0;
  // Shares its enum with ToolConfig::Type, so a resource and a tool can be compared directly. None
  // is the value when the document gives no tool type.
  ToolTypes ToolType = ToolTypes::None;
  int32_t Level = 0;
  float Distance = 0;
  float SpecialFinishChance = 0;
  CAIRN_DEFINITION(IslandPrefabs, "CommonModules.IslandPrefabs", (id, Id), (prefabNames, _prefabNames),
                   (radius, Radius), (overrideSelectorColor, OverrideSelectorColorValue), (dropId, DropId),
                   (resourceHp, ResourceHP), (dropKoeff, DropKoeff), (expForChop, ExpForChop),
                   (durabilityCost, DurabilityCost), (toolType, ToolType), (level, Level), (distance, Distance),
                   (specialFinishChance, SpecialFinishChance))
};

// The combat, sense and drop values of one enemy kind. Of the fields declared here only Tags is
// made by the hook; the others are bound straight to document keys. Numbers left out of the
// document are 0, except EquipDamage and the inherited Radius, which are 1.
class EnemyConfig final : public IslandSpawnable {
 public:
  int32_t HP = 0;
  float PhysD = 0, ElemD = 0, PierceD = 0, PoisonD = 0, BleedingD = 0;
  int32_t PhysPabs = 0, PhysPpct = 0, ElemPabs = 0, ElemPpct = 0, PiercePabs = 0, PiercePpct = 0;
  int32_t PoisonPabs = 0, PoisonPpct = 0, BleedingPabs = 0, BleedingPpct = 0;
  int32_t Accuracy = 0;
  int32_t PhysArm = 0, ElemArm = 0, PierceArm = 0, PoisonArm = 0, BleedingArm = 0;
  float CritChance = 0, CritMult = 0;
  int32_t Evasion = 0;
  float Range = 0, ApS = 0, MoveSpeed = 0;
  int32_t exp = 0;
  std::string MeleeAttackDebaff;
  float MeleeAttackDebaffChance = 0;
  List<std::string> DropId;
  int32_t Slots = 0;
  float CritDamageDefence = 0;
  int32_t Lvl = 0;
  float PhysicalResist = 0, ElementalResist = 0, PierceResist = 0, PoisonResist = 0, BleedingResist = 0;
  std::string SpecialPropertyIconName;
  List<std::string> Tags;  // a document without tags gives an empty list
  std::string StatesVariant;
  float HearingRadius = 0, VisionRadius = 0, VisionAnge = 0;
  bool IsBoss = false;
  // Null means no override was given, so it can be told from an icon name that is present but
  // empty.
  Nullable<std::string> OverrideHpBarIcon;
  int32_t EquipDamage = 1;

  int32_t SpawnPriority() const override { return -1; }
  bool SpawnNearPriorityPoints() const override { return true; }
  int32_t Level() const { return Lvl; }

  void CairnOnAfterDeserialize();

  CAIRN_DEFINITION(EnemyConfig, "CommonModules.EnemyConfig", (id, Id), (prefabNames, _prefabNames), (radius, Radius),
                   (overrideSelectorColor, OverrideSelectorColorValue), (hp, HP), (physD, PhysD), (elemD, ElemD),
                   (pierceD, PierceD), (poisonD, PoisonD), (bleedingD, BleedingD), (physPabs, PhysPabs),
                   (physPpct, PhysPpct), (elemPabs, ElemPabs), (elemPpct, ElemPpct), (piercePabs, PiercePabs),
                   (piercePpct, PiercePpct), (poisonPabs, PoisonPabs), (poisonPpct, PoisonPpct),
                   (bleedingPabs, BleedingPabs), (bleedingPpct, BleedingPpct), (accuracy, Accuracy),
                   (physArm, PhysArm), (elemArm, ElemArm), (pierceArm, PierceArm), (poisonArm, PoisonArm),
                   (bleedingArm, BleedingArm), (critChance, CritChance), (critMult, CritMult), (evasion, Evasion),
                   (range, Range), (apS, ApS), (moveSpeed, MoveSpeed), (exp, exp),
                   (meleeAttackDebaff, MeleeAttackDebaff), (meleeAttackDebaffChance, MeleeAttackDebaffChance),
                   (dropId, DropId), (slots, Slots), (critDamageDefence, CritDamageDefence), (lvl, Lvl),
                   (physicalResist, PhysicalResist), (elementalResist, ElementalResist),
                   (pierceResist, PierceResist), (poisonResist, PoisonResist), (bleedingResist, BleedingResist),
                   (specialPropertyIconName, SpecialPropertyIconName), (tags, TagsRaw),
                   (statesVariant, StatesVariant), (hearingRadius, HearingRadius), (visionRadius, VisionRadius),
                   (visionAnge, VisionAnge), (isBoss, IsBoss), (overrideHpBarIcon, OverrideHpBarIcon),
                   (equipDamage, EquipDamage))

 private:
  // The form the tags key is read into. The hook copies it into Tags, so a later change to Tags
  // leaves the raw list as it was read, and running the hook again resets Tags from it.
  Nullable<List<std::string>> TagsRaw;
};

// The unlock data chests and doors share.
struct UnlockableObjectDef {
  // This struct has no definition list of its own. IslandChests and LocationDoorDef each name its
  // fields in their lists, so a field added here is read only once it stands in both.
  UnlockObjectType UnlockType = UnlockObjectType::None;
  std::string KeyResourceId;
  std::string WindowTitle, WindowDescription, WindowRewardDescription, UnlockableIconName;
  int32_t KeyCountForUnlock = 0;
  int32_t KeyAdsRewardCount = 0;
  int32_t ShowAdsCount = 0;
  // Null when the document gives no list, which stays distinct from a list that is present and
  // empty. OfferInfo follows the same rule.
  Nullable<List<std::string>> RewardsInfo;
  Nullable<List<std::string>> OfferInfo;
};

// Joins two bases: IslandSpawnable brings the variants and the placement calls,
// UnlockableObjectDef only plain unlock data. Unlike doors, chests bind prefabNames directly, so
// they can have several weighted variants and need no hook to fill them.
class IslandChests final : public IslandSpawnable, public UnlockableObjectDef {
 public:
  enum class VisualEffects : int32_t { Norarity = 0, Uncommon = 1, Rare = 2, Mythical = 3 };

  std::string DropTableID;
  float InteractionTime = 0;
  VisualEffects VFX = VisualEffects::Norarity;
  int32_t Slots = 0;
  bool DropToMailStorage = false;
  bool IsSingleUse = false;
  Nullable<std::string> NeededKey;
  float FirstInteractionMobSpawnProbability = 0;
  // Matched to _prefabNames by position and not by name, so inserting a variant ahead of others
  // shifts the icons of those behind it. The two lists may differ in length.
  List<std::string> OverrideIconNames;
  // Returned by PriorityRadius. A document without the key gets 6, and a value of 0 makes a chest
  // answer that call like the kinds that do not override it.
  int32_t MobSpawnPriorityRadius = 6;
  float InteractionDelay = 0;
  Nullable<std::string> InteractionIcon;

  int32_t SpawnPriority() const override { return 1; }
  int32_t PriorityRadius() const override { return MobSpawnPriorityRadius; }
  // The icon of a variant: with several icons, the variant's index above 0 picks its icon (the
  // last past the end); otherwise the first icon, none without icons.
  Nullable<std::string> GetOverrideIconName(const std::string& prefabName) const;

  CAIRN_DEFINITION(IslandChests, "CommonModules.IslandChests", (id, Id), (prefabNames, _prefabNames),
                   (radius, Radius), (overrideSelectorColor, OverrideSelectorColorValue),
                   (dropTableId, DropTableID), (interactionTime, InteractionTime), (vfx, VFX), (slots, Slots),
                   (dropToMailStorage, DropToMailStorage), (isSingleUse, IsSingleUse), (neededKey, NeededKey),
                   (firstInteractionMobSpawnProbability, FirstInteractionMobSpawnProbability),
                   (overrideIconNames, OverrideIconNames), (overrideIconName, IgnoredIconName),
                   (unlockType, UnlockType), (keyResourceId, KeyResourceId), (windowTitle, WindowTitle),
                   (windowDescription, WindowDescription), (windowRewardDescription, WindowRewardDescription),
                   (unlockableIconName, UnlockableIconName), (keyCountForUnlock, KeyCountForUnlock),
                   (keyAdsRewardCount, KeyAdsRewardCount), (showAdsCount, ShowAdsCount),
                   (rewardsInfo, RewardsInfo), (offerInfo, OfferInfo),
                   (mobSpawnPriorityRadius, MobSpawnPriorityRadius), (interactionDelay, InteractionDelay),
                   (interactionIcon, InteractionIcon))

 private:
  // Private and unused by the class, so maybe_unused keeps compilers from warning about it. The
  // icons come from OverrideIconNames.
  [[maybe_unused]] std::string IgnoredIconName;  // accepted, never read
};
// Placed after the class because the nested enum cannot be named from outside before the class is
// defined. The registered name joins the outer and the nested type with a plus sign.
CAIRN_ENUM(IslandChests::VisualEffects, "CommonModules.IslandChests+VisualEffects", Norarity, Uncommon, Rare,
           Mythical)

class LocationDoorDef final : public SinglePrefabSpawnable, public UnlockableObjectDef {
 public:
  float InteractionDelay = 0;
  Nullable<std::string> InteractionIcon;
  std::string InteractionToolId;  // empty: the bare hand
  int32_t DoorHp = 0;
  int32_t DurabilityCost = 0;
  float SpecialFinishChance = 0;
  // The member has the same name as its type, so inside the class the plain name would mean the
  // member. The cairn:: prefix reaches the enum instead.
  cairn::DoorLoadLocationType DoorLoadLocationType = cairn::DoorLoadLocationType::ToSubLocation;

  // Binds prefabName to PrefabNameRaw and leaves _prefabNames out, so a door has no variant until
  // the inherited hook has run. The other kinds built on SinglePrefabSpawnable work the same way.
  CAIRN_DEFINITION(LocationDoorDef, "CommonModules.LocationDoorDef", (id, Id), (prefabName, PrefabNameRaw),
                   (radius, Radius), (overrideSelectorColor, OverrideSelectorColorValue),
                   (interactionDelay, InteractionDelay), (interactionIcon, InteractionIcon),
                   (unlockType, UnlockType), (keyResourceId, KeyResourceId), (windowTitle, WindowTitle),
                   (windowDescription, WindowDescription), (windowRewardDescription, WindowRewardDescription),
                   (unlockableIconName, UnlockableIconName), (keyCountForUnlock, KeyCountForUnlock),
                   (keyAdsRewardCount, KeyAdsRewardCount), (showAdsCount, ShowAdsCount),
                   (rewardsInfo, RewardsInfo), (offerInfo, OfferInfo), (interactionToolId, InteractionToolId),
                   (doorHp, DoorHp), (durabilityCost, DurabilityCost), (specialFinishChance, SpecialFinishChance),
                   (doorLoadLocationType, DoorLoadLocationType))
};

class LocationLever final : public SinglePrefabSpawnable {
 public:
  float InteractionDelay = 0;
  Nullable<std::string> InteractionIcon, CanSwitchIcon, CanNotSwitchIcon;
  // Nullable, unlike the plain Targets list of LocationTrapDef. A lever without the key keeps null
  // and can be told from one with an empty list, while for a trap both cases look the same.
  Nullable<List<InteractionTarget>> Targets;
  CAIRN_DEFINITION(LocationLever, "CommonModules.LocationLever", (id, Id), (prefabName, PrefabNameRaw),
                   (radius, Radius), (overrideSelectorColor, OverrideSelectorColorValue),
                   (interactionDelay, InteractionDelay), (interactionIcon, InteractionIcon),
                   (canSwitchIcon, CanSwitchIcon), (canNotSwitchIcon, CanNotSwitchIcon), (targets, Targets))
};

class LocationTrapDef final : public SinglePrefabSpawnable {
 public:
  float DamageValue = 0, DamageStageTime = 0, SaveStageTime = 0, DamageIntervalTime = 0, ActivationDelay = 0;
  // Starts at 1, while the damage and time values above start at 0 when the document leaves them
  // out.
  int32_t AttackMaxCount = 1;
  bool ActivateOnStart = false;
  Nullable<std::string> EffectID;
  std::string SoundName;
  List<InteractionTarget> Targets;
  CAIRN_DEFINITION(LocationTrapDef, "CommonModules.LocationTrapDef", (id, Id), (prefabName, PrefabNameRaw),
                   (radius, Radius), (overrideSelectorColor, OverrideSelectorColorValue), (damageValue, DamageValue),
                   (damageStageTime, DamageStageTime), (saveStageTime, SaveStageTime),
                   (damageIntervalTime, DamageIntervalTime), (activationDelay, ActivationDelay),
                   (attackMaxCount, AttackMaxCount), (activateOnStart, ActivateOnStart), (effectID, EffectID),
                   (soundName, SoundName), (targets, Targets))
};

class LocationFog final : public SinglePrefabSpawnable {
 public:
  // Radius belongs to a base class, so it is set in the body and cannot stand in a member
  // initializer list. The definition list below has no radius key, so reading a document leaves
  // the 0 in place.
  LocationFog() { Radius = 0; }
  CAIRN_DEFINITION(LocationFog, "CommonModules.LocationFog", (id, Id), (prefabName, PrefabNameRaw),
                   (overrideSelectorColor, OverrideSelectorColorValue))
};

class IslandFactory final : public SinglePrefabSpawnable {
 public:
  std::string FactoryId;
  bool IsBroken = false;
  CAIRN_DEFINITION(IslandFactory, "CommonModules.IslandFactory", (id, Id), (prefabName, PrefabNameRaw),
                   (radius, Radius), (overrideSelectorColor, OverrideSelectorColorValue), (factoryId, FactoryId),
                   (isBroken, IsBroken))
};

class IslandTrade final : public SinglePrefabSpawnable {
 public:
  std::string TradeId;
  CAIRN_DEFINITION(IslandTrade, "CommonModules.IslandTrade", (id, Id), (prefabName, PrefabNameRaw), (radius, Radius),
                   (overrideSelectorColor, OverrideSelectorColorValue), (tradeId, TradeId))
};

// A collectable the player picks up once; its id keys the collection's totals.
class CollectableItemDefinition final : public SinglePrefabSpawnable {
 public:
  // Has no overrideSelectorColor key, so the inherited override is still null after reading.
  CAIRN_DEFINITION(CollectableItemDefinition, "CommonModules.CollectableItemDefinition", (id, Id),
                   (prefabName, PrefabNameRaw), (radius, Radius))
};

class IslandSpawnPoint final : public SinglePrefabSpawnable {
 public:
  CAIRN_DEFINITION(IslandSpawnPoint, "CommonModules.IslandSpawnPoint", (id, Id), (prefabName, PrefabNameRaw),
                   (radius, Radius), (overrideSelectorColor, OverrideSelectorColorValue))
};

// Derives straight from IslandSpawnable and binds no prefab key. After reading it therefore has no
// variants, and GetRandomPrefabName returns none without a draw.
class PlaneIslandPoint final : public IslandSpawnable {
 public:
  enum class PointType : int32_t { QuestTrader = 0, Pet = 1 };
  PointType Type = PointType::QuestTrader;
  CAIRN_DEFINITION(PlaneIslandPoint, "CommonModules.PlaneIslandPoint", (id, Id), (radius, Radius),
                   (overrideSelectorColor, OverrideSelectorColorValue), (pointType, Type))
};
// Follows the class for the same reason as the enum of IslandChests: the nested type has to be
// defined first.
CAIRN_ENUM(PlaneIslandPoint::PointType, "CommonModules.PlaneIslandPoint+PointType", QuestTrader, Pet)

class LocationElevatorDef final : public SinglePrefabSpawnable {
 public:
  float InteractionDelay = 0;
  Nullable<std::string> InteractionIcon;
  std::string Lobby;
  List<std::string> Floors;
  CAIRN_DEFINITION(LocationElevatorDef, "CommonModules.LocationElevatorDef", (id, Id), (prefabName, PrefabNameRaw),
                   (radius, Radius), (overrideSelectorColor, OverrideSelectorColorValue),
                   (interactionDelay, InteractionDelay), (interactionIcon, InteractionIcon), (lobby, Lobby),
                   (floors, Floors))
};

class LocationTrigger final : public SinglePrefabSpawnable {
 public:
  bool SendAnalytics = false;
  float AnalyticsCd = 0;  // seconds; the document gives milliseconds
  LocationTrigger() { Radius = 0; }
  void CairnOnAfterDeserialize() {
    // This hook hides the one of the base, so without the explicit call the trigger's prefabName
    // would be read but never turned into a variant.
    SinglePrefabSpawnable::CairnOnAfterDeserialize();
    // Made from a separate raw member and not converted in place, so running the hook twice gives
    // the same result: 1500 in the document is 1.5 both times.
    AnalyticsCd = AnalyticsCdMs / 1000.0f;
  }
  CAIRN_DEFINITION(LocationTrigger, "CommonModules.LocationTrigger", (id, Id), (prefabName, PrefabNameRaw),
                   (overrideSelectorColor, OverrideSelectorColorValue), (sendAnalytics, SendAnalytics),
                   (analyticsCd, AnalyticsCdMs))

 private:
  float AnalyticsCdMs = 0;
};

class BubbleNpcDef final : public SinglePrefabSpawnable {
 public:
  std::string PhrasesPoolId;
  Nullable<std::string> OverrideMiniMapIcon;
  CAIRN_DEFINITION(BubbleNpcDef, "CommonModules.BubbleNpcDef", (id, Id), (prefabName, PrefabNameRaw),
                   (radius, Radius), (overrideSelectorColor, OverrideSelectorColorValue),
                   (phrasesPoolId, PhrasesPoolId), (overrideMiniMapIcon, OverrideMiniMapIcon))
};

// Which items are tools. Its id is the tool item's id, so it stays out of the store's id index.
class ToolConfig final : public IDefinition {
 public:
  // Declared here because the class derives straight from IDefinition, whereas a kind such as
  // BotStatesVariant inherits its Id from WithIdItemDef.
  std::string Id;
  ToolTypes Type = ToolTypes::None;
  int32_t ResDmg = 0;
  int32_t Level = 0;
  CAIRN_DEFINITION(ToolConfig, "CommonModules.ToolConfig", (id, Id), (type, Type), (resDmg, ResDmg), (level, Level))
};

// A list of state names under an id, bound as read with no hook. A document without the states key
// leaves the list empty.
class BotStatesVariant final : public WithIdItemDef {
 public:
  List<std::string> States;
  CAIRN_DEFINITION(BotStatesVariant, "CommonModules.BotStatesVariant", (id, Id), (states, States))
};

// Taken as read, with no hook: an absent distance is 0 and an absent list is empty, so code using
// them has to allow for both.
class MobSpawnBehaviorVariants final : public WithIdItemDef {
 public:
  List<std::string> AvailableStates;
  float PatrolDistance = 0;
  float DisableDistance = 0;
  CAIRN_DEFINITION(MobSpawnBehaviorVariants, "CommonModules.MobSpawnBehaviorVariants", (id, Id),
                   (availableStates, AvailableStates), (patrolDistance, PatrolDistance),
                   (disableDistance, DisableDistance))
};

// A forward declaration is enough, since the function below only takes a reference. The source
// file includes the registration header it needs to call Register.
class DefinitionCatalogue;
// Registers the final classes of this header, so a new kind needs a line there as well.
// IslandSpawnable, SinglePrefabSpawnable and UnlockableObjectDef are only building blocks and are
// left out.
void RegisterIslandObjectDefinitionTypes(DefinitionCatalogue& catalogue);

}  // namespace cairn
