#pragma once
// Part 2 of the state round trip's table of every module state of the game (the others are in
// state_round_trip_states_1.h to _4.h): a new state type joins any of them.

#include "logic/crafting/recipes_module.h"
#include "logic/crafting/work_benches_module.h"
#include "logic/items/controlled_drop_provider.h"
#include "logic/items/equipment_module.h"
#include "logic/items/items_cooldown_module.h"
#include "logic/items/mail_storage_module.h"
#include "logic/items/missing_items_check_module.h"
#include "logic/items/player_inventory_module.h"
#include "logic/items/storages_module.h"
#include "logic/items/storages_names_module.h"
#include "logic/locations/global_map_region_module.h"
#include "logic/locations/global_map_travel_module.h"
#include "logic/locations/location_object_states.h"
#include "logic/locations/locations_generator_module.h"
#include "logic/locations/motorcycle_module.h"
#include "logic/locations/spawn_trigger_module.h"
#include "logic/locations/time_of_day_module.h"
#include "tests/logic/state_round_trip_samples.h"

namespace cairn::state_round_trip {

using GameStates2 =
    StateTable<RecipesModuleState, WorkBenchesModuleState, ControlledDropProviderState, EquipmentModuleState,
               ItemsCooldownModuleState, MailStorageObject, MissingItemsCheckModuleState, PlayInventoryInfo,
               StoragesModuleState, StoragesNamesModuleState, GlobalMapRegionModuleObj, GlobalMapTravelModuleState,
               LocationObjectsModuleState, LocationsGeneratorModuleState, MotorcycleModuleState,
               SpawnTriggerModuleState, TimeOfDayModuleState>;

}  // namespace cairn::state_round_trip
