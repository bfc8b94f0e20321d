#include "logic/survival/survival_library.h"

#include "logic/survival/survival_library_parts.h"

namespace cairn {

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
  AddSurvivalModulesPart1(modules);
  AddSurvivalModulesPart2(modules);
  AddSurvivalModulesPart3(modules);
}

}  // namespace cairn
