#pragma once
// The crafting modules' registration is split over two files: every module's Add builds its
// commands' delegates and its state's binary and JSON forms, and one file with all of them was
// among the slowest units of the build. crafting_library.cpp adds the crafting modules, the part
// the building module and its installers after them, in the list's order. Each file includes the
// modules it adds and those their registration needs complete (the ones they are given); only the
// library's own files include this header.

#include "logic/game_modules.h"

namespace cairn {

void AddCraftingModulesPart1(GameModules& modules);

}  // namespace cairn
