#pragma once
// The HUD's and the damage light's templates, built in code and registered under "UI/HUDView"
// and "UI/PlayerDamageLight", with their window types.
//
// The HUD's tree (children of the root, by name):
//   Joystick            the movement stick ("Horizontal", "Vertical")
//   Actions             AttackButton ("Fire3", with the main weapon's badge), UseButton
//                       ("Using"), AutoHarvestButton ("Auto"), SwitchWeaponButton, QuickUseButton
//   QuestTracker        the quest tracker's place
//   StatBars, LevelIndicator, Indicators, VehicleIndicators (inactive until the motorcycle),
//   ExperienceBar (along the bottom edge, under the stick and the actions)
//   MiniMap       (right, under the indicators, clear of the quest tracker and the bar)
//                       empty places for the bars, the level and the indicators: the widgets
//                       builder given to InstallHud fills them (HudPlace finds one)
// The modes: Default changes nothing of the authored look; Building hides the actions and the
// quest tracker; OnDialogue hides the stick, the actions, the quest tracker and the indicators;
// OnMotorcycle shows the vehicle indicators and hides the actions and the quest tracker;
// HideInputControls hides the stick and the actions.
//
//   InstallHud(world, [](engine::GameObject& hudRoot) { /* bars under HudPlace(hudRoot, kStatBars) */ });

#include <functional>
#include <string_view>

namespace cairn::engine {
class GameObject;
class RectTransform;
class World;
}  // namespace cairn::engine

namespace cairn::ui {

inline constexpr std::string_view kHudJoystick = "Joystick";
inline constexpr std::string_view kHudActions = "Actions";
inline constexpr std::string_view kHudQuestTracker = "QuestTracker";
inline constexpr std::string_view kHudStatBars = "StatBars";
inline constexpr std::string_view kHudLevelIndicator = "LevelIndicator";
inline constexpr std::string_view kHudIndicators = "Indicators";
inline constexpr std::string_view kHudVehicleIndicators = "VehicleIndicators";
inline constexpr std::string_view kHudExperienceBar = "ExperienceBar";
inline constexpr std::string_view kHudMiniMap = "MiniMap";

// Adds the widgets of the empty places under the HUD's root, while the template is built.
using HudWidgetsBuilder = std::function<void(engine::GameObject& hudRoot)>;

// Registers both templates, the effect icon's and pop-up row's templates, and the two window
// types in the world's registry.
void InstallHud(engine::World& world, HudWidgetsBuilder addWidgets = {});

// A direct child of the HUD's root by name; null when it has none.
engine::RectTransform* HudPlace(engine::GameObject& hudRoot, std::string_view name);

}  // namespace cairn::ui
