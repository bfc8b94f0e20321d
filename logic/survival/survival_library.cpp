/*
 * Adds the survival modules to the game's registrations, the first group here and the rest through
 * three part functions.
 */
#include "logic/survival/survival_library.h"

#include "logic/survival/driver_modules.h"
#include "logic/survival/exp_boost_module.h"
#include "logic/survival/experience_module.h"
#include "logic/survival/player_health_module.h"
#include "logic/survival/player_stats.h"
#include "logic/survival/survival_library_parts.h"

namespace cairn {

// The handle comes by value, and the parts then take this local one by reference.
void RegisterSurvivalModules(GameModules modules) {
  modules.Add<TickModulesAggregator>()
      .Add<SessionStartSystemModule>()
      .Add<DefaultStatsModule>()
      .Add<StatBonusModule>()
      .Add<NoTemporaryStatsResolver>()
      .Add<TemporaryStatsResolver>()
      .Add<PlayerStatModule>()
      .Add<ExpBoostModule>()
      .Add<ExperienceModule>()
      .Add<LevelUpModule>()
      .Add<PlayerHealthModule>()
      .Add<DamagePreProcessorModule>()
      .Add<DamagePostProcessorModule>();
  // The calls must stay in this order to keep the modules in the list's order.
  AddSurvivalModulesPart1(modules);
  AddSurvivalModulesPart2(modules);
  AddSurvivalModulesPart3(modules);
}

}  // namespace cairn
