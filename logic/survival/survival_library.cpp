#include "logic/survival/survival_library.h"

// The command delegates made here read their arguments through the formats.
#include "core/formats/formats.h"

#include "logic/survival/buffs_module.h"
#include "logic/survival/decor_abilities_module.h"
#include "logic/survival/customization_module.h"
#include "logic/survival/death_module.h"
#include "logic/survival/death_trade_invitation_module.h"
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
      .Add<DamagePostProcessorModule>()
      .Add<PlayerDamageReceiveModule>()
      .Add<AttackPreProcessModule>()
      .Add<AttackPostProcessModule>()
      .Add<AfterAttackProcessModule>()
      .Add<PlayerAttackModule>()
      .Add<EnergyModule>()
      .Add<HungerAndThirstModule>()
      .Add<PlayerStaminaModule>()
      .Add<StatsTickModule>()
      // The buffs module takes the containers in this order: permanent, then period.
      .Add<PermanentBuffsContainer>()
      .Add<PeriodBuffContainer>()
      .Add<BuffsModule>()
      .Add<PlayerPermanentBuffsStatsTrackerModule>()
      .Add<DecorAbilitiesModule>()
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
