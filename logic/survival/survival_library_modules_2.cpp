// A part of the survival modules' registration (survival_library_parts.h says why).
#include "logic/survival/buffs_module.h"
#include "logic/survival/hunger_and_thirst_module.h"
#include "logic/survival/period_buff_container.h"
#include "logic/survival/permanent_buffs.h"
#include "logic/survival/stamina_and_stat_ticks.h"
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
