#include "logic/survival/survival_library.h"

// The command delegates made here read their arguments through the formats.
#include "core/formats/formats.h"

#include "logic/survival/driver_modules.h"
#include "logic/survival/exp_boost_module.h"
#include "logic/survival/globals.h"
#include "logic/survival/player_stats.h"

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
      .AddServiceInstaller<GlobalsInstaller>();
}

}  // namespace cairn
