// A part of the crafting modules' registration (crafting_library_parts.h says why).
#include "logic/crafting/crafting_library_parts.h"
#include "logic/building/build_container_controllers.h"
#include "logic/building/building_module.h"
#include "logic/crafting/broken_factories_module.h"
#include "logic/crafting/recipes_module.h"
#include "logic/crafting/work_benches_module.h"
#include "logic/items/storages_module.h"
#include "logic/locations/locations_generator_module.h"

namespace cairn {

// RegisterCraftingModules calls this after its own Adds, so the building module and its two
// installers come behind the crafting modules in the list. Moving the call or an Add changes that
// order.
void AddCraftingModulesPart1(GameModules& modules) {
  modules.Add<BuildingModule>()
      .AddServiceInstaller<BuildModuleServiceInstaller>()
      .AddServiceInstaller<BuildingCountsInstaller>();
}

}  // namespace cairn
