#pragma once
// The items modules' registration is split over a few files: every module's Add builds its
// commands' delegates and its state's binary and JSON forms, and one file with all of them was
// among the slowest units of the build. items_library.cpp adds the first modules itself, the parts
// the rest, in the list's order. The delegates read their arguments through the formats, and a
// module's registration needs the modules it is given complete, so this header includes the formats
// and the library's whole list; only the library's own files include it.

#include "logic/game_modules.h"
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

void AddItemsModulesPart1(GameModules& modules);
void AddItemsModulesPart2(GameModules& modules);

}  // namespace cairn
