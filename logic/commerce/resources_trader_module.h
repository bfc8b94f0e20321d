#pragma once
// Resources traders: island characters who sell goods for resources. Each trader type has one
// current trader, drawn among the traders of the type that fit the player's level, who offers
// its goods with a drawn variant and price each. The player pays by putting accepted resources
// into the type's own small inventory, whose value is the sum of rate x count; a purchase uses
// the whole pile up and adds the good's reputation points to the type. Goods renew on a fixed
// grid of the trader's life time, shorter or longer under premium.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/containers/dictionary.h"
#include "core/defs/definitions.h"
#include "core/defs/hashed_id.h"
#include "core/di/inject.h"
#include "core/di/lazy_dependency.h"
#include "core/events/event.h"
#include "core/events/event_manager.h"
#include "core/events/lifetime.h"
#include "core/logic/definitions_change_handler.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/modules/shared_module.h"
#include "core/random/shared_logic_random.h"
#include "core/records/record.h"
#include "core/time/shared_logic_time.h"
#include "core/time/shared_logic_time_stamp.h"
#include "logic/commerce/trader_defs.h"
#include "logic/items/game_item_storage.h"
#include "logic/items/storages_module.h"
#include "logic/survival/experience_access.h"
#include "logic/survival/globals.h"

namespace cairn {

struct OnEnterLocationEvent;
struct PremiumActivateEvent;
struct PremiumDeactivateEvent;

struct ResourcesTraderResourcesTraderGoodsState {
  WithIdItemHashName GoodId;
  WithIdItemHashName VariantId;
  WithIdItemHashName Item;  // the item given
  int32_t Count = 0;
  uint32_t Price = 0;  // resource value
  bool IsPurchased = false;

  CAIRN_RECORD(ResourcesTraderResourcesTraderGoodsState, "CommonModules.ResourcesTraderResourcesTraderGoodsState",
               Class, (0, GoodId), (1, VariantId), (2, Item), (3, Count), (4, Price), (5, IsPurchased));
};

struct ResourcesTraderTypeState {
  WithIdItemHashName TraderId;  // 0: none chosen yet
  WithIdItemHashName TraderType;
  Dictionary<WithIdItemHashName, ResourcesTraderResourcesTraderGoodsState> Goods;  // never shrinks
  GameItemStorage Inventory;                   // the resources offered as payment
  SharedLogicTimeStamp NextGoodsGenerateTime;  // 0: never generated
  uint32_t AccumulatedReputationPoints = 0;

  bool IsActive() const { return TraderId.Value != 0; }

  CAIRN_RECORD(ResourcesTraderTypeState, "CommonModules.ResourcesTraderTypeState", Class, (0, TraderId),
               (1, TraderType), (2, Goods), (3, Inventory), (4, NextGoodsGenerateTime),
               (5, AccumulatedReputationPoints));
};

struct ResourcesTraderModuleState final : ModuleState<ResourcesTraderModuleState> {
  Dictionary<WithIdItemHashName, ResourcesTraderTypeState> TraderTypeStates;
  SharedLogicTimeStamp FirstSpawnTime;  // the first entry into a trader location
  bool IsTutorialComplete = false;

  CAIRN_RECORD(ResourcesTraderModuleState, "CommonModules.ResourcesTraderModuleState", Class, (0, TraderTypeStates),
               (1, FirstSpawnTime), (2, IsTutorialComplete));
};

// A purchase was made; pushed before anything changes.
struct ResourcesTraderDealSuccessEvent {
  std::string ResourcesTraderID;
  std::string RewardResourceID;
  int32_t RewardResourceNumber = 0;
  int32_t RewardResourceCount = 0;
  int32_t ReputationLevel = 0;  // before this deal's points
  Dictionary<std::string, int32_t> PayResources;
  CAIRN_EVENT(ResourcesTraderDealSuccessEvent, "CommonModules");
};

// Whether the inspected player stack may go into the trader inventory.
struct TrySendItemToTradeStorageEvent {
  bool CanReceive = false;
  CAIRN_EVENT(TrySendItemToTradeStorageEvent, "CommonModules");
};

class ResourcesTraderModule final : public SerializableModuleBase<ResourcesTraderModuleState>,
                                    public IDefinitionsChangeHandler {
 public:
  enum class PurchaseResult : int32_t {
    CanPurchase = 0,
    NotEnoughReputation = 1,
    AlreadyPurchased = 2,
    NotEnoughResources = 3,
    NotEnoughResourcesLittle = 4,
    InventoryFull = 5
  };
  static bool CanShowDealIndicator(PurchaseResult result) {
    return result != PurchaseResult::NotEnoughReputation && result != PurchaseResult::AlreadyPurchased;
  }

  CAIRN_MODULE(ResourcesTraderModule, "CommonModules.ResourcesTraderModule");
  using CairnInterfaces = di::Interfaces<IDefinitionsChangeHandler>;
  using CairnInject =
      di::Inject<std::shared_ptr<ResourcesTraderModuleState>, StoragesModule&, const IDefinitions&, SharedLogicRandom&,
                 EventManager&, di::LazyDependency<IExperienceModule>, SharedLogicTime&,
                 Globals&>;
  CAIRN_COMMANDS(CAIRN_COMMAND(SwapFromStorage), CAIRN_COMMAND(Swap), CAIRN_COMMAND(MoveToStorage),
                 CAIRN_COMMAND(Separate), CAIRN_COMMAND(ProcessPurchase), CAIRN_COMMAND(TryRefreshTrader),
                 CAIRN_COMMAND(SetTutorialComplete));

  ResourcesTraderModule(std::shared_ptr<ResourcesTraderModuleState> state, StoragesModule& storages,
                        const IDefinitions& definitions, SharedLogicRandom& random, EventManager& events,
                        di::LazyDependency<IExperienceModule> experience, SharedLogicTime& time,
                        Globals& globals);

  // Commands. A trader type without a state fails the command (key not found).
  void SwapFromStorage(int32_t storageFromIndex, int32_t stackStorage, WithIdItemHashName traderType,
                       int32_t elementIndex);
  void Swap(WithIdItemHashName traderType, int32_t elementIndexFrom, int32_t elementIndexTo);
  void MoveToStorage(int32_t storageTo, int32_t storageToIndex, WithIdItemHashName traderType, int32_t elementIndex);
  void Separate(const std::string& traderType, int32_t index);
  // Buys the good into the player inventory. False with nothing changed unless CheckCanPurchase
  // answers CanPurchase; the room is checked in the player inventory, where the good goes.
  bool ProcessPurchase(const std::string& traderType, const std::string& goodsId, int32_t goodsNumber,
                       int32_t currentStorageId);
  void TryRefreshTrader(const std::string& traderType);
  void SetTutorialComplete() { State().IsTutorialComplete = true; }

  // Direct reads.
  bool IsTutorialComplete() const { return State().IsTutorialComplete; }
  // Pushes TrySendItemToTradeStorageEvent for a stack that is not empty.
  bool CanReceive(int32_t storageFromIndex, int32_t stackStorage, WithIdItemHashName traderType) const;
  bool NeedRefreshTrader(const std::string& traderType) const { return GetTimeToRefreshGoods(traderType) == 0; }
  int64_t GetTimeToRefreshGoods(const std::string& traderType) const;
  const ResourcesTraderTypeState& GetTraderTypeState(const std::string& traderType) const;
  const std::vector<const ResourcesTradersGoods*>& GetGoods(WithIdItemHashName traderId) const;
  float GetNormalizedPriceProgress(const std::string& traderType, const std::string& goodsId) const;
  PurchaseResult CheckCanPurchase(const std::string& traderType, const std::string& goodsId,
                                  int32_t currentStorageId) const;
  int32_t GetReputationLevel(WithIdItemHashName traderType) const;
  // At the top level both thresholds are equal: the progress is then full (1).
  float GetNormalizedProgressToNextReputationLvl(const std::string& traderType) const;
  uint32_t GetCurrentReputationPoints(const std::string& traderType) const;
  // The value of the pile in the type's inventory, summed in 64 bits.
  uint64_t GetOfferedValue(const ResourcesTraderTypeState& state) const;

  void HandleDefsChange() override;
  const Lifetime& GetLifetime() const { return lifetime_; }

 private:
  ResourcesTraderTypeState& TypeState(WithIdItemHashName traderType) const;
  const ResourcesTraderConstants& Constants() const;
  const ResourcesTrader& TraderOf(const ResourcesTraderTypeState& state) const;
  int64_t LifeTimeOf(const ResourcesTrader& trader) const;
  float PointsNeeded(const ResourcesTraderType& type, int32_t level) const;
  const ResourcesTradersGoods& GoodsDef(const std::string& goodsId) const;
  void RerollTrader(ResourcesTraderTypeState& state);
  void UpdateTraderGoods(ResourcesTraderTypeState& state);
  void UpdateTraderRefreshTime(ResourcesTraderTypeState& state);
  void ShiftRenewals(int64_t sign);
  void OnEnterLocation(const OnEnterLocationEvent& e);
  void OnPremiumActivation(const PremiumActivateEvent& e);
  void OnPremiumDeactivation(const PremiumDeactivateEvent& e);

  StoragesModule* storages_;
  const IDefinitions* definitions_;
  SharedLogicRandom* random_;
  EventManager* events_;
  di::LazyDependency<IExperienceModule> experience_;
  SharedLogicTime* time_;
  Globals* globals_;
  std::unordered_map<int32_t, uint32_t> rates_;  // item hash to the value of one unit
  std::unordered_map<int32_t, std::vector<const ResourcesTradersGoods*>> goodsByTrader_;  // by trader id hash
  std::vector<std::pair<std::string, std::vector<const ResourcesTrader*>>> tradersByType_;
  Lifetime lifetime_;  // last: it ends before the other members go
};


CAIRN_EXTERN_STATE_TYPE_ENTRY(ResourcesTraderModuleState);

}  // namespace cairn
