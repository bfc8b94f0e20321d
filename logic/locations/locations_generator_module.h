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
#include "core/events/lifetime.h"
#include "core/di/service_provider.h"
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
#include "logic/locations/location_defs.h"
#include "logic/locations/travel_events.h"
#include "logic/progression/hashed_ids.h"

namespace cairn {

class EquipmentModule;
class GlobalMapTravelModule;
class QuestItemsModule;
class StatisticModule;
class StoragesModule;
struct OnDeathRegistrationEvent;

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
struct LocationSpawnEvent {
  std::string LocationId;
  CAIRN_EVENT(LocationSpawnEvent, "CommonModules");
};
struct LocationDeactivateEvent {
  std::string LocationId;
  CAIRN_EVENT(LocationDeactivateEvent, "CommonModules");
};
struct StartDelayedLocationTimerEvent {
  std::string LocationId;
  CAIRN_EVENT(StartDelayedLocationTimerEvent, "CommonModules");
};
struct OnEnterLocationEvent {
  std::string ID;
  std::string MainWeaponId;
  std::string OffHandWeaponId;
  int32_t GearScore = 0;
  CAIRN_EVENT(OnEnterLocationEvent, "CommonModules");
};
struct OnExitLocationEvent {
  std::string ID;
  CAIRN_EVENT(OnExitLocationEvent, "CommonModules");
};
struct OnGlobalMapEnterEvent {
  Nullable<std::string> LastEnteredLocationId;
  Nullable<std::string> LastExitedLocationId;
  CAIRN_EVENT(OnGlobalMapEnterEvent, "CommonModules");
};
struct OnSetCurrentIslandId {
  LocationItemHashName Before;
  LocationItemHashName After;
  CAIRN_EVENT(OnSetCurrentIslandId, "CommonModules");
};
struct LocationResetEvent {
  std::string LocationId;
  CAIRN_EVENT(LocationResetEvent, "CommonModules");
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

// Besides the plain reads, the life cycle: activation when a location's conditions hold and its
// cool-down and delay have passed, deactivation when its life time is over or its conditions
// say so (never while the player is on it), entering and leaving, the entry cost, and resets
// on leave, by the renew timer and with a parent.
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
                                 Logger<LocationsGeneratorModule>, StoragesModule&, di::IServiceProvider&>;
  CAIRN_COMMANDS(CAIRN_COMMAND(ExitLocation), CAIRN_COMMAND(ExitCurrentLocation), CAIRN_COMMAND(SpawnDelayedLocations),
                 CAIRN_COMMAND(SetWatched), CAIRN_COMMAND(CloseLocation), CAIRN_COMMAND(SetCurrentLocation),
                 CAIRN_COMMAND(EnterGlobalMap), CAIRN_COMMAND(EnterLocation),
                 CAIRN_COMMAND(UpdateLocationShopResource), CAIRN_COMMAND(OpenLocation));

  // Pushed on every leave processing (a travel start, a postponed leave after a death).
  struct OnLeaveLocationEvent {
    const cairn::Location* Location = nullptr;
    CAIRN_EVENT(OnLeaveLocationEvent, "CommonModules", LocationsGeneratorModule);
  };

  LocationsGeneratorModule(std::shared_ptr<LocationsGeneratorModuleState> state, EventManager& events,
                           SharedLogicTime& time, const IDefinitions& definitions,
                           di::LazyDependency<EquipmentModule> equipment, Logger<LocationsGeneratorModule> logger,
                           StoragesModule& storages, di::IServiceProvider& services);

  // Commands.
  // Marks the location seen and pushes SeenLocationEvent. Throws for a location without data.
  void SetWatched(LocationItemHashName id);
  // The location's shop offer is item from now on; nothing for a location without data.
  void UpdateLocationShopResource(LocationItemHashName id, const std::string& shopResource);
  void EnterLocation(const std::string& id);
  void ExitLocation(const std::string& id);
  // Throws when no location is current: its close condition cannot be read.
  void ExitCurrentLocation();
  void EnterGlobalMap();
  void SetCurrentLocation(const Nullable<std::string>& id);
  void OpenLocation(const std::string& id);
  void CloseLocation(const std::string& id);
  void SpawnDelayedLocations();

  // For other modules, inside their commands.
  // The leave of a location: announced, reset when it asks for it, deactivated when it may be.
  void ProcessLeaveLocation(LocationItemHashName id);
  // A death on the location (or on one of its sub-locations) postpones its leave to the next
  // global-map entry.
  void OnDeathOnLocation(const std::string& locationId);
  void ResetLocation(LocationItemHashName id);
  bool TryDeactivate(LocationItemHashName id);
  bool TryActivateLocation(LocationGenerationData& data);
  bool SpendOpenLocation(const std::string& id);
  void ResetLastEntered(const std::string& id) { State().LastEnteredLocationId = LocationItemHashName(id); }

  cairn::TickMode TickMode() const override { return cairn::TickMode::OnlyGlobalMap; }
  bool NeedFroPlayerAliveOnScene() const override { return false; }
  bool NeedTick() const override;
  void Tick() override;
  void HandleSessionStart() override { SetCurrentLocation(std::nullopt); }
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

  bool CanSpawnLocationByConditions(LocationItemHashName id) const { return IsActivationTrigger(id); }
  SharedLogicTimeStamp GetRemainingTimeBeforeSpawn(LocationItemHashName id) const;
  List<std::string> GetAllDelayedLocations() const;
  bool CanSpawnAnyDelayedLocation() const;
  bool LocationHasLifeTime(LocationItemHashName id, SharedLogicTimeStamp& remaining) const;
  SharedLogicTimeStamp GetLocationTimeLeft(LocationItemHashName id) const;
  SharedLogicTimeStamp PushOnSpawnCoolDownCompleteTimeStamp() const;
  bool CanDeactivate(LocationItemHashName id) const;
  const Dictionary<std::string, int32_t>& GetLocationRequirements(const std::string& id) const;
  bool IsEnoughResourcesForOpen(const std::string& id) const;
  std::string GetResourceNeededForOpen(const std::string& id) const;
  bool NeedResetLocation(const std::string& id, LocationItemHashName previous) const;
  bool NeedResetByTimer(LocationItemHashName id) const;
  SharedLogicTimeStamp GetResetRemainingTime(LocationItemHashName id) const;
  SharedLogicTimeStamp RefreshTimeForLocationWithPush() const;

  const Lifetime& GetLifetime() const { return lifetime_; }

 private:
  const Location& Def(LocationItemHashName id) const;
  const LocationGenerationData* FindData(LocationItemHashName id) const;
  LocationGenerationData& Data(LocationItemHashName id);
  Nullable<std::string> IdText(LocationItemHashName id) const;
  void OnGlobalMapEnter(const OnGlobalMapEnterEvent& e);
  // The trip's start leaves the location travelled from.
  void OnStartTravel(const StartTravelEvent& e) { ProcessLeaveLocation(LocationItemHashName(e.From)); }
  void OnDeathRegistration(const OnDeathRegistrationEvent& e);
  bool Holds(const BaseTrigger& trigger) const;
  bool EvaluateSet(const std::vector<const BaseLocationTrigger*>& set) const;
  bool IsActivationTrigger(LocationItemHashName id) const;
  bool IsDeactivationTrigger(LocationItemHashName id) const;
  bool IsWaiting(const LocationGenerationData& data) const;
  int64_t ActivationDelayOf(const LocationGenerationData& data) const;
  bool DelayRunOut(const LocationGenerationData& data) const;
  bool IsLocationTimeEnds(const LocationGenerationData& data) const;
  bool CanDeactivate(const LocationGenerationData& data) const;
  bool PlayerOn(LocationItemHashName id) const;
  void SpawnCheck();
  void ActivationPass();
  std::vector<LocationItemHashName> Keys() const;
  bool RequirementMet(const std::string& itemId, int32_t count) const;

  EventManager* events_;
  SharedLogicTime* time_;
  const IDefinitions* definitions_;
  di::LazyDependency<EquipmentModule> equipment_;
  Logger<LocationsGeneratorModule> logger_;
  StoragesModule* storages_;
  di::LazyDependency<StatisticModule> statistics_;
  di::LazyDependency<GlobalMapTravelModule> travel_;
  di::LazyDependency<QuestItemsModule> questItems_;
  Dictionary<LocationItemHashName, const Location*> locationsByHash_;
  const Location* home_ = nullptr;
  std::vector<const Location*> pushOnSpawnCoolDown_;
  Dictionary<LocationItemHashName, std::vector<const BaseLocationTrigger*>> activationTriggers_;
  Dictionary<LocationItemHashName, std::vector<const BaseLocationTrigger*>> deactivationTriggers_;
  Lifetime lifetime_;  // last: it ends before the other members go
};

CAIRN_EXTERN_STATE_TYPE_ENTRY(LocationsGeneratorModuleState);

}  // namespace cairn
