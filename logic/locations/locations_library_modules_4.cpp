// A part of the locations modules' registration (locations_library_parts.h says why).
#include "logic/locations/locations_library_parts.h"
#include "logic/survival/energy_module.h"

namespace cairn {

void AddLocationsModulesPart4(GameModules& modules) {
  modules.Add<GlobalMapTravelModule>()
      .Add<TimeOfDayModule>()
      .Add<SpawnTriggerModule>()
      .Add<TriggerCheckModule>()
      .Add<MotorBikeTradeFixerModule>()
      .AddServiceInstaller<LocationObjectsModuleServiceInstaller>();
}

}  // namespace cairn
