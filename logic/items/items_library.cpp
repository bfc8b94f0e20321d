#include "logic/items/items_library.h"

#include "logic/items/items_library_parts.h"

namespace cairn {

void RegisterItemsModules(GameModules modules) {
  modules.Add<StoragesModule>()
      .Add<StoragesNamesModule>()
      .Add<StoragesSortingModule>()
      .Add<PlayerInventoryModule>()
      .Add<EquipmentModule>()
      .Add<MailStorageModule>();
  AddItemsModulesPart1(modules);
  AddItemsModulesPart2(modules);
}

}  // namespace cairn
