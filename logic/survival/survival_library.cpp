#include "logic/survival/survival_library.h"

#include "logic/survival/survival_library_parts.h"

// The command delegates made here read their arguments through the formats; the headers are the
// library's whole list, as a module's registration needs the modules it is given complete.
#include "core/formats/formats.h"
#include "logic/survival/buffs_module.h"
#include "logic/survival/customization_module.h"
#include "logic/survival/death_module.h"
#include "logic/survival/death_trade_invitation_module.h"
#include "logic/survival/decor_abilities_module.h"
#include "logic/survival/dialogue_module.h"
#include "logic/survival/driver_modules.h"
#include "logic/survival/energy_module.h"
#include "logic/survival/exp_boost_module.h"
#include "logic/survival/experience_module.h"
#include "logic/survival/globals.h"
#include "logic/survival/hunger_and_thirst_module.h"
#include "logic/survival/period_buff_container.h"
#include "logic/survival/permanent_buffs.h"
#include "logic/survival/player_attack_module.h"
#include "logic/survival/player_health_module.h"
#include "logic/survival/player_stats.h"
#include "logic/survival/stamina_and_stat_ticks.h"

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
