// A part of the progression modules' registration (progression_library_parts.h says why).
#include "logic/progression/achievement_module.h"
#include "core/logic/commands_history_module.h"
#include "logic/commerce/money_module.h"
#include "logic/commerce/premium_module.h"
#include "logic/items/items_init_module.h"
#include "logic/locations/island_objects_interaction_resolver_module.h"
#include "logic/locations/location_objects_module.h"
#include "logic/locations/spawn_trigger_module.h"
#include "logic/progression/add_mob_module.h"
#include "logic/progression/daily_quests_module.h"
#include "logic/progression/daily_rewards_module.h"
#include "logic/progression/phrases_module.h"
#include "logic/progression/premium_rewards_module.h"
#include "logic/progression/progression_library_parts.h"
#include "logic/progression/quest_module.h"
#include "logic/progression/quest_trader_module.h"
#include "logic/progression/rate_us_module.h"
#include "logic/progression/statistic_module.h"
#include "logic/survival/exp_boost_module.h"
#include "logic/survival/globals.h"

namespace cairn {

// Continues the list right after the eight modules that RegisterProgressionModules adds itself,
// and before AddProgressionModulesPart2. A module's place in the chain is therefore its place in
// the whole order, and moving one to the other part moves it in the list. The additions are made
// on the caller's object through the reference, so there is no result to pass back.
void AddProgressionModulesPart1(GameModules& modules) {
  modules.Add<DailyQuestsModule>()
      .Add<DailyRewardsModule>()
      .Add<QuestTraderModule>()
      .Add<AchievementModule>()
      .Add<AddMobModule>()
      .Add<PremiumRewardsModule>()
      .Add<PhrasesModule>()
      .Add<RateUsModule>();
}

}  // namespace cairn
