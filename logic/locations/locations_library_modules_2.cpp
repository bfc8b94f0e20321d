// A part of the locations modules' registration (locations_library_parts.h says why).
#include "logic/locations/locations_library_parts.h"

// The command delegates made here read their arguments through the formats; the headers are the
// library's whole list, as a module's registration needs the modules it is given complete.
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

void AddLocationsModulesPart2(GameModules& modules) {
  modules.Add<LocationObjectsModule>();
}

}  // namespace cairn
