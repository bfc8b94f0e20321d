// A part of the items modules' registration (items_library_parts.h says why).
#include "logic/items/items_library_parts.h"

namespace cairn {

void AddItemsModulesPart1(GameModules& modules) {
  modules.Add<ItemsAbilitiesModule>()
      .Add<ItemsAbilitiesHandler>()
      .Add<ItemsInitModule>()
      .Add<DropModuleHelper>()
      .Add<NotControlledDropProvider>()
      .Add<ControlledDropProvider>();
}

}  // namespace cairn
