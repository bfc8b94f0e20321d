#pragma once
// The locations modules' registration is split over a few files: every module's Add builds its
// commands' delegates and its state's binary and JSON forms, and one file with all of them was
// among the slowest units of the build. The parts add their modules in the list's order. The
// delegates read their arguments through the formats, and a module's registration needs the modules
// it is given complete, so this header includes the formats and the library's whole list; only the
// library's own files include it.

#include "logic/game_modules.h"
#include "core/formats/formats.h"
#include "core/defs/definition_catalogue.h"
#include "logic/locations/global_map_region_module.h"
#include "logic/locations/global_map_travel_module.h"
#include "logic/locations/island_maps.h"
#include "logic/locations/island_object_defs.h"
#include "logic/locations/island_object_state_controllers.h"
#include "logic/locations/island_objects_interaction_resolver_module.h"
#include "logic/locations/location_defs.h"
#include "logic/locations/location_objects_module.h"
#include "logic/locations/location_resources_module.h"
#include "logic/locations/locations_generator_module.h"
#include "logic/locations/motor_bike_trade_fixer_module.h"
#include "logic/locations/motorcycle_module.h"
#include "logic/locations/path_finder.h"
#include "logic/locations/spawn_trigger_module.h"
#include "logic/locations/time_of_day_module.h"

namespace cairn {

void AddLocationsModulesPart1(GameModules& modules);
void AddLocationsModulesPart2(GameModules& modules);
void AddLocationsModulesPart3(GameModules& modules);
void AddLocationsModulesPart4(GameModules& modules);

}  // namespace cairn
