#pragma once
// The items modules, for the game's one central list of registrations.

#include "logic/game_modules.h"

namespace cairn {

void RegisterItemsModules(GameModules modules);

}  // namespace cairn
