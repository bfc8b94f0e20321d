// A part of the survival modules' registration (survival_library_parts.h says why).
#include "logic/survival/energy_module.h"
#include "logic/survival/player_attack_module.h"
#include "logic/survival/player_health_module.h"
#include "logic/survival/survival_library_parts.h"

namespace cairn {

void AddSurvivalModulesPart1(GameModules& modules) {
  modules.Add<PlayerDamageReceiveModule>()
      .Add<AttackPreProcessModule>()
      .Add<AttackPostProcessModule>()
      .Add<AfterAttackProcessModule>()
      .Add<PlayerAttackModule>()
      .Add<EnergyModule>();
}

}  // namespace cairn
