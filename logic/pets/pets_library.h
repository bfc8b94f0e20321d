#pragma once
// The pets modules and definition records, for the game's one central list of registrations.

#include "logic/game_modules.h"

namespace cairn {

void RegisterPetsModules(GameModules modules);

}  // namespace cairn
