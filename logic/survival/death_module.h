#pragma once
// The player's death: the registration the client submits once the health reached 0 (the
// announcement, the corpse, the stats refilled, the trip home), the corpse storage that keeps
// what the player carried and wore on a location that keeps loot, and its end (emptied, the
// location reset or deactivated, the next death).
//
// At most one corpse exists. Its storage id, place and looks live in the saved state; a state
// with no corpse has Storage 0, DeathPlace 0 and no position, armour or looks.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "core/containers/dictionary.h"
#include "core/defs/definitions.h"
#include "core/defs/hashed_id.h"
#include "core/di/inject.h"
#include "core/events/event.h"
#include "core/events/event_manager.h"
#include "core/events/lifetime.h"
#include "core/logic/commands_history_module.h"
#include "core/logic/typed_logger.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/modules/shared_module.h"
#include "core/modules/state_builder.h"
#include "core/records/record.h"
#include "core/time/shared_logic_time.h"
#include "core/time/shared_logic_time_stamp.h"
#include "logic/items/equipment_module.h"
#include "logic/items/storages_module.h"
#include "logic/items/storages_sorting_module.h"
#include "logic/locations/global_map_travel_module.h"
#include "logic/locations/locations_generator_module.h"
#include "logic/locations/motorcycle_module.h"
#include "logic/locations/shared_vector3.h"
#include "logic/progression/hashed_ids.h"
#include "logic/survival/customization_module.h"
#include "logic/survival/heard_events.h"
#include "logic/survival/player_health_module.h"
#include "logic/survival/player_stats.h"

namespace cairn {

struct DeathModuleState final : ModuleState<DeathModuleState> {
  LocationItemHashName DeathPlace;           // 0: no corpse
  SharedLogicTimeStamp LastDeathTimeStamp;   // the game's start until the first death
  int32_t Storage = 0;                       // the corpse's storage id; 0: none
  Nullable<SharedVector3> Position;          // where the corpse lies
  SharedLogicTimeStamp LastGameDuration;     // the length of the life that ended last, ms
  Nullable<List<GameItemHashName>> EquippedItems;  // armour worn at death, in slot order
  Nullable<Dictionary<CustomizationType, std::string>> Customization;  // looks at death

  CAIRN_RECORD(DeathModuleState, "CommonModules.DeathModuleState", Class, (0, DeathPlace), (1, LastDeathTimeStamp),
               (2, Storage), (3, Position), (4, LastGameDuration), (5, EquippedItems), (6, Customization));
};

// The read-only view: the live state.
using IReadOnlyDeathModuleState = const DeathModuleState;

// A new game's last death is its start.
class DeathModuleStateBuilder final : public StateBuilder<DeathModuleState> {
 public:
  using CairnInject = di::Inject<CommandsHistoryModule&>;
  explicit DeathModuleStateBuilder(CommandsHistoryModule& history) : history_(&history) {}

 protected:
  std::shared_ptr<DeathModuleState> GetDefaultState() override;

 private:
  CommandsHistoryModule* history_;
};

class DeathModule final : public SerializableModuleBase<DeathModuleState>, public IDeathCorpse, public ILastDeath {
 public:
  CAIRN_MODULE(DeathModule, "CommonModules.DeathModule");
  using CairnInterfaces = di::Interfaces<IDeathCorpse, ILastDeath>;
  using CairnStateBuilder = DeathModuleStateBuilder;
  using CairnInject =
      di::Inject<std::shared_ptr<DeathModuleState>, EventManager&, LocationsGeneratorModule&, EquipmentModule&,
                 GlobalMapTravelModule&, TemporaryStatsResolver&, SharedLogicTime&, StoragesModule&,
                 Logger<DeathModule>, const IDefinitions&, CustomizationModule&, StoragesSortingModule&,
                 MotorcycleModule&>;
  CAIRN_COMMANDS(CAIRN_COMMAND(UnregisterDeadPlayer), CAIRN_COMMAND(RegisterDeath));

  // The corpse is gone (emptied, replaced, its location reset or deactivated); pushed also when
  // there was none.
  struct UnregisterDeadPlayerEvent {
    LocationItemHashName LastDeathPlace;
    CAIRN_EVENT(UnregisterDeadPlayerEvent, "CommonModules", DeathModule);
  };

  DeathModule(std::shared_ptr<DeathModuleState> state, EventManager& events, LocationsGeneratorModule& generator,
              EquipmentModule& equipment, GlobalMapTravelModule& travel, TemporaryStatsResolver& stats,
              SharedLogicTime& time, StoragesModule& storages, Logger<DeathModule> logger,
              const IDefinitions& definitions, CustomizationModule& customization, StoragesSortingModule& sorting,
              MotorcycleModule& motorcycle);

  // Commands.
  // Removes the corpse storage with whatever it still holds and clears the corpse.
  void UnregisterDeadPlayer() override;
  // Announces the death, lays the corpse, refills the temporary stats and sends the player and
  // the motorcycle home. With no current location no corpse is laid (there is no place for it).
  void RegisterDeath(std::string deathCauseKey, SharedVector3 position);

  // Inside the revival trader's command: one corpse slot of exactly that item and count given
  // back; the corpse shrinks to its busy slots, or goes with its last one.
  void TryRemoveItem(const std::pair<std::string, int32_t>& item) override;

  // Direct reads.
  IReadOnlyDeathModuleState& GetState() const { return State(); }
  SharedLogicTimeStamp LastDeathTimeStamp() const override { return State().LastDeathTimeStamp; }
  bool IsDeadPlayerOnLocation(LocationItemHashName locationId) const;
  bool IsDeadPlayerOnLocationOrSubLocation(LocationItemHashName locationId) const;
  SharedLogicTimeStamp GetGameDuration() const { return State().LastGameDuration; }

  const Lifetime& GetLifetime() const { return lifetime_; }

 private:
  void RegisterCorpse(const SharedVector3& position);
  // A corpse with items lies on the location.
  bool IsDeathOnLocation(LocationItemHashName location) const;
  void OnDie(const PlayerStatsDieEvent&);
  void OnLocationReset(const LocationResetEvent& e) { OnLocationGone(e.LocationId); }
  void OnLocationDeactivate(const LocationDeactivateEvent& e) { OnLocationGone(e.LocationId); }
  void OnLocationGone(const std::string& locationId);

  EventManager* events_;
  LocationsGeneratorModule* generator_;
  EquipmentModule* equipment_;
  GlobalMapTravelModule* travel_;
  TemporaryStatsResolver* stats_;
  SharedLogicTime* time_;
  StoragesModule* storages_;
  Logger<DeathModule> logger_;
  [[maybe_unused]] const IDefinitions* definitions_;  // given with the others; no rule reads it
  CustomizationModule* customization_;
  StoragesSortingModule* sorting_;
  MotorcycleModule* motorcycle_;
  Lifetime lifetime_;  // last: it ends before the other members go
};

CAIRN_EXTERN_STATE_TYPE_ENTRY(DeathModuleState);

}  // namespace cairn
