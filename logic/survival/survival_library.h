#pragma once
// The survival modules and services, for the game's one central list of registrations.

#include "logic/game_modules.h"

namespace cairn {

void RegisterSurvivalModules(GameModules modules);

}  // namespace cairn
