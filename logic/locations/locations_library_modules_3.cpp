// A part of the locations modules' registration (locations_library_parts.h says why).
#include "logic/locations/location_resources_module.h"
#include "logic/items/storages_module.h"
#include "logic/locations/locations_library_parts.h"
#include "logic/locations/motorcycle_module.h"

namespace cairn {

void AddLocationsModulesPart3(GameModules& modules) {
  modules.Add<LocationResourcesModule>()
      .Add<MotorcycleModule>();
}

}  // namespace cairn
