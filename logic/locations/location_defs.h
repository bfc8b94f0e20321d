#pragma once
// The definitions of the world outside the home base: the locations (the home island, regular
// islands and sub-locations), their markers on the global map and the global map's constants.
//
// Times read in seconds become milliseconds here; a value whose milliseconds would not fit is
// refused when the document loads, naming the record, since a wrapped time would make a timer
// pass at once or never.

#include <cstdint>
#include <string>
#include <utility>

#include "core/containers/dictionary.h"
#include "core/defs/definition.h"
#include "core/defs/item_defs.h"
#include "core/records/enum.h"
#include "core/records/value_types.h"
#include "logic/locations/shared_vector3.h"
#include "logic/progression/action_types.h"
#include "logic/progression/config_utils.h"
#include "logic/progression/quest_defs.h"

namespace cairn {

enum class LocationType : int32_t { RegularIsland = 0, HomeLocation = 1, Sublocation = 2 };
CAIRN_ENUM(LocationType, "CommonModules.LocationType", RegularIsland, HomeLocation, Sublocation)
enum class LocationCloseCondition : int32_t { None = 0, Exit = 1 };
CAIRN_ENUM(LocationCloseCondition, "CommonModules.LocationCloseCondition", None, Exit)
enum class ResetTimerType : int32_t { Local = 0, GTM = 1 };
CAIRN_ENUM(ResetTimerType, "CommonModules.ResetTimerType", Local, GTM)
enum class ColorType : int32_t { Orange = 0, Yellow = 1, Blue = 2, Green = 3 };
CAIRN_ENUM(ColorType, "CommonModules.ColorType", Orange, Yellow, Blue, Green)
enum class TravelType : int32_t { Walk = 0, Run = 1, Transport = 2 };
CAIRN_ENUM(TravelType, "CommonModules.TravelType", Walk, Run, Transport)

class Location final : public LocalizableBaseItemDef {
 public:
  std::string SceneName;  // also the key of the island's object map and object states
  LocationCloseCondition CloseCondition = LocationCloseCondition::None;
  cairn::LocationType LocationType = cairn::LocationType::RegularIsland;
  List<std::string> Resources;
  List<std::string> BoxResources;
  Dictionary<std::string, int32_t> FirstEnterRequirements;
  Dictionary<std::string, int32_t> NextEnterRequirements;
  std::string Region;
  std::string IslandImage;
  bool IsOpened = false;
  int64_t RefreshTimer = 0;  // milliseconds; -1 not renewable
  int32_t Lvl = 0;
  bool PushOnRefresh = false;
  int32_t AsResourceSourceOrder = 0;
  int32_t RecommendedGearScore = 0;
  std::string RecommendedArmor;
  std::string RecommendedWeapon;
  std::string BossName;
  std::string BossDescription;
  bool ShowOnSpawn = false;
  int32_t ShowOnSpawnOrder = 0;
  bool ResetOnLeave = false;
  int64_t ActivationDelay = 0;  // milliseconds
  bool FirstActivationDelay = false;
  int64_t SpawnCoolDown = 0;  // milliseconds
  bool ShowGlobalMapPointer = false;
  std::string PointerColor;
  std::string PointerIcon;
  bool DropLootAfterDeath = false;
  int32_t PlayerLvl = 0;
  int64_t LifeTime = 0;  // milliseconds; -1 unlimited
  bool HasLifeTime = false;
  bool ShowDifficultPanel = false;
  cairn::ColorType ColorType = cairn::ColorType::Orange;
  std::string LocationIdToShow;
  Nullable<std::string> SubLocationOf;
  Dictionary<std::string, int32_t> ShopResourceID;
  int64_t OfferCooldown = 0;  // milliseconds
  Dictionary<std::string, int32_t> ResourcesVariants;
  bool IsRenewable = false;
  bool DestroyResourcesOnReload = false;
  List<TravelType> TravelTypes;
  bool PushOnSpawnCoolDownComplete = false;
  std::string LoaderBannerOverrideIcon;
  float QuestTraderProbability = 0;
  bool IsResourcesTraderLocation = false;
  Dictionary<std::string, int32_t> PetTemplatesID;
  float PetSpawnProbability = 0;
  ResetTimerType ResetAt = ResetTimerType::Local;

  bool IsHomeLocation() const { return LocationType == cairn::LocationType::HomeLocation; }
  const std::string& GetPointerIcon() const { return PointerIcon; }

  // The document's seconds to milliseconds, the flags derived from them, and the checks of times
  // that would not fit or are negative without meaning "never".
  void CairnOnAfterDeserialize();

  CAIRN_DEFINITION(Location, "CommonModules.Location", (id, Id), (sceneName, SceneName),
                   (closeCondition, CloseCondition), (locationType, LocationType), (resources, Resources),
                   (boxResources, BoxResources), (firstEnterRequirements, FirstEnterRequirements),
                   (nextEnterRequirements, NextEnterRequirements), (region, Region), (islandImage, IslandImage),
                   (isOpened, IsOpened), (refreshTimerSec, RefreshTimer), (lvl, Lvl), (pushOnRefresh, PushOnRefresh),
                   (asResourceSourceOrder, AsResourceSourceOrder), (recommendedGearScore, RecommendedGearScore),
                   (recommendedArmor, RecommendedArmor), (recommendedWeapon, RecommendedWeapon),
                   (bossName, BossName), (bossDescription, BossDescription), (showOnSpawn, ShowOnSpawn),
                   (showOnSpawnOrder, ShowOnSpawnOrder), (resetOnLeave, ResetOnLeave),
                   (activationDelay, ActivationDelay), (firstActivationDelay, FirstActivationDelayRaw),
                   (spawnCoolDown, SpawnCoolDown), (showGlobalMapPointer, ShowGlobalMapPointer),
                   (pointerColor, PointerColor), (pointerIcon, PointerIcon),
                   (dropLootAfterDeath, DropLootAfterDeath), (playerLvl, PlayerLvl), (lifeTime, LifeTime),
                   (showDifficultPanel, ShowDifficultPanel), (colorType, ColorType),
                   (locationIdToShow, LocationIdToShow), (subLocationOf, SubLocationOf),
                   (shopResourceID, ShopResourceID), (offerCooldown, OfferCooldown),
                   (resourcesVariants, ResourcesVariants), (destroyResourcesOnReload, DestroyResourcesOnReload),
                   (travelTypes, TravelTypes), (pushOnSpawnCoolDownComplete, PushOnSpawnCoolDownComplete),
                   (loaderBannerOverrideIcon, LoaderBannerOverrideIcon),
                   (questTraderProbability, QuestTraderProbability),
                   (isResourcesTraderLocation, IsResourcesTraderLocation), (petTemplatesID, PetTemplatesID),
                   (petSpawnProbability, PetSpawnProbability), (resetAt, ResetAt))

 private:
  int32_t FirstActivationDelayRaw = 0;  // the document's integer; non-zero is true
};

// A key used on locations: an item like any other.
class LocationKeyItem final : public GameItemDef {
 public:
  CAIRN_CLONE(LocationKeyItem)
  CAIRN_DEFINITION(LocationKeyItem, "CommonModules.LocationKeyItem", (id, Id), (rarity, Rarity),
                   (stackSize, StackSize))
};

// The global map's regions; the member names are the region names of the definitions.
enum class Areas : int32_t { Default = 0, FirstRegion = 1, SecondRegion = 2 };
CAIRN_ENUM(Areas, "CommonModules.GlobalMapRegionModule+Areas", Default, FirstRegion, SecondRegion)

// A location's marker on the global map. Its position comes as the JSON text of a vector.
class GlobalMapAreaLocation final : public IDefinition {
 public:
  std::string LocationId;
  Areas Region = Areas::Default;
  std::string PrefabName;
  SharedVector3 Position;
  std::string StartRaidPositionRaw;  // parsed by the client
  std::string RaidTokenPrefabName;

  void CairnOnAfterDeserialize();

  CAIRN_DEFINITION(GlobalMapAreaLocation, "CommonModules.GlobalMapAreaLocation", (locationId, LocationId),
                   (region, Region), (prefabName, PrefabName), (positionRaw, PositionRaw),
                   (startRaidPositionRaw, StartRaidPositionRaw), (raidTokenPrefabName, RaidTokenPrefabName))

 private:
  std::string PositionRaw;
};

class GlobalMapConstantsDef final : public ISingleDefinition {
 public:
  // Gear-score ratio to difficulty level, in document order (the document's keys are number texts).
  List<std::pair<float, int32_t>> LocationDifficultThreshold;
  int32_t PathToTimeKoeff = 0;
  int32_t FastTravelTimeKoeff = 0;
  int32_t TransportTravelTimeKoeff = 0;
  int32_t EnergyFromTimeKoeff = 0;
  int32_t FuelFromTimeKoeff = 0;

  // 1 when the equipment beats the recommendation or there is none; else the level of the first
  // threshold at or below equip / recommended, the last level when none is, 1 for no table.
  int32_t GetLocationDifficult(int32_t equipGearScore, int32_t recommendedGearScore) const;

  void CairnOnAfterDeserialize();

  CAIRN_DEFINITION(GlobalMapConstantsDef, "CommonModules.GlobalMapConstantsDef",
                   (locationDifficultThreshold, ThresholdRaw), (pathToTimeKoeff, PathToTimeKoeff),
                   (fastTravelTimeKoeff, FastTravelTimeKoeff), (transportTravelTimeKoeff, TransportTravelTimeKoeff),
                   (energyFromTimeKoeff, EnergyFromTimeKoeff), (fuelFromTimeKoeff, FuelFromTimeKoeff))

 private:
  Dictionary<std::string, int32_t> ThresholdRaw;
};

// One statistics condition: the statistic counted for Action (and ItemId) compared with Counter.
struct BaseTrigger {
  ActionType Action = ActionType::None;
  std::string ItemId;
  int32_t Counter = 0;
  cairn::CompareType CompareType = cairn::CompareType::None;
};
// A condition of a location's activation or deactivation, combined with the others of its set
// by AndOrOr.
struct BaseLocationTrigger : BaseTrigger {
  std::string LocationId;
  ComparerType AndOrOr = ComparerType::And;
};

class LocationActivationTrigger final : public IDefinition, public BaseLocationTrigger {
 public:
  CAIRN_DEFINITION(LocationActivationTrigger, "CommonModules.LocationActivationTrigger", (action, Action),
                   (itemId, ItemId), (counter, Counter), (compareType, CompareType), (locationId, LocationId),
                   (andOrOr, AndOrOr))
};
class LocationDeactivationTrigger final : public IDefinition, public BaseLocationTrigger {
 public:
  CAIRN_DEFINITION(LocationDeactivationTrigger, "CommonModules.LocationDeactivationTrigger", (action, Action),
                   (itemId, ItemId), (counter, Counter), (compareType, CompareType), (locationId, LocationId),
                   (andOrOr, AndOrOr))
};
// A condition of a resources variant: the variant is drawn only while all of its hold.
class ResourceVariantSpawnTrigger final : public IDefinition, public BaseTrigger {
 public:
  std::string VariantId;
  CAIRN_DEFINITION(ResourceVariantSpawnTrigger, "CommonModules.ResourceVariantSpawnTrigger", (action, Action),
                   (itemId, ItemId), (counter, Counter), (compareType, CompareType), (variantId, VariantId))
};

class DefinitionCatalogue;
class IDefinitions;
void RegisterLocationDefinitionTypes(DefinitionCatalogue& catalogue);
// The load's check of the locations: refuses (DefinitionsError) a document without a home
// location, one whose subLocationOf links run in a circle (a reset walks them down and a death
// climbs them up, neither of which would end), and one whose entry costs name ids no record has
// (every one named in the message).
void CheckLocationDefinitions(const IDefinitions& definitions);

}  // namespace cairn
