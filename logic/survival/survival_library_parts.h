#pragma once
// The survival modules' registration is split over a few files: every module's Add builds its
// commands' delegates and its state's binary and JSON forms, and one file with all of them was
// among the slowest units of the build. survival_library.cpp adds the first modules itself, the
// parts the rest, in the list's order. The delegates read their arguments through the formats, and
// a module's registration needs the modules it is given complete, so this header includes the
// formats and the library's whole list; only the library's own files include it.

#include "logic/game_modules.h"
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

void AddSurvivalModulesPart1(GameModules& modules);
void AddSurvivalModulesPart2(GameModules& modules);
void AddSurvivalModulesPart3(GameModules& modules);

}  // namespace cairn
