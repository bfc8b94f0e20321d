// A part of the survival modules' registration (survival_library_parts.h says why).
#include "logic/survival/survival_library_parts.h"

namespace cairn {

void AddSurvivalModulesPart2(GameModules& modules) {
  modules.Add<HungerAndThirstModule>()
      .Add<PlayerStaminaModule>()
      .Add<StatsTickModule>()
      // The buffs module takes the containers in this order: permanent, then period.
      .Add<PermanentBuffsContainer>()
      .Add<PeriodBuffContainer>()
      .Add<BuffsModule>()
      .Add<PlayerPermanentBuffsStatsTrackerModule>();
}

}  // namespace cairn
