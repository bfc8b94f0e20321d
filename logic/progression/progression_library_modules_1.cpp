// A part of the progression modules' registration (progression_library_parts.h says why).
#include "logic/items/items_init_module.h"
#include "logic/progression/progression_library_parts.h"
#include "logic/survival/exp_boost_module.h"

namespace cairn {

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
