#pragma once
// The commerce modules, for the game's one central list of registrations.

#include "logic/game_modules.h"

namespace cairn {

void RegisterCommerceModules(GameModules modules);

}  // namespace cairn
