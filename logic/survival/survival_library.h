#pragma once
// The survival modules and services, for the game's one central list of registrations.

namespace cairn {

class GameModules;
void RegisterSurvivalModules(GameModules modules);

}  // namespace cairn
