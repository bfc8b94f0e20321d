// A part of the progression modules' registration (progression_library_parts.h says why).
#include "logic/progression/progression_library_parts.h"
#include "core/logic/commands_history_module.h"
#include "logic/commerce/money_module.h"
#include "logic/items/drop_module.h"
#include "logic/items/items_init_module.h"
#include "logic/items/mail_storage_module.h"
#include "logic/locations/spawn_trigger_module.h"
#include "logic/progression/ads_npc_module.h"
#include "logic/progression/banners_module.h"
#include "logic/progression/collectable_items_module.h"
#include "logic/progression/diary_module.h"
#include "logic/progression/loader_tips_module.h"
#include "logic/progression/quest_module.h"
#include "logic/progression/system_news_module.h"
#include "logic/survival/experience_module.h"
#include "logic/survival/player_stats.h"

namespace cairn {

// Ends the list: RegisterProgressionModules calls it last, so CollectableItemsModule is the final
// progression module added. A module appended to this chain comes after those of both earlier
// steps. Like part 1, it works on the caller's object and returns nothing.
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
