#include "logic/items/items_library.h"

// The command delegates made here read their arguments through the formats.
#include "core/formats/formats.h"
#include "logic/items/equipment_module.h"
#include "logic/items/items_abilities_handler.h"
#include "logic/items/items_abilities_module.h"
#include "logic/items/items_init_module.h"
#include "logic/items/mail_storage_module.h"
#include "logic/items/controlled_drop_provider.h"
#include "logic/items/drop_module.h"
#include "logic/items/drop_module_helper.h"
#include "logic/items/player_inventory_module.h"
#include "logic/items/storages_module.h"
#include "logic/items/storages_names_module.h"
#include "logic/items/storages_sorting_module.h"

namespace cairn {

void RegisterItemsModules(GameModules modules) {
  modules.Add<StoragesModule>()
      .Add<StoragesNamesModule>()
      .Add<StoragesSortingModule>()
      .Add<PlayerInventoryModule>()
      .Add<EquipmentModule>()
      .Add<MailStorageModule>()
      .Add<ItemsAbilitiesModule>()
      .Add<ItemsAbilitiesHandler>()
      .Add<ItemsInitModule>()
      .Add<DropModuleHelper>()
      .Add<NotControlledDropProvider>()
      .Add<ControlledDropProvider>()
      .Add<DropModule>();
}

}  // namespace cairn
