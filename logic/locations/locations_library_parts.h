#pragma once
// The locations modules' registration is split over a few files: every module's Add builds its
// commands' delegates and its state's binary and JSON forms, and one file with all of them was
// among the slowest units of the build. The parts add their modules in order.

#include "logic/game_modules.h"

namespace cairn {

void AddLocationsModulesPart1(GameModules& modules);
void AddLocationsModulesPart2(GameModules& modules);
void AddLocationsModulesPart3(GameModules& modules);
void AddLocationsModulesPart4(GameModules& modules);

}  // namespace cairn
