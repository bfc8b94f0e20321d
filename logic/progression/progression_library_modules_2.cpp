// A part of the progression modules' registration (progression_library_parts.h says why).
#include "logic/items/items_init_module.h"
#include "logic/items/mail_storage_module.h"
#include "logic/progression/progression_library_parts.h"

namespace cairn {

void AddProgressionModulesPart2(GameModules& modules) {
  modules.Add<LoaderTipsModule>()
      .Add<DiaryModule>()
      .Add<WipeCheckModule>()
      .Add<SystemNewsModule>()
      .Add<AdsNpcModule>()
      .Add<BannersModule>()
      .Add<CollectableItemsModule>();
}

}  // namespace cairn
