#pragma once
// The locations modules and definition records, for the game's one central list of registrations.

#include "logic/game_modules.h"

namespace cairn {

class DefinitionCatalogue;
void RegisterLocationsModules(GameModules modules);
void RegisterLocationsDefinitionTypes(DefinitionCatalogue& catalogue);

}  // namespace cairn
