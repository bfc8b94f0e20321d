#pragma once
// Everything the game's HUD shows in its template's places: the bars, panels and indicators, the
// level and its experience bar, the battery, network and fuel warnings, the motorcycle's get-out
// button and the damage flash over the whole HUD.
//
//   InstallHud(world, &AddHudWidgets);

namespace cairn::engine {
class GameObject;
}  // namespace cairn::engine

namespace cairn::ui {

void AddHudWidgets(engine::GameObject& hudRoot);

}  // namespace cairn::ui
