#pragma once
// Counts what the player does: a counter per action type and per id (the string hash of an
// item, location, recipe or fixed word), fed by the game's events and by direct stores. Quests,
// location triggers and other conditions read the counters and ask for one condition through
// CheckConditionByType, which for many action types reads a live value of the owning module
// instead. Every store is announced by StatsChangedEvent.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/containers/dictionary.h"
#include "core/defs/definitions.h"
#include "core/di/inject.h"
#include "core/di/lazy_dependency.h"
#include "core/events/event.h"
#include "core/events/event_manager.h"
#include "core/events/lifetime.h"
#include "core/events/logic_events.h"
#include "core/logic/commands_history_module.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/records/enum.h"
#include "core/records/record.h"
#include "core/records/value_types.h"
#include "logic/progression/action_types.h"
#include "logic/progression/config_utils.h"
#include "logic/building/building_counts.h"
#include "logic/locations/travel_state.h"
#include "logic/survival/experience_access.h"

namespace cairn {

class EnergyModule;
class EquipmentModule;
class PlayerInventoryModule;
class RecipesModule;
class WorkBenchesModule;
class LocationsGeneratorModule;
class LocationObjectsModule;
class QuestModule;
class SpecialOfferModule;
struct CollectLocationResourceEvent;
struct DestroyIslandSpawnableEvent;
struct EquipEvent;
struct InteractResourceEvent;
struct InteractNpcEvent;
struct HarvestItemEvent;
struct InteractWithFactoryEvent;
struct InteractWithPrebuildEvent;
struct OnGetItemEvent;
struct ConsumableUseEvent;
struct SpendEnergyEvent;
struct OnEnterLocationEvent;
struct OnExitLocationEvent;
struct OnGlobalMapEnterEvent;
struct OnDeathRegistrationEvent;
struct FactoryRecoveryEvent;
struct PurchaseElementEvent;
struct ResourcesTraderDealSuccessEvent;
struct TakeRewardForOnlineEvent;
struct PremiumPurchaseEvent;
struct PremiumActivateEvent;
struct OnBoxContainerInteractionEvent;
struct ApplyBuildEvent;
struct UpgradeBuildEvent;
struct RedirectItemUseEvent;
struct RateUsEvent;
struct SpecialOfferStartEvent;
struct SpecialOfferStopEvent;
struct SpecialOfferPurchaseEvent;
namespace in_hand_craft_events { struct CraftCompleteEvent; }
namespace work_bench_events { struct CraftCompleteEvent; }
namespace quest_item_events { struct QuestItemFound; }

enum class TemporaryStats : uint8_t { None = 0, LastIsland = 1, IsDeadLastTime = 2 };
CAIRN_ENUM(TemporaryStats, "CommonModules.TemporaryStats", None, LastIsland, IsDeadLastTime)

// An id of the statistics as the reads take it: a text, or none (the null id, key 0).
using StatisticId = std::optional<std::string_view>;

// The counts of one action type: id hash (0 for the null id) to count.
struct StatisticElement {
  Dictionary<int32_t, int32_t> StaticticItem;
  CAIRN_RECORD(StatisticElement, "CommonModules.StatisticElement", Class, (0, StaticticItem));
};

struct Statistic final : ModuleState<Statistic> {
  Dictionary<ActionType, StatisticElement> StatisticDictionary;
  Dictionary<cairn::TemporaryStats, int32_t> TemporaryStats;  // kind -> hash of the last text stored
  CAIRN_RECORD(Statistic, "CommonModules.Statistic", Class, (0, StatisticDictionary), (1, TemporaryStats));
};

namespace statistic_events {
// After every store, with the counter's new total.
struct StatsChangedEvent {
  ActionType actionType = ActionType::None;
  std::string statsId;
  int32_t stateValue = 0;
  CAIRN_EVENT(StatsChangedEvent, "CommonModules", StatisticModule);
};
}  // namespace statistic_events

class StatisticModule final : public SerializableModuleBase<Statistic> {
 public:
  CAIRN_MODULE(StatisticModule, "CommonModules.StatisticModule");
  using CairnInject =
      di::Inject<std::shared_ptr<Statistic>, EventManager&, const IDefinitions&, CommandsHistoryModule&, EnergyModule&,
                 EquipmentModule&, PlayerInventoryModule&, RecipesModule&, WorkBenchesModule&,
                 di::LazyDependency<LocationsGeneratorModule>, di::LazyDependency<LocationObjectsModule>,
                 di::LazyDependency<QuestModule>, di::LazyDependency<IExperienceModule>,
                 di::LazyDependency<IBuildingCounts>,
                 di::LazyDependency<SpecialOfferModule>,
                 di::LazyDependency<ITravelState>>;
  CAIRN_COMMANDS(CAIRN_COMMAND(StoreStatitic), CAIRN_COMMAND(StoreTempStats));

  StatisticModule(std::shared_ptr<Statistic> state, EventManager& events, const IDefinitions& definitions,
                  CommandsHistoryModule& history, EnergyModule& energy, EquipmentModule& equipment,
                  PlayerInventoryModule& inventory, RecipesModule& recipes, WorkBenchesModule& benches,
                  di::LazyDependency<LocationsGeneratorModule> generator,
                  di::LazyDependency<LocationObjectsModule> objects, di::LazyDependency<QuestModule> quests,
                  di::LazyDependency<IExperienceModule> experience,
                  di::LazyDependency<IBuildingCounts> buildings,
                  di::LazyDependency<SpecialOfferModule> offers,
                  di::LazyDependency<ITravelState> travel);

  // Commands. A null id (nil in the command's bytes) is kept under key 0, apart from the empty
  // text, which is kept under its hash.
  // Adds count (0 too) to the counter of (type, itemId) and pushes StatsChangedEvent.
  void StoreStatitic(ActionType type, const Nullable<std::string>& itemId, int32_t count);
  // Sets the marker of the kind to the hash of the text (0 for none).
  void StoreTempStats(cairn::TemporaryStats type, const Nullable<std::string>& information);

  // Direct reads.
  bool GetTempStats(cairn::TemporaryStats type, StatisticId information) const;
  // The counter; a Buildings type never stored reads the live built count.
  int32_t GetStatisticCount(ActionType type, StatisticId itemId) const;

  // One condition on one id. None is false for every type; an action type no condition can
  // ask throws NotImplementedError "Condition Type {type} is not valid!", and a compare type
  // other than Equal or NotEqual for an equality-only type throws "Compare Type {compare} for
  // Condition Type {type} is not valid!".
  bool CheckConditionByType(CompareType compareType, const std::string& itemId, int32_t counter,
                            ActionType actionType) const;
  // One condition on the sum of the counters of several ids; only counted types are accepted.
  bool CheckConditionByType(CompareType compareType, const std::vector<std::string>& itemIds, int32_t counter,
                            ActionType actionType) const;

  // Whether a condition of these types could ever be asked without throwing: the check the
  // definitions load makes of requirement records.
  static bool IsValidCondition(ActionType actionType, CompareType compareType);
  static bool IsCountedType(ActionType actionType);

  const Lifetime& GetLifetime() const { return lifetime_; }

 private:
  int32_t BuiltCount(const std::string& id) const;
  int64_t StartTime() const;

  void OnCollect(const CollectLocationResourceEvent& e);
  void OnDestroy(const DestroyIslandSpawnableEvent& e);
  void OnInHandCraft(const in_hand_craft_events::CraftCompleteEvent& e);
  void OnBenchCraft(const work_bench_events::CraftCompleteEvent& e);
  void OnEquip(const EquipEvent& e);
  void OnInteractResource(const InteractResourceEvent& e);
  void OnInteractNpc(const InteractNpcEvent& e);
  void OnHarvest(const HarvestItemEvent& e);
  void OnInteractFactory(const InteractWithFactoryEvent& e);
  void OnInteractPrebuild(const InteractWithPrebuildEvent& e);
  void OnGetItem(const OnGetItemEvent& e);
  void OnConsumableUse(const ConsumableUseEvent& e);
  void OnQuestItemFound(const quest_item_events::QuestItemFound& e);
  void OnSpendEnergy(const SpendEnergyEvent& e);
  void OnSessionStart(const RegisterSessionStartEvent& e);
  void OnEnterLocation(const OnEnterLocationEvent& e);
  void OnExitLocation(const OnExitLocationEvent& e);
  void OnGlobalMapEnter(const OnGlobalMapEnterEvent& e);
  void OnDeath(const OnDeathRegistrationEvent& e);
  void OnFactoryRecovery(const FactoryRecoveryEvent& e);
  void OnAddEnergyByAd(const AddEnergyByAd& e);
  void OnDailyReward(const GetDailyRewardEvent& e);
  void OnMailTake(const MailStorageTakeEvent& e);
  void OnTraderDeal(const ResourcesTraderDealSuccessEvent& e);
  void OnRewardForOnline(const TakeRewardForOnlineEvent& e);
  void OnPurchaseElement(const PurchaseElementEvent& e);
  void OnPremiumPurchase(const PremiumPurchaseEvent& e);
  void OnPremiumActivate(const PremiumActivateEvent& e);
  void OnBoxContainerInteraction(const OnBoxContainerInteractionEvent& e);
  void OnApplyBuild(const ApplyBuildEvent& e);
  void OnUpgradeBuild(const UpgradeBuildEvent& e);
  void OnRedirectItemUse(const RedirectItemUseEvent& e);
  // The special offers; fails (std::logic_error) while the game has none.
  SpecialOfferModule& Offers() const;
  void OnOfferStart(const SpecialOfferStartEvent& e);
  void OnOfferStop(const SpecialOfferStopEvent& e);
  void OnOfferPurchase(const SpecialOfferPurchaseEvent& e);
  void OnRateUs(const RateUsEvent& e);

  EventManager* events_;
  const IDefinitions* definitions_;
  CommandsHistoryModule* history_;
  EnergyModule* energy_;
  EquipmentModule* equipment_;
  PlayerInventoryModule* inventory_;
  RecipesModule* recipes_;
  WorkBenchesModule* benches_;
  di::LazyDependency<LocationsGeneratorModule> generator_;
  di::LazyDependency<LocationObjectsModule> objects_;
  di::LazyDependency<QuestModule> quests_;
  di::LazyDependency<IExperienceModule> experience_;
  di::LazyDependency<IBuildingCounts> buildings_;
  di::LazyDependency<SpecialOfferModule> offers_;
  di::LazyDependency<ITravelState> travel_;
  Lifetime lifetime_;  // last: it ends before the other members go
};

CAIRN_EXTERN_STATE_TYPE_ENTRY(Statistic);

}  // namespace cairn
