#include "logic/items/items_library.h"

#include "logic/items/items_library_parts.h"

// The command delegates made here read their arguments through the formats; the headers are the
// library's whole list, as a module's registration needs the modules it is given complete.
#include "core/formats/formats.h"
#include "logic/items/controlled_drop_provider.h"
#include "logic/items/drop_module.h"
#include "logic/items/drop_module_helper.h"
#include "logic/items/equipment_module.h"
#include "logic/items/items_abilities_handler.h"
#include "logic/items/items_abilities_module.h"
#include "logic/items/items_cooldown_module.h"
#include "logic/items/items_init_module.h"
#include "logic/items/items_using_module.h"
#include "logic/items/loot_box_module.h"
#include "logic/items/mail_storage_module.h"
#include "logic/items/missing_items_check_module.h"
#include "logic/items/player_inventory_module.h"
#include "logic/items/resources_spend_module.h"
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
  AddItemsModulesPart1(modules);
  AddItemsModulesPart2(modules);
}

}  // namespace cairn
