// A part of the locations modules' registration (locations_library_parts.h says why).
#include "logic/locations/global_map_travel_module.h"
#include "logic/locations/island_object_state_controllers.h"
#include "logic/locations/locations_library_parts.h"
#include "logic/locations/motor_bike_trade_fixer_module.h"
#include "logic/locations/spawn_trigger_module.h"
#include "logic/locations/time_of_day_module.h"
#include "logic/survival/energy_module.h"

namespace cairn {

// The chain ends with a service installer, not a module: it goes through AddServiceInstaller and
// not Add. A module added here has to be a complete type, so its header must be among this file's
// includes.
void AddLocationsModulesPart4(GameModules& modules) {
  modules.Add<GlobalMapTravelModule>()
      .Add<TimeOfDayModule>()
      .Add<SpawnTriggerModule>()
      .Add<TriggerCheckModule>()
      .Add<MotorBikeTradeFixerModule>()
      .AddServiceInstaller<LocationObjectsModuleServiceInstaller>();
}

}  // namespace cairn
