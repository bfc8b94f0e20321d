#pragma once
// Everything the game's HUD shows in its template's places: the bars, panels and indicators, the
// level, the player's effect icons with their pop-up, the targeted enemy's panels, the battery,
// network and fuel warnings, the motorcycle's get-out button, the quest tracker and the quests'
// button, the experience bar along the bottom edge (its level label away from the level
// indicator's) and the damage flash over the whole HUD.
//
//   InstallHud(world, &AddHudWidgets);

namespace cairn::engine {
class GameObject;
}  // namespace cairn::engine

namespace cairn::ui {

void AddHudWidgets(engine::GameObject& hudRoot);

}  // namespace cairn::ui
