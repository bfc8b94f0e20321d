#pragma once
// The items modules' registration is split over a few files: every module's Add builds its
// commands' delegates and its state's binary and JSON forms, and one file with all of them was
// among the slowest units of the build. items_library.cpp adds the first modules itself, the parts
// the rest, in the list's order. Each file includes the modules it adds and those their
// registration needs complete (the ones they are given), and nothing more, so that no file parses
// the whole list; only the library's own files include this header.

#include "logic/game_modules.h"

namespace cairn {

void AddItemsModulesPart1(GameModules& modules);
void AddItemsModulesPart2(GameModules& modules);

}  // namespace cairn
