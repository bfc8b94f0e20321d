// A part of the items modules' registration (items_library_parts.h says why).
#include "logic/items/items_library_parts.h"

namespace cairn {

void AddItemsModulesPart2(GameModules& modules) {
  modules.Add<DropModule>()
      .Add<ItemsCooldownModule>()
      .Add<ItemsUsingModule>()
      .Add<LootBoxModuleSystem>()
      .Add<ResourcesSpendModule>()
      .Add<MissingItemsCheckModule>();
}

}  // namespace cairn
