#pragma once
// The items modules, for the game's one central list of registrations.

namespace cairn {

class GameModules;
void RegisterItemsModules(GameModules modules);

}  // namespace cairn
