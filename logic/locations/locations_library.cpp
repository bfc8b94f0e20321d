/*
 * Gathers the locations library's registrations behind two calls, one for modules and one for
 * definition types. The module call hands one registrar through the four parts, in their fixed
 * order. The definitions call lets the larger groups of records register themselves and adds the
 * remaining types one by one to the same catalogue.
 */
#include "logic/locations/locations_library.h"

#include "logic/locations/locations_library_parts.h"
#include "core/defs/definition_registration.h"
#include "logic/locations/global_map_travel_module.h"
#include "logic/locations/island_maps.h"
#include "logic/locations/island_object_defs.h"
#include "logic/locations/location_defs.h"
#include "logic/locations/motorcycle_module.h"
#include "logic/locations/path_finder.h"
#include "logic/locations/spawn_trigger_module.h"
#include "logic/locations/time_of_day_module.h"

namespace cairn {

void RegisterLocationsModules(GameModules modules) {
  // The registrar arrives by value, but the parts take it by reference, so all four add through
  // this one object.
  AddLocationsModulesPart1(modules);
  AddLocationsModulesPart2(modules);
  AddLocationsModulesPart3(modules);
  AddLocationsModulesPart4(modules);
}

void RegisterLocationsDefinitionTypes(DefinitionCatalogue& catalogue) {
  RegisterLocationDefinitionTypes(catalogue);
  RegisterIslandMapDefinitionTypes(catalogue);
  RegisterIslandObjectDefinitionTypes(catalogue);
  catalogue.Register<MotorcycleSettings>();
  catalogue.Register<MotorcycleConstants>();
  catalogue.Register<RaftTravelTime>();
  catalogue.Register<AmbientMap>();
  catalogue.Register<SoundGroupMap>();
  catalogue.Register<SpawnTrigger>();
  catalogue.Register<SpawnTriggerWave>();
  catalogue.Register<GlobalMapTravelPoints>();
}

}  // namespace cairn
