#pragma once
// The progression modules, for the game's one central list of registrations.

#include "logic/game_modules.h"

namespace cairn {

void RegisterProgressionModules(GameModules modules);

}  // namespace cairn
