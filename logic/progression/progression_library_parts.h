#pragma once
// The progression modules' registration is split over a few files: every module's Add builds its
// commands' delegates and its state's binary and JSON forms, and one file with all of them was
// among the slowest units of the build. progression_library.cpp adds the first modules itself, the
// parts the rest, in the list's order. The delegates read their arguments through the formats, and
// a module's registration needs the modules it is given complete, so this header includes the
// formats and the library's whole list; only the library's own files include it.

#include "logic/game_modules.h"
#include "core/formats/formats.h"
#include "logic/commerce/money_module.h"
#include "logic/commerce/premium_module.h"
#include "logic/crafting/recipes_module.h"
#include "logic/crafting/work_benches_module.h"
#include "logic/items/drop_module.h"
#include "logic/items/equipment_module.h"
#include "logic/items/player_inventory_module.h"
#include "logic/locations/island_objects_interaction_resolver_module.h"
#include "logic/locations/location_objects_module.h"
#include "logic/locations/locations_generator_module.h"
#include "logic/locations/spawn_trigger_module.h"
#include "logic/progression/achievement_module.h"
#include "logic/progression/add_mob_module.h"
#include "logic/progression/ads_npc_module.h"
#include "logic/progression/banners_module.h"
#include "logic/progression/collectable_items_module.h"
#include "logic/progression/daily_quests_module.h"
#include "logic/progression/daily_rewards_module.h"
#include "logic/progression/diary_module.h"
#include "logic/progression/fake_interaction_module.h"
#include "logic/progression/false_random_module.h"
#include "logic/progression/loader_tips_module.h"
#include "logic/progression/phrases_module.h"
#include "logic/progression/premium_rewards_module.h"
#include "logic/progression/quest_items_module.h"
#include "logic/progression/quest_module.h"
#include "logic/progression/quest_trader_module.h"
#include "logic/progression/rate_us_module.h"
#include "logic/progression/statistic_module.h"
#include "logic/progression/system_news_module.h"
#include "logic/progression/tutorial_quest_module.h"
#include "logic/progression/weekly_quests_module.h"
#include "logic/survival/energy_module.h"
#include "logic/survival/experience_module.h"
#include "logic/survival/player_stats.h"

namespace cairn {

void AddProgressionModulesPart1(GameModules& modules);
void AddProgressionModulesPart2(GameModules& modules);

}  // namespace cairn
