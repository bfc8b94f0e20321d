// A part of the progression modules' registration (progression_library_parts.h says why).
#include "logic/progression/progression_library_parts.h"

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
