// A part of the survival modules' registration (survival_library_parts.h says why).
#include "logic/survival/survival_library_parts.h"

namespace cairn {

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
