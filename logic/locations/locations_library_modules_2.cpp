// A part of the locations modules' registration (locations_library_parts.h says why).
#include "logic/items/equipment_module.h"
#include "logic/items/player_inventory_module.h"
#include "logic/locations/locations_library_parts.h"

namespace cairn {

void AddLocationsModulesPart2(GameModules& modules) {
  modules.Add<LocationObjectsModule>();
}

}  // namespace cairn
