#pragma once
// The pets modules and definition records, for the game's one central list of registrations.

namespace cairn {

class GameModules;

void RegisterPetsModules(GameModules modules);

}  // namespace cairn
