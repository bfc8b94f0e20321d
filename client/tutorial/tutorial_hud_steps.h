#pragma once
// The bundled tutorial's step views, placed where its steps point: the movement step at the
// HUD's stick, the attack step at its attack button, the caravan chest's opening at its use
// button (shown while the player aims at the chest), the chest's take-all and close in the
// storage window, the bag's opening at the HUD's bag button, the weapon's selection over the
// inventory's bags, its equipping at the inventory's use button, the bag's close at its close
// button, the craft steps at the HUD's craft button and in the craft window (the tool's recipe,
// the craft button, the close button), and the path steps (leaving home, the quest island's
// mobs, leaving the quest island) in the path template under the controller. The numbers are the steps' of
// the bundled definitions (the settings' prefix followed by the number).

namespace cairn::engine {
class GameObject;
class LineRenderer;
class RectTransform;
}  // namespace cairn::engine

namespace cairn::client {

inline constexpr int kMoveStepNumber = 1;
inline constexpr int kAttackStepNumber = 2;
inline constexpr int kBagOpenStepNumber = 3;
inline constexpr int kWeaponSelectStepNumber = 4;
inline constexpr int kWeaponEquipStepNumber = 5;
inline constexpr int kBagCloseStepNumber = 6;
inline constexpr int kHomeExitStepNumber = 7;
inline constexpr int kCraftOpenStepNumber = 20;
inline constexpr int kToolRecipeStepNumber = 21;
inline constexpr int kToolCraftStepNumber = 22;
inline constexpr int kCraftCloseStepNumber = 23;
inline constexpr int kIslandEnemiesStepNumber = 10;
inline constexpr int kIslandExitStepNumber = 11;
inline constexpr int kChestOpenStepNumber = 14;
inline constexpr int kChestTakeStepNumber = 15;
inline constexpr int kChestCloseStepNumber = 16;

// Adds the views under the HUD's root while its template is built.
void AddTutorialHudSteps(engine::GameObject& hudRoot);
// Adds the weapon's selection step on the element that holds the inventory window's bags.
void AddTutorialInventoryStep(engine::RectTransform& bags);
// Adds the equipping and closing steps on the inventory window's use and close buttons.
void AddTutorialInventoryButtonSteps(engine::RectTransform& use, engine::RectTransform& close);
// Adds the chest's take-all and closing steps on the storage window's buttons.
void AddTutorialStorageSteps(engine::RectTransform& takeAll, engine::RectTransform& close);
// Adds the craft window's steps: the tool's recipe among the recipes (the hand goes to its cell
// as the step starts), the craft button and the close button.
void AddTutorialCraftSteps(engine::RectTransform& recipes, engine::RectTransform& craftButton,
                           engine::RectTransform& closeButton);
// Adds the path steps under the path template's root, each drawing on its line.
void AddTutorialPathSteps(engine::GameObject& root, engine::LineRenderer& line);

}  // namespace cairn::client
