#pragma once
// The locations modules and definition records, for the game's one central list of registrations.

namespace cairn {

class GameModules;
class DefinitionCatalogue;
void RegisterLocationsModules(GameModules modules);
void RegisterLocationsDefinitionTypes(DefinitionCatalogue& catalogue);

}  // namespace cairn
