// A part of the survival modules' registration (survival_library_parts.h says why).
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
