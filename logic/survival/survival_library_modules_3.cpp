// A part of the survival modules' registration (survival_library_parts.h says why).
#include "logic/survival/customization_module.h"
#include "logic/survival/death_module.h"
#include "logic/survival/death_trade_invitation_module.h"
#include "logic/survival/decor_abilities_module.h"
#include "logic/survival/dialogue_module.h"
#include "logic/survival/experience_module.h"
#include "logic/survival/globals.h"
#include "logic/survival/player_attack_module.h"
#include "logic/survival/player_health_module.h"
#include "logic/survival/survival_library_parts.h"

namespace cairn {

// The last part that RegisterSurvivalModules calls, so its entries close the survival list. The
// modules come first and the service installers after them; an installer goes through
// AddServiceInstaller, not Add. The whole list is one chained expression, so a new entry belongs
// before the final semicolon, among the entries of its own kind.
void AddSurvivalModulesPart3(GameModules& modules) {
  modules.Add<DecorAbilitiesModule>()
      .Add<DecorAbilitiesModuleBuffHandler>()
      .Add<CustomizationModule>()
      .Add<DeathModule>()
      .Add<DeathTradeInvitationModule>()
      .Add<DialogueModule>()
      .AddServiceInstaller<GlobalsInstaller>()
      .AddServiceInstaller<ExperienceAccessInstaller>()
      .AddServiceInstaller<PlayerHealthAccessInstaller>()
      .AddServiceInstaller<AttackPreProcessorsInstaller>()
      .AddServiceInstaller<AttackPostProcessorsInstaller>()
      .AddServiceInstaller<AfterAttackEffectsInstaller>();
}

}  // namespace cairn
