// A part of the locations modules' registration (locations_library_parts.h says why).
#include "logic/locations/location_objects_module.h"
#include "logic/items/drop_module.h"
#include "logic/items/equipment_module.h"
#include "logic/items/player_inventory_module.h"
#include "logic/items/storages_module.h"
#include "logic/locations/island_objects_interaction_resolver_module.h"
#include "logic/locations/locations_generator_module.h"
#include "logic/locations/locations_library_parts.h"

namespace cairn {

void AddLocationsModulesPart2(GameModules& modules) {
  modules.Add<LocationObjectsModule>();
}

}  // namespace cairn
