#pragma once
// The bundled tutorial's step views, placed where its steps point: the movement step at the
// HUD's stick, the attack step at its attack button, the weapon's selection over the
// inventory's bags, the two runs on the map at an island panel's run button, and the path steps (leaving home, the quest island's mobs, leaving the quest
// island) in the path template under the controller. The numbers are the steps' of
// the bundled definitions (the settings' prefix followed by the number).

namespace cairn::engine {
class GameObject;
class LineRenderer;
class RectTransform;
}  // namespace cairn::engine

namespace cairn::client {

inline constexpr int kMoveStepNumber = 1;
inline constexpr int kAttackStepNumber = 2;
inline constexpr int kWeaponSelectStepNumber = 4;
inline constexpr int kHomeExitStepNumber = 7;
inline constexpr int kIslandEnemiesStepNumber = 10;
inline constexpr int kIslandExitStepNumber = 11;
inline constexpr int kIslandRunStepNumber = 30;
inline constexpr int kHomeRunStepNumber = 31;

// Adds the views under the HUD's root while its template is built.
void AddTutorialHudSteps(engine::GameObject& hudRoot);
// Adds the weapon's selection step on the element that holds the inventory window's bags.
void AddTutorialInventoryStep(engine::RectTransform& bags);
// Adds the run steps of the trip out and the trip home on an island panel's run button.
void AddTutorialRunButtonSteps(engine::RectTransform& runButton);
// Adds the path steps under the path template's root, each drawing on its line.
void AddTutorialPathSteps(engine::GameObject& root, engine::LineRenderer& line);

}  // namespace cairn::client
