// A part of the locations modules' registration (locations_library_parts.h says why).
#include "logic/locations/locations_library_parts.h"

namespace cairn {

void AddLocationsModulesPart3(GameModules& modules) {
  modules.Add<LocationResourcesModule>()
      .Add<MotorcycleModule>();
}

}  // namespace cairn
