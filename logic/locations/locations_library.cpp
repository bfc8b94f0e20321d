#include "logic/locations/locations_library.h"

// The command delegates made here read their arguments through the formats.
#include "core/defs/definition_catalogue.h"
#include "core/formats/formats.h"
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

void RegisterLocationsModules(GameModules modules) {
  modules.Add<GlobalMapRegionModule>()
      .Add<IslandMapsModule>()
      .Add<LocationsGeneratorModule>()
      .Add<IslandObjectsInteractionResolverModule>()
      .Add<LocationObjectsModule>()
      .Add<LocationResourcesModule>()
      .Add<MotorcycleModule>()
      .Add<GlobalMapTravelModule>()
      .Add<TimeOfDayModule>()
      .Add<SpawnTriggerModule>()
      .Add<TriggerCheckModule>()
      .Add<MotorBikeTradeFixerModule>()
      .AddServiceInstaller<LocationObjectsModuleServiceInstaller>();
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
