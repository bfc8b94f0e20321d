// A part of the locations modules' registration (locations_library_parts.h says why).
#include "logic/locations/global_map_region_module.h"
#include "logic/locations/island_maps.h"
#include "logic/locations/island_objects_interaction_resolver_module.h"
#include "logic/locations/locations_generator_module.h"
#include "logic/locations/locations_library_parts.h"

namespace cairn {

void AddLocationsModulesPart1(GameModules& modules) {
  modules.Add<GlobalMapRegionModule>()
      .Add<IslandMapsModule>()
      .Add<LocationsGeneratorModule>()
      .Add<IslandObjectsInteractionResolverModule>();
}

}  // namespace cairn
