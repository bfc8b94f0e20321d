#pragma once
// The crafting modules and the crafting and building records, for the game's one central list
// of registrations, and the load check of the records a crafting command would fail on later.

namespace cairn {

class GameModules;
class DefinitionCatalogue;
class IDefinitions;

void RegisterCraftingModules(GameModules modules);
void RegisterCraftingAndBuildingDefinitionTypes(DefinitionCatalogue& catalogue);
// Throws DefinitionsError naming the record: a PreBuilds whose factory or drop is missing or
// whose drop wants more units of an item than a trade counts (a trade need is one byte); a
// category level that lists no chance for a pull position of one of its parsing recipes; ovens
// without a default fuel for the speed-up.
void CheckCraftingDefinitions(const IDefinitions& definitions);

}  // namespace cairn
