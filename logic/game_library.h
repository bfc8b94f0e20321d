#pragma once
// The one central list of what the game's code library holds: every definition record class
// and every logic module. Registration is explicit (never static initialisers a linker may
// drop), and its order is fixed.

#include <string>
#include <vector>

namespace cairn {

class CodeLibrary;
class DefinitionCatalogue;
class IDefinitions;

// Registers every definition record class the game reads from its definitions document.
void RegisterGameDefinitionTypes(DefinitionCatalogue& catalogue);

// Refuses (DefinitionsError naming the record) a document that the game's modules would fail
// on later, inside a command: what one record alone cannot show, such as a record naming another
// that is missing or of the wrong kind.
void CheckGameDefinitions(const IDefinitions& definitions);

// What the load warns of in a document it accepts: data the game copes with but that is likely
// a slip (a drop block no roll can reach), one line each.
std::vector<std::string> GameDefinitionsWarnings(const IDefinitions& definitions);

// Adds every logic module of the game (each feature's registration function, through
// GameModules: logic/game_modules.h) and service installer to library. Every state type of the
// game, the logic library's own (the command history) among them, gets its binary and JSON
// formats. The logic library's own modules are not added here: every index
// (SharedLogicHashMaps) adds them after the game's.
void RegisterGameModules(CodeLibrary& library);

// The game's library ("GameCode", the assembly name the save's "$type" names), built once by
// RegisterGameModules.
const CodeLibrary& GameCodeLibrary();

}  // namespace cairn
