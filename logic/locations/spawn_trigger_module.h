#pragma once
// Enemy waves of a location's spawn triggers: per trigger when it fired, how many of its waves
// are still to come, when the last one came and how often it fired; per location how many
// enemies of each kind the waves sent are still alive, so a location entered again brings the
// survivors back. The client decides when a trigger fires and sends each wave; this module keeps
// the record and answers whether it may.
//
// Also the condition triggers' check against the statistics.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "core/containers/dictionary.h"
#include "core/defs/definition.h"
#include "core/defs/definitions.h"
#include "core/defs/item_defs.h"
#include "core/di/inject.h"
#include "core/di/lazy_dependency.h"
#include "core/di/service_provider.h"
#include "core/events/event_manager.h"
#include "core/events/lifetime.h"
#include "core/logic/typed_logger.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/records/record.h"
#include "core/records/value_types.h"
#include "core/time/shared_logic_time.h"
#include "core/time/shared_logic_time_stamp.h"
#include "logic/locations/location_defs.h"
#include "logic/locations/locations_generator_module.h"

namespace cairn {

class StatisticModule;

class LocationObjectsModule;
struct RecreateIslandEvent;

class SpawnTrigger final : public WithIdItemDef {
 public:
  std::string LocationId;
  ActionType Action = ActionType::None;
  int32_t Counter = 0;
  cairn::CompareType CompareType = cairn::CompareType::None;
  std::string ActivationObject;
  std::string SpawnObject;
  bool NecessarilyOutsideCamera = false;
  bool DestroyObjectAfterSpawn = false;
  List<std::string> SpawnWaves;  // SpawnTriggerWave ids, in order
  int32_t Interval = 0;          // seconds between waves
  bool WaitInterval = false;
  int32_t RestartsCount = 0;
  int32_t CoolDown = 0;         // milliseconds after a firing
  int32_t MaxTriggerCount = 0;  // -1: no limit
  bool ResetLastWaveTimeOnPause = false;
  List<std::string> ResourcesVariants;

  // True when the trigger tracks every variant or names this one.
  bool CanTrackOnVariant(const std::string& variantId) const;

  CAIRN_DEFINITION(SpawnTrigger, "CommonModules.SpawnTrigger", (id, Id), (locationId, LocationId), (action, Action),
                   (counter, Counter), (compareType, CompareType), (activationObject, ActivationObject),
                   (spawnObject, SpawnObject), (necessarilyOutsideCamera, NecessarilyOutsideCamera),
                   (destroyObjectAfterSpawn, DestroyObjectAfterSpawn), (spawnWaves, SpawnWaves),
                   (interval, Interval), (waitInterval, WaitInterval), (restartsCount, RestartsCount),
                   (cooldown, CoolDown), (maxTriggerCount, MaxTriggerCount),
                   (resetLastWaveTimeOnPause, ResetLastWaveTimeOnPause), (resourcesVariants, ResourcesVariants))
};

class SpawnTriggerWave final : public LocalizableBaseItemDef {
 public:
  Dictionary<std::string, int32_t> EnemiesList;  // enemy id to count
  CAIRN_DEFINITION(SpawnTriggerWave, "CommonModules.SpawnTriggerWave", (id, Id), (enemiesList, EnemiesList))
};

struct SpawnTriggerData {
  SharedLogicTimeStamp LastTriggerTime;
  int32_t RemainingWaves = 0;
  SharedLogicTimeStamp LastWaveTime;  // 0 until the first wave
  int32_t TriggerCount = 0;           // since the island was last re-created

  CAIRN_RECORD(SpawnTriggerData, "CommonModules.SpawnTriggerData", Class, (0, LastTriggerTime), (1, RemainingWaves),
               (2, LastWaveTime), (3, TriggerCount))
};

struct SpawnTriggerModuleState final : ModuleState<SpawnTriggerModuleState> {
  Nullable<Dictionary<std::string, SpawnTriggerData>> TriggersData;
  Nullable<Dictionary<std::string, Dictionary<std::string, int32_t>>> RemainingEnemies;

  CAIRN_RECORD(SpawnTriggerModuleState, "CommonModules.SpawnTriggerModuleState", Class, (0, TriggersData),
               (1, RemainingEnemies))
};

class SpawnTriggerModuleStateBuilder final : public StateBuilder<SpawnTriggerModuleState> {
 protected:
  std::shared_ptr<SpawnTriggerModuleState> GetDefaultState() override;
};

class SpawnTriggerModule final : public SerializableModuleBase<SpawnTriggerModuleState> {
 public:
  CAIRN_MODULE(SpawnTriggerModule, "CommonModules.SpawnTriggerModule");
  using CairnStateBuilder = SpawnTriggerModuleStateBuilder;
  using CairnInject = di::Inject<std::shared_ptr<SpawnTriggerModuleState>, SharedLogicTime&, const IDefinitions&,
                                 EventManager&, Logger<SpawnTriggerModule>, di::IServiceProvider&>;
  CAIRN_COMMANDS(CAIRN_COMMAND(EnemyDied), CAIRN_COMMAND(Trigger), CAIRN_COMMAND(SpawnEnemies),
                 CAIRN_COMMAND(ResetLastWaveTime));

  SpawnTriggerModule(std::shared_ptr<SpawnTriggerModuleState> state, SharedLogicTime& time,
                     const IDefinitions& definitions, EventManager& events, Logger<SpawnTriggerModule> logger,
                     di::IServiceProvider& services);

  // Commands. A trigger or wave id without a definition fails the command.
  // Fires the trigger; the caller asks the conditions first.
  void Trigger(const std::string& triggerId);
  // Records one wave sent; the trigger must have fired.
  void SpawnEnemies(const std::string& triggerId, const std::string& waveId);
  // One enemy fewer; the enemy must be counted on a location that has counts.
  void EnemyDied(const std::string& locationId, const std::string& enemyId);
  // Restarts the wave interval of the location's triggers that ask for it.
  void ResetLastWaveTime(const std::string& locationId);

  // Direct reads.
  bool CanProcessTriggerByCount(const std::string& triggerId) const;
  bool CanProcessTriggerByCd(const std::string& triggerId) const;
  bool TriggerAvailable(const std::string& triggerId) const;
  bool CanTrigger(const std::string& triggerId) const;
  bool CanSpawnNextWave(const std::string& triggerId) const;
  int32_t GetNextWaveIndex(const std::string& triggerId) const;
  // A new map, also holding the counts at 0 or below.
  Dictionary<std::string, int32_t> GetRemainingEnemies(const std::string& locationId) const;

  const Lifetime& GetLifetime() const { return lifetime_; }

 private:
  const SpawnTrigger& Def(const std::string& triggerId) const;
  const SpawnTriggerData* Find(const std::string& triggerId) const;
  SpawnTriggerData& Data(const std::string& triggerId) const;
  int64_t RecreatedAt(const SpawnTrigger& trigger) const;
  int64_t Now() const { return time_->GetTimeStamp().Value; }
  void AddEnemiesToRemaining(const Dictionary<std::string, int32_t>& enemies, const std::string& locationId);
  void RemoveRemainingEnemies(const RecreateIslandEvent& e);
  void EnterLocationHandler(const OnEnterLocationEvent& e) { ResetLastWaveTime(e.ID); }

  SharedLogicTime* time_;
  const IDefinitions* definitions_;
  Logger<SpawnTriggerModule> logger_;
  di::LazyDependency<LocationObjectsModule> locationObjects_;
  Lifetime lifetime_;  // last: it ends before the other members go
};

// A condition trigger and, when it carries one, how it joins the others.
struct CheckedTrigger {
  const BaseTrigger* Trigger = nullptr;
  std::optional<ComparerType> AndOrOr;
};

// Condition triggers against the statistics, for the shop, the phrases and the rewards.
class TriggerCheckModule final : public ISharedModule {
 public:
  CAIRN_MODULE(TriggerCheckModule, "CommonModules.TriggerCheckModule");
  using CairnInject = di::Inject<di::IServiceProvider&>;
  explicit TriggerCheckModule(di::IServiceProvider& services) : statistics_(services) {}

  // Fails (std::logic_error) while the game has no statistics to ask.
  bool IsTriggerActive(const BaseTrigger& trigger) const;
  bool IsAllTriggersActive(std::span<const BaseTrigger* const> triggers) const;
  bool IsAnyTriggersActive(std::span<const BaseTrigger* const> triggers) const;
  // And-triggers must all hold; of the Or-triggers, when there are any, one must.
  bool IsTriggersActive(std::span<const CheckedTrigger> triggers) const;

 private:
  di::LazyDependency<StatisticModule> statistics_;
};

CAIRN_EXTERN_STATE_TYPE_ENTRY(SpawnTriggerModuleState);

}  // namespace cairn
