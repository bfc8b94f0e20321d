#pragma once
// Everything the game's HUD shows in its template's places: the bars, panels and indicators, the
// level, the player's effect icons with their pop-up, the targeted enemy's panels, the battery,
// network and fuel warnings, the motorcycle's get-out button, the quest tracker and the damage
// flash over the whole HUD. (The experience bar is not placed: its own level label would lie
// over the level indicator's.)
//
//   InstallHud(world, &AddHudWidgets);

namespace cairn::engine {
class GameObject;
}  // namespace cairn::engine

namespace cairn::ui {

void AddHudWidgets(engine::GameObject& hudRoot);

}  // namespace cairn::ui
