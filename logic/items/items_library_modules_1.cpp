// A part of the items modules' registration (items_library_parts.h says why).
#include "logic/items/controlled_drop_provider.h"
#include "logic/items/drop_module.h"
#include "logic/items/drop_module_helper.h"
#include "logic/items/items_abilities_handler.h"
#include "logic/items/items_abilities_module.h"
#include "logic/items/items_init_module.h"
#include "logic/items/items_library_parts.h"
#include "logic/items/mail_storage_module.h"
#include "logic/items/storages_module.h"

namespace cairn {

void AddItemsModulesPart1(GameModules& modules) {
  // ItemsInitModule is built from the abilities module and from the storages, equipment and mail
  // modules. The first stands ahead of it in this chain, and RegisterItemsModules adds the other
  // three before it calls here.
  modules.Add<ItemsAbilitiesModule>()
      .Add<ItemsAbilitiesHandler>()
      .Add<ItemsInitModule>()
      .Add<DropModuleHelper>()
      .Add<NotControlledDropProvider>()
      .Add<ControlledDropProvider>();
}

}  // namespace cairn
