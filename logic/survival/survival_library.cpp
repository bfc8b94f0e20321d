#include "logic/survival/survival_library.h"

// The command delegates made here read their arguments through the formats.
#include "core/formats/formats.h"

#include "logic/survival/driver_modules.h"
#include "logic/survival/exp_boost_module.h"
#include "logic/survival/globals.h"

namespace cairn {

void RegisterSurvivalModules(GameModules modules) {
  modules.Add<TickModulesAggregator>()
      .Add<SessionStartSystemModule>()
      .Add<ExpBoostModule>()
      .AddServiceInstaller<GlobalsInstaller>();
}

}  // namespace cairn
