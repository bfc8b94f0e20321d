#pragma once
// The progression modules, for the game's one central list of registrations.

namespace cairn {

class GameModules;
void RegisterProgressionModules(GameModules modules);

}  // namespace cairn
