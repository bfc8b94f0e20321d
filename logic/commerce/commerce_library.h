#pragma once
// The commerce modules, for the game's one central list of registrations.

namespace cairn {

class GameModules;
void RegisterCommerceModules(GameModules modules);

}  // namespace cairn
