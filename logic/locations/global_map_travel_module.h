#pragma once
// Where the player is on the global map: resting on a location, or on a trip between two, made
// by raft at base speed (Walk), by raft paid with energy (Run) or by motorcycle paid with its
// charge (Transport). The caller gives a trip's base duration in seconds; the module prices it,
// checks it, starts it, speeds a raft trip up and ends it on arrival.
//
// Resting: From equals To. Travelling: they differ and the logic time is below EndTime. Arrived
// but not ended: they differ and EndTime has passed, until EndTravel.
//
// Times are milliseconds in 64 bits throughout, so no trip is long enough to wrap one.

#include <cstdint>
#include <memory>
#include <string>

#include "core/containers/dictionary.h"
#include "core/defs/definition.h"
#include "core/defs/definitions.h"
#include "core/di/inject.h"
#include "core/di/lazy_dependency.h"
#include "core/di/service_provider.h"
#include "core/events/event_manager.h"
#include "core/logic/definitions_change_handler.h"
#include "core/logic/typed_logger.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/modules/state_builder.h"
#include "core/records/enum.h"
#include "core/records/record.h"
#include "core/records/value_types.h"
#include "core/time/shared_logic_time.h"
#include "core/time/shared_logic_time_stamp.h"
#include "logic/locations/location_defs.h"
#include "logic/locations/motorcycle_module.h"
#include "logic/locations/travel_events.h"
#include "logic/locations/travel_state.h"
#include "logic/progression/hashed_ids.h"
#include "logic/survival/experience_access.h"

namespace cairn {

class EnergyModule;
class LocationObjectsModule;
class LocationsGeneratorModule;

// One row of the base durations that override the map's route lengths, in both directions.
class RaftTravelTime final : public IDefinition {
 public:
  std::string FromId;
  std::string ToId;
  uint32_t TravelTime = 0;  // seconds

  CAIRN_DEFINITION(RaftTravelTime, "CommonModules.RaftTravelTime", (fromId, FromId), (toId, ToId),
                   (travelTime, TravelTime))
};

// The load's check of the travel records: refuses (DefinitionsError) two RaftTravelTime rows of
// one ordered pair (the travel module could not be built), a player motorcycle without its
// MotorcycleSettings and a spawn trigger wave without its record (their commands would fail on
// every use).
void CheckTravelDefinitions(const IDefinitions& definitions);

struct GlobalMapTravelModuleState final : ModuleState<GlobalMapTravelModuleState> {
  Nullable<std::string> From;
  Nullable<std::string> To;
  SharedLogicTimeStamp StartTime;
  SharedLogicTimeStamp EndTime;
  bool IsFastTravel = false;  // only ever false: the speed is the travel type's
  cairn::TravelType TravelType = cairn::TravelType::Walk;

  CAIRN_RECORD(GlobalMapTravelModuleState, "CommonModules.GlobalMapTravelModuleState", Class, (0, From), (1, To),
               (2, StartTime), (3, EndTime), (4, IsFastTravel), (5, TravelType))
};

// Resting on the home location.
class GlobalMapTravelModuleStateBuilder final : public StateBuilder<GlobalMapTravelModuleState> {
 protected:
  std::shared_ptr<GlobalMapTravelModuleState> GetDefaultState() override;
};

class GlobalMapTravelModule final : public SerializableModuleBase<GlobalMapTravelModuleState>,
                                    public IDefinitionsChangeHandler,
                                    public ITravelState {
 public:
  CAIRN_MODULE(GlobalMapTravelModule, "CommonModules.GlobalMapTravelModule");
  using CairnStateBuilder = GlobalMapTravelModuleStateBuilder;
  using CairnInterfaces = di::Interfaces<IDefinitionsChangeHandler, ITravelState>;
  using CairnInject =
      di::Inject<std::shared_ptr<GlobalMapTravelModuleState>, EventManager&, SharedLogicTime&, const IDefinitions&,
                 Logger<GlobalMapTravelModule>, MotorcycleModule&, EnergyModule&, di::IServiceProvider&>;
  CAIRN_COMMANDS(CAIRN_COMMAND(EndTravel), CAIRN_COMMAND(StartTravelTo), CAIRN_COMMAND(ContinueTravelWithRun));

  enum class CanTravelCheckResult : int32_t {
    CanTravel = 0,
    InsufficientPlayerLvl = 1,
    LocationNotExists = 2,
    NotEnoughResources = 3,
    NeedTransport = 4,
    InTravel = 5,
    AlreadyOnLocation = 6,
    LocationInactive = 7,
    NotEnoughTime = 8,
    EnoughTimeOnlyWithEnergy = 9,
    NotEnoughEnergy = 10,
    NotEnoughFuel = 11,
    MotorcycleOnHomeLocation = 12,
  };

  static constexpr const char* LOCATION_HOME_NAME = kHomeLocationName;
  static constexpr const char* LOCATION_TUTORIAL_NAME = "location_tutorial";

  // Throws DefinitionsError for two RaftTravelTime rows of the same ordered pair.
  GlobalMapTravelModule(std::shared_ptr<GlobalMapTravelModuleState> state, EventManager& events,
                        SharedLogicTime& time, const IDefinitions& definitions, Logger<GlobalMapTravelModule> logger,
                        MotorcycleModule& motorcycle, EnergyModule& energy, di::IServiceProvider& services);

  // Commands.
  // Every check is made before anything is paid: a refused start keeps the open cost, the
  // energy and the charge. A refused run or motorcycle start still sets the riding flag (to
  // whether the trip was by motorcycle). An unknown travel type fails the command.
  bool StartTravelTo(const std::string& locationID, uint32_t travelTime, cairn::TravelType travelType);
  // Runs the rest of a trip under way for its energy; nothing when resting or without the energy.
  void ContinueTravelWithRun();
  // Fails the command with more than 1000 ms of the trip left; nothing when resting.
  void EndTravel();

  void HandleDefsChange() override;
  // Back home at once, announcing nothing (definitions change, death).
  void Reset();

  // Prices and durations of a trip of travelTime base seconds.
  uint32_t GetEnergyPriceFromTime(uint64_t travelTime) const;
  uint32_t GetFuelPriceFromTime(uint64_t travelTime) const;
  int64_t GetExpectedFastTravelTime(int64_t travelTimeInSec) const;
  int64_t GetExpectedTransportTravelTime(int64_t travelTimeInSec) const;

  // Direct reads.
  cairn::TravelType GetTravelType() const { return State().TravelType; }
  bool IsPlayerMotorcycleOnLocation(const std::string& locationID) const {
    return motorcycle_->IsPlayerMotorcycleOnLocation(locationID);
  }
  // Throws KeyNotFoundError when the destination names no location.
  const std::string& CurrentSceneName() const;
  uint32_t GetCurrentEnergyNeeded() const;
  bool CanSetFastTravel() const;
  bool IsTravelTo(LocationItemHashName locationId) const { return LocationItemHashName(ToText()) == locationId; }
  CanTravelCheckResult CanTravelCheck(const std::string& locationId, uint32_t travelTimeInSec,
                                      cairn::TravelType travelType) const;
  int64_t GetTotalTimeOfTravelMs() const;
  SharedLogicTimeStamp GetTimeLeftMs() const;
  std::string GetFromTravel() const { return FromText(); }
  std::string GetToTravel() const override { return ToText(); }
  SharedLogicTimeStamp GetRemainedTravelTimeInMS() const;
  bool IsOnLocation(LocationItemHashName id) const;
  bool IsOnLocation(const Location& location) const;
  bool IsOnLocationIgnoreSubLocations(const std::string& locationId) const;
  bool GetIsTravel() const override;
  uint32_t GetOverridenTravelTime(const std::string& locationIdTo) const {
    return GetOverridenTravelTime(FromText(), locationIdTo);
  }
  uint32_t GetOverridenTravelTime(const std::string& locationIdFrom, const std::string& locationIdTo) const;
  uint32_t GetEstimatedEnergyPrice(const std::string& locationFromId, const std::string& locationToId) const {
    return GetEnergyPriceFromTime(GetOverridenTravelTime(locationFromId, locationToId));
  }
  bool IsEnoughTravelTime(LocationItemHashName locationId, int64_t travelTimeInMs) const;
  bool IsNotEnoughEnergy(uint32_t travelTime) const;
  bool IsNotEnoughFuel(uint32_t travelTime) const;

 private:
  int64_t Now() const { return time_->GetTimeStamp().Value; }
  std::string FromText() const { return State().From.value_or(""); }
  std::string ToText() const { return State().To.value_or(""); }
  bool IsResting() const { return State().From == State().To; }
  const Location* FindLocation(const std::string& id) const;
  void SetStartTravelStateParameters(cairn::TravelType type, const std::string& locationID, int64_t duration);
  LocationsGeneratorModule& Generator() const;

  EventManager* events_;
  SharedLogicTime* time_;
  Logger<GlobalMapTravelModule> logger_;
  MotorcycleModule* motorcycle_;
  EnergyModule* energy_;
  di::LazyDependency<LocationsGeneratorModule> generator_;
  di::LazyDependency<LocationObjectsModule> locationObjects_;
  di::LazyDependency<IExperienceModule> experience_;
  std::span<const Location* const> locations_;
  Dictionary<std::string, Dictionary<std::string, uint32_t>> overrides_;
  const GlobalMapConstantsDef* constants_ = nullptr;
};
CAIRN_ENUM(GlobalMapTravelModule::CanTravelCheckResult, "CommonModules.GlobalMapTravelModule+CanTravelCheckResult",
           CanTravel, InsufficientPlayerLvl, LocationNotExists, NotEnoughResources, NeedTransport, InTravel,
           AlreadyOnLocation, LocationInactive, NotEnoughTime, EnoughTimeOnlyWithEnergy, NotEnoughEnergy,
           NotEnoughFuel, MotorcycleOnHomeLocation)

CAIRN_EXTERN_STATE_TYPE_ENTRY(GlobalMapTravelModuleState);

}  // namespace cairn
