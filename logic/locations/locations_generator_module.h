#pragma once
// The location generator: the life-cycle data of every defined location (active, seen, opened,
// entered, renewed, its shop offer), the location the player is on and the ones entered and
// left last. The state keeps one entry per Location definition, in definitions order at first;
// every walk of it goes in its dictionary order, which decides which location comes first.
//
// The home location is the first Location of type HomeLocation in definitions order, the one
// pick everywhere (the index, the default state, the alignment after a definitions change).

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
#include "core/logic/definitions_change_handler.h"
#include "core/logic/typed_logger.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/modules/state_builder.h"
#include "core/records/record.h"
#include "core/records/value_types.h"
#include "core/time/shared_logic_time.h"
#include "core/time/shared_logic_time_stamp.h"
#include "logic/survival/module_drivers.h"
#include "logic/items/equipment_module.h"
#include "logic/locations/location_defs.h"
#include "logic/progression/hashed_ids.h"

namespace cairn {

struct LocationGenerationData {
  LocationItemHashName Id;
  SharedLogicTimeStamp ActivationTime;  // 0: never activated
  bool IsActive = false;                // on the global map now
  SharedLogicTimeStamp ActivationTriggerTime;
  SharedLogicTimeStamp LastRenewTimeStamp;
  int32_t EntersCount = 0;  // since the last reset
  bool IsWatched = false;
  bool IsOpened = false;  // the entry cost is paid
  SharedLogicTimeStamp LastEnteredTimeStamp;
  bool ProceedLocationLeaveAfterDeath = false;
  SharedLogicTimeStamp ShopResourceLastRefreshTime;
  Nullable<std::string> LastShopResource;
  bool IsAlreadySpawned = false;

  CAIRN_RECORD(LocationGenerationData, "CommonModules.LocationGenerationData", Class, (0, Id), (1, ActivationTime),
               (2, IsActive), (3, ActivationTriggerTime), (4, LastRenewTimeStamp), (5, EntersCount), (6, IsWatched),
               (7, IsOpened), (8, LastEnteredTimeStamp), (9, ProceedLocationLeaveAfterDeath),
               (10, ShopResourceLastRefreshTime), (11, LastShopResource), (12, IsAlreadySpawned))
};

struct LocationsGeneratorModuleState final : ModuleState<LocationsGeneratorModuleState> {
  Nullable<Dictionary<LocationItemHashName, LocationGenerationData>> LocationStates;
  LocationItemHashName CurrentLocationId;  // 0 on the global map
  LocationItemHashName LastEnteredLocationId;
  LocationItemHashName LastExitedLocationId;
  bool FirstIslandExited = false;

  CAIRN_RECORD(LocationsGeneratorModuleState, "CommonModules.LocationsGeneratorModuleState", Class,
               (0, LocationStates), (1, CurrentLocationId), (2, LastEnteredLocationId), (3, LastExitedLocationId),
               (4, FirstIslandExited))
};

struct SeenLocationEvent {
  std::string ID;
  CAIRN_EVENT(SeenLocationEvent, "CommonModules");
};

// The definitions alignment on a state: drops entries of removed locations, adds fresh ones for
// new locations, and puts a player on a location that is gone back on the home location.
void AlignLocationsState(LocationsGeneratorModuleState& state, const IDefinitions& definitions);

class LocationsGeneratorStateBuilder final : public DefinitionsStateBuilder<LocationsGeneratorModuleState> {
 public:
  using DefinitionsStateBuilder::DefinitionsStateBuilder;

 protected:
  std::shared_ptr<LocationsGeneratorModuleState> GetDefaultState() override;
};

// It ticks on the global map and handles session starts: the activation tick and the session
// start's leave processing join it with the location life cycle; until then neither has work.
class LocationsGeneratorModule final : public SerializableModuleBase<LocationsGeneratorModuleState>,
                                       public ITickable,
                                       public ISessionStartHandler,
                                       public IDefinitionsChangeHandler {
 public:
  CAIRN_MODULE(LocationsGeneratorModule, "CommonModules.LocationsGeneratorModule");
  using CairnStateBuilder = LocationsGeneratorStateBuilder;
  using CairnInterfaces = di::Interfaces<ITickable, ISessionStartHandler, IDefinitionsChangeHandler>;
  using CairnInject = di::Inject<std::shared_ptr<LocationsGeneratorModuleState>, EventManager&, SharedLogicTime&,
                                 const IDefinitions&, di::LazyDependency<EquipmentModule>,
                                 Logger<LocationsGeneratorModule>>;
  CAIRN_COMMANDS(CAIRN_COMMAND(SetWatched), CAIRN_COMMAND(UpdateLocationShopResource));

  LocationsGeneratorModule(std::shared_ptr<LocationsGeneratorModuleState> state, EventManager& events,
                           SharedLogicTime& time, const IDefinitions& definitions,
                           di::LazyDependency<EquipmentModule> equipment, Logger<LocationsGeneratorModule> logger);

  // Commands.
  // Marks the location seen and pushes SeenLocationEvent. Throws for a location without data.
  void SetWatched(LocationItemHashName id);
  // The location's shop offer is item from now on; nothing for a location without data.
  void UpdateLocationShopResource(LocationItemHashName id, const std::string& shopResource);

  cairn::TickMode TickMode() const override { return cairn::TickMode::OnlyGlobalMap; }
  bool NeedFroPlayerAliveOnScene() const override { return false; }
  bool NeedTick() const override { return false; }
  void Tick() override {}
  void HandleSessionStart() override {}
  void HandleDefsChange() override { AlignLocationsState(State(), *definitions_); }

  // Direct reads. Those that index by id throw KeyNotFoundError for an id without a definition
  // or without data; the Try, Is...Active and IsLocationOpened reads answer false instead.
  const Dictionary<LocationItemHashName, const Location*>& GetLocationsDef() const { return locationsByHash_; }
  const Location& GetHomeLocationDef() const { return *home_; }
  const std::string& GetSceneName(const std::string& id) const;
  const std::string& GetSceneName(LocationItemHashName id) const;
  bool TryGetSceneName(const std::string& id, std::optional<std::string>& sceneName) const;
  bool IsHomeLocation(const std::string& id) const;
  bool IsRegular(LocationItemHashName id) const;
  bool IsRegularOrSubLocation(LocationItemHashName id) const;
  Nullable<std::string> GetCurrentLocationId() const { return IdText(State().CurrentLocationId); }
  Nullable<std::string> GetLastEnteredLocationId() const { return IdText(State().LastEnteredLocationId); }
  Nullable<std::string> GetLastExitedLocationId() const { return IdText(State().LastExitedLocationId); }
  const Location* TryGetCurrentLocationDef() const;
  bool IsOnHomeLocation() const;
  bool IsFirstIslandExitted() const { return State().FirstIslandExited; }
  const LocationGenerationData& GetState(LocationItemHashName id) const;
  int32_t GetEntersCount(LocationItemHashName id) const { return GetState(id).EntersCount; }
  bool IsLocationActive(LocationItemHashName id) const;
  bool IsLocationOpened(const std::string& id) const;
  SharedLogicTimeStamp GetLastRenewTimeStamp(LocationItemHashName id) const { return GetState(id).LastRenewTimeStamp; }
  SharedLogicTimeStamp GetLastEnteredTimeStamp(LocationItemHashName id) const {
    return GetState(id).LastEnteredTimeStamp;
  }
  SharedLogicTimeStamp GetLastEntederLocationTimeStamp(const std::string& id) const;
  bool ShowOnSpawn(LocationItemHashName id) const { return Def(id).ShowOnSpawn; }
  bool IsLocationWatched(LocationItemHashName id) const { return GetState(id).IsWatched; }
  bool NeedWatchLocation(LocationItemHashName id) const { return ShowOnSpawn(id) && !IsLocationWatched(id); }
  // Not watched and shown on appearance, by ShowOnSpawnOrder; equal orders in the state's order.
  List<const Location*> GetLocationsToWatch() const;
  // The first entry not watched, in the state's order; 0 when every one is.
  LocationItemHashName GetFirstNotWatchedLocation() const;
  // The offer's cool-down has passed, strictly; a cool-down whose end would not fit a time
  // stamp never passes.
  bool CanRefreshLocationShopResource(LocationItemHashName id) const;
  Nullable<std::string> GetLastLocationShopResource(LocationItemHashName id) const;
  int32_t GetRecommendedGearScore(const std::string& id) const;
  int32_t GetRecommendedEquipmentGearScore(LocationItemHashName id) const { return Def(id).RecommendedGearScore; }
  int32_t GetDifficultLvl(LocationItemHashName id) const;
  int32_t GetActiveLocationCount() const;

 private:
  const Location& Def(LocationItemHashName id) const;
  const LocationGenerationData* FindData(LocationItemHashName id) const;
  Nullable<std::string> IdText(LocationItemHashName id) const;

  EventManager* events_;
  SharedLogicTime* time_;
  const IDefinitions* definitions_;
  di::LazyDependency<EquipmentModule> equipment_;
  Logger<LocationsGeneratorModule> logger_;
  Dictionary<LocationItemHashName, const Location*> locationsByHash_;
  const Location* home_ = nullptr;
  std::vector<const Location*> pushOnSpawnCoolDown_;
};

}  // namespace cairn
