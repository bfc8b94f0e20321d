#pragma once
// The advert NPC: the player watches a rewarded advert for a drop and a full health bar. Watches
// are held up to a maximum; a spent one comes back after each full refresh period, counted from
// the last watch, so the stored count changes only when a watch is used and the count between
// watches is derived from the logic time.

#include <cstdint>
#include <memory>
#include <string>

#include "core/defs/definition.h"
#include "core/defs/definitions.h"
#include "core/di/inject.h"
#include "core/events/event.h"
#include "core/events/event_manager.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/modules/shared_module.h"
#include "core/modules/state_builder.h"
#include "core/records/record.h"
#include "core/records/value_types.h"
#include "core/time/shared_logic_time.h"
#include "core/time/shared_logic_time_stamp.h"
#include "logic/items/drop_defs.h"

namespace cairn {

class DropModule;
class MoneyModule;
class ItemsInitModule;
class TemporaryStatsResolver;
class PlayerStatModule;

class AdsNpcModuleSettings final : public IDefinition {
 public:
  uint32_t DefaultAdsWatchesCount = 0;  // the maximum held, and what a new game starts with
  uint32_t AdsRefreshTimerSec = 0;      // seconds for one spent watch to come back
  std::string DropId;
  CAIRN_DEFINITION(AdsNpcModuleSettings, "CommonModules.AdsNpcModuleSettings",
                   (defaultAdsWatchesCount, DefaultAdsWatchesCount), (adsRefreshTimerSec, AdsRefreshTimerSec),
                   (dropId, DropId))
};

struct AdsNpcModuleState final : ModuleState<AdsNpcModuleState> {
  uint32_t AvailableWatches = 0;         // held at LastRefreshTime
  SharedLogicTimeStamp LastRefreshTime;  // the last watch; the refresh period counts from it
  bool IsChanged = false;                // not saved
  CAIRN_RECORD(AdsNpcModuleState, "CommonModules.AdsNpcModuleState", Class, (0, AvailableWatches),
               (1, LastRefreshTime));
};

// Every item a watch rolled, coins included, in drop order.
struct AdsNpcWatchedEvent {
  List<DropResultItem> Drop;
  CAIRN_EVENT(AdsNpcWatchedEvent, "CommonModules");
};

class AdsNpcModuleStateBuilder final : public DefinitionsStateBuilder<AdsNpcModuleState> {
 public:
  using DefinitionsStateBuilder::DefinitionsStateBuilder;

 protected:
  std::shared_ptr<AdsNpcModuleState> GetDefaultState() override;
};

class AdsNpcModule final : public SerializableModuleBase<AdsNpcModuleState> {
 public:
  static constexpr int64_t kMailLifeTime = 2'592'000;  // seconds: 30 days

  CAIRN_MODULE(AdsNpcModule, "CommonModules.AdsNpcModule");
  using CairnStateBuilder = AdsNpcModuleStateBuilder;
  using CairnInject = di::Inject<std::shared_ptr<AdsNpcModuleState>, const IDefinitions&, EventManager&,
                                 SharedLogicTime&, DropModule&, MoneyModule&, ItemsInitModule&,
                                 TemporaryStatsResolver&, PlayerStatModule&>;
  CAIRN_COMMANDS(CAIRN_COMMAND(ProcessDidavuOpen), CAIRN_COMMAND(ProceedAdsWatched));

  // Without settings the NPC holds no watch.
  AdsNpcModule(std::shared_ptr<AdsNpcModuleState> state, const IDefinitions& definitions, EventManager& events,
               SharedLogicTime& time, DropModule& drop, MoneyModule& money, ItemsInitModule& itemsInit,
               TemporaryStatsResolver& temporaryStats, PlayerStatModule& playerStats);

  // Commands. Opening the NPC only announces it; a watch with none available changes nothing.
  void ProcessDidavuOpen();
  void ProceedAdsWatched();

  // Direct reads.
  bool CanWatch() const { return GetAvailableWatches() != 0; }
  uint32_t GetAvailableWatches() const;

  // The settings the module uses: the store's first.
  static const AdsNpcModuleSettings& SettingsOf(const IDefinitions& definitions);

 private:
  const IDefinitions* definitions_;
  EventManager* events_;
  SharedLogicTime* time_;
  DropModule* drop_;
  MoneyModule* money_;
  ItemsInitModule* itemsInit_;
  TemporaryStatsResolver* temporaryStats_;
  PlayerStatModule* playerStats_;
  const AdsNpcModuleSettings* settings_;
};

// The load's check: refuses (DefinitionsError naming the record) settings whose drop names no
// drop table, which every watch would fail on.
void CheckAdsNpcDefinitions(const IDefinitions& definitions);

CAIRN_EXTERN_STATE_TYPE_ENTRY(AdsNpcModuleState);

}  // namespace cairn
