#pragma once
// The definition records of the traders and the daily rewards: the revival trader's constants,
// the resources traders (constants, trader types, traders, goods, variants, conversion rates)
// and the rewards for online time with their conditions. Values are kept as the
// document gives them; what a command would fail on later is refused by the load check
// (CheckTraderDefinitions).

#include <cstdint>
#include <string>

#include "core/containers/dictionary.h"
#include "core/defs/definition.h"
#include "core/defs/definitions.h"
#include "core/defs/item_defs.h"
#include "core/records/value_types.h"
#include "logic/items/item_interfaces.h"
#include "logic/locations/island_object_defs.h"
#include "logic/locations/location_defs.h"

namespace cairn {

// The one record of a single-record class; a document without it (a test's) gets a
// default-made record, which offers nothing.
template <class T>
const T& SingleOrDefault(const IDefinitions& definitions) {
  static const T none;
  const auto all = AllOrNone<T>(definitions);
  return all.empty() ? none : *all.front();
}

class RevivalTraderConstants final : public ISingleDefinition {
 public:
  std::string RevivalTraderId;
  std::string FirstDialogueId;
  int32_t FreeUseCount = 0;         // free buy-backs over the whole game
  int64_t ItemLifeTimeInMail = 0;   // seconds; -1 unlimited
  std::string AttractivePhraseId;
  int32_t MaxAdsUseCount = 0;       // advert returns per death
  int32_t MinPrice = 0;             // coins; also the price base
  int32_t MaxPrice = 0;
  float EnergyPool = 0;
  float GearScorePool = 0;
  float DropLootValue = 0;          // for a death place that resets on leave
  float SlotsPool = 0;
  float BagSlotsPool = 0;

  CAIRN_DEFINITION(RevivalTraderConstants, "CommonModules.RevivalTraderConstants", (revivalTraderId, RevivalTraderId),
                   (firstDialogueId, FirstDialogueId), (freeUseCount, FreeUseCount),
                   (itemLifeTimeInMail, ItemLifeTimeInMail), (attractivePhraseId, AttractivePhraseId),
                   (maxAdsUseCount, MaxAdsUseCount), (minPrice, MinPrice), (maxPrice, MaxPrice),
                   (energyPool, EnergyPool), (gearScorePool, GearScorePool), (dropLootValue, DropLootValue),
                   (slotsPool, SlotsPool), (bagSlotsPool, BagSlotsPool))
};

class ResourcesTraderConstants final : public ISingleDefinition {
 public:
  float MaxPriceMultiplier = 0;
  int32_t InventoryCapacity = 0;  // slots of each trader type's inventory
  float MiddlePriceMultiplier = 0;

  CAIRN_DEFINITION(ResourcesTraderConstants, "CommonModules.ResourcesTraderConstants",
                   (maxPriceMultiplier, MaxPriceMultiplier), (inventoryCapacity, InventoryCapacity),
                   (middlePriceMultiplier, MiddlePriceMultiplier))
};

// A kind of trader that spawns on islands: the resources it accepts and its reputation stages.
class ResourcesTraderType final : public IslandSpawnable {
 public:
  List<std::string> Resources;
  List<int32_t> ReputationStage;  // with a leading 0 before the document's stages

  void CairnOnAfterDeserialize() { ReputationStage.insert(ReputationStage.begin(), 0); }
  // The number of stages in the document.
  int32_t GetMaxLvl() const { return static_cast<int32_t>(ReputationStage.size()) - 1; }

  CAIRN_DEFINITION(ResourcesTraderType, "CommonModules.ResourcesTraderType", (id, Id), (resources, Resources),
                   (reputationStage, ReputationStage))
};

class ResourcesTrader final : public LocalizableBaseItemDef, public IWithIconItem {
 public:
  std::string PrefabName;
  std::string TraderType;  // a ResourcesTraderType
  uint32_t MinPlayerLevel = 0;
  uint32_t MaxPlayerLevel = 0;
  int64_t LifeTime = 0;         // milliseconds
  int64_t LifeTimePremium = 0;  // milliseconds

  void CairnOnAfterDeserialize() {
    LifeTime = Milliseconds(LifeTimeSeconds);
    LifeTimePremium = Milliseconds(LifeTimePremiumSeconds);
  }
  bool IsCorrectPlayerLvl(int32_t level) const {
    return static_cast<int64_t>(MinPlayerLevel) <= level && level <= static_cast<int64_t>(MaxPlayerLevel);
  }
  std::string GetIconName() const override { return OverrideIconName.empty() ? Id + "_icon" : OverrideIconName; }
  // The document's life times in seconds, for the load check.
  int64_t LifeTimeInSeconds() const { return LifeTimeSeconds; }
  int64_t LifeTimePremiumInSeconds() const { return LifeTimePremiumSeconds; }
  static constexpr int64_t kMaxSeconds = INT64_MAX / 1000;

  CAIRN_DEFINITION(ResourcesTrader, "CommonModules.ResourcesTrader", (id, Id), (prefabName, PrefabName),
                   (traderType, TraderType), (minPlayerLevel, MinPlayerLevel), (maxPlayerLevel, MaxPlayerLevel),
                   (lifeTime, LifeTimeSeconds), (lifeTimePremium, LifeTimePremiumSeconds),
                   (overrideIconName, OverrideIconName))

 private:
  // Out-of-range seconds keep their sign (the load check refuses them by the seconds).
  static int64_t Milliseconds(int64_t seconds) {
    return seconds > kMaxSeconds ? INT64_MAX : seconds < -kMaxSeconds ? INT64_MIN : seconds * 1000;
  }
  int64_t LifeTimeSeconds = 0;
  int64_t LifeTimePremiumSeconds = 0;
  std::string OverrideIconName;
};

// A good a trader sells: one of its variants at one of its prices, rolled at every renewal.
class ResourcesTradersGoods final : public WithIdItemDef {
 public:
  std::string ResourceTraderId;
  List<std::string> Goods;  // ResourcesTraderGoodVariant ids
  List<uint32_t> Prices;    // resource value
  uint32_t ReputationForGood = 0;
  int32_t ReputationStageRequired = 0;

  CAIRN_DEFINITION(ResourcesTradersGoods, "CommonModules.ResourcesTradersGoods", (id, Id),
                   (resourceTraderId, ResourceTraderId), (goods, Goods), (prices, Prices),
                   (reputationForGood, ReputationForGood), (reputationStageRequired, ReputationStageRequired))
};

class ResourcesTraderGoodVariant final : public WithIdItemDef {
 public:
  std::string ResourceID;  // the item given
  int32_t Count = 0;
  CAIRN_DEFINITION(ResourcesTraderGoodVariant, "CommonModules.ResourcesTraderGoodVariant", (id, Id),
                   (resourceID, ResourceID), (count, Count))
};

// The value of one unit of a resource offered to the traders.
class ResourcesTraderConversionRate final : public IDefinition {
 public:
  std::string ResourceId;
  uint32_t ResourcePrice = 0;
  CAIRN_DEFINITION(ResourcesTraderConversionRate, "CommonModules.ResourcesTraderConversionRate",
                   (resourceId, ResourceId), (resourcePrice, ResourcePrice))
};

// A one-time item exchange offered by a trade object on an island.
class UniqueTrade final : public LocalizableBaseItemDef, public IWithIconItem {
 public:
  std::string DropID;  // the drop whose roll sets the items asked for

  std::string GetIconName() const override { return OverrideIconName.empty() ? Id + "_icon" : OverrideIconName; }
  // The confirm button's text key.
  std::string GetCompleteBtnKey() const { return Id + "_apply_key"; }

  CAIRN_DEFINITION(UniqueTrade, "CommonModules.UniqueTrade", (id, Id), (dropId, DropID),
                   (overrideIconName, OverrideIconName))

 private:
  std::string OverrideIconName;
};

// The one-time gift of the first real-money purchase and how it is advertised.
class FirstPurchaseRewardDefinition final : public ISingleDefinition {
 public:
  std::string Image;
  std::string BannerId;  // made unavailable once the gift is taken
  int32_t CharacterMinLvl = 0;
  std::string TitleKey;
  std::string PurchaseDescriptionKey;
  std::string GetDescriptionKey;
  std::string PurchaseButtonKey;
  std::string GetButtonKey;
  Dictionary<std::string, int32_t> Rewards;
  List<std::string> RewardsTitleKeys;
  int32_t ShowOnLoginCounter = 0;  // session-start splash screens before the purchase

  CAIRN_DEFINITION(FirstPurchaseRewardDefinition, "CommonModules.FirstPurchaseRewardDefinition", (image, Image),
                   (bannerId, BannerId), (characterMinLvl, CharacterMinLvl), (titleKey, TitleKey),
                   (purchaseDescriptionKey, PurchaseDescriptionKey), (getDescriptionKey, GetDescriptionKey),
                   (purchaseButtonKey, PurchaseButtonKey), (getButtonKey, GetButtonKey), (rewards, Rewards),
                   (rewardsTitleKeys, RewardsTitleKeys), (showOnLoginCounter, ShowOnLoginCounter))
};

// One reward of a slot of the daily set for online time.
class RewardForOnline final : public WithIdItemDef {
 public:
  uint32_t SlotOrder = 0;
  float Weight = 0;                    // roll weight within the slot
  uint32_t RewardTimer = 0;            // seconds of online time needed
  Dictionary<std::string, int32_t> Reward;
  int64_t LifeTimeInMail = 0;          // seconds; -1 unlimited

  CAIRN_DEFINITION(RewardForOnline, "CommonModules.RewardForOnline", (id, Id), (slotOrder, SlotOrder),
                   (weight, Weight), (rewardTimer, RewardTimer), (reward, Reward), (lifeTimeInMail, LifeTimeInMail))
};

// A statistics condition a reward for online time needs to be rolled; all of a reward's hold.
class RewardForOnlineConditions final : public IDefinition, public BaseTrigger {
 public:
  std::string RewardId;
  CAIRN_DEFINITION(RewardForOnlineConditions, "CommonModules.RewardForOnlineConditions", (action, Action),
                   (itemId, ItemId), (counter, Counter), (compareType, CompareType), (rewardId, RewardId))
};

// The load's check of the trader records: refuses (DefinitionsError naming the record) what a
// trader command would fail on later.
void CheckTraderDefinitions(const IDefinitions& definitions);

}  // namespace cairn
