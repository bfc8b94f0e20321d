// A part of the items modules' registration (items_library_parts.h says why).
#include "logic/items/drop_module.h"
#include "logic/items/items_cooldown_module.h"
#include "logic/items/items_library_parts.h"
#include "logic/items/items_using_module.h"
#include "logic/items/loot_box_module.h"
#include "logic/items/missing_items_check_module.h"
#include "logic/items/resources_spend_module.h"

namespace cairn {

void AddItemsModulesPart2(GameModules& modules) {
  // DropModule stands ahead of LootBoxModuleSystem, which rolls its drops through it, and
  // ItemsCooldownModule ahead of ItemsUsingModule, which reads and stamps cooldowns there. Keep
  // these pairs in order when adding a module.
  modules.Add<DropModule>()
      .Add<ItemsCooldownModule>()
      .Add<ItemsUsingModule>()
      .Add<LootBoxModuleSystem>()
      .Add<ResourcesSpendModule>()
      .Add<MissingItemsCheckModule>();
}

}  // namespace cairn
