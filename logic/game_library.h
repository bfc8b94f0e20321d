#pragma once
// The one central list of what the game's code library holds: every definition record class
// and, as modules arrive, every logic module. Registration is explicit (never static
// initialisers a linker may drop), and its order is fixed.

namespace cairn {

class DefinitionCatalogue;

// Registers every definition record class the game reads from its definitions document.
void RegisterGameDefinitionTypes(DefinitionCatalogue& catalogue);

}  // namespace cairn
