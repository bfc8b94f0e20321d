/*
 * Registers the items modules on one object in a fixed order: the storage, inventory, equipment
 * and mail modules first, then two helper functions append the others.
 */
#include "logic/items/items_library.h"

#include "logic/commerce/money_module.h"
#include "logic/items/equipment_module.h"
#include "logic/items/items_cooldown_module.h"
#include "logic/items/items_library_parts.h"
#include "logic/items/mail_storage_module.h"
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
      .Add<MailStorageModule>();
  // The helpers take the object by reference, so both calls extend the list begun above.
  AddItemsModulesPart1(modules);
  AddItemsModulesPart2(modules);
}

}  // namespace cairn
