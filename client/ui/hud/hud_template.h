#pragma once
// The HUD's and the damage light's templates, built in code and registered under "UI/HUDView"
// and "UI/PlayerDamageLight", with their window types.
//
// The HUD's layout is one table of named places (children of the root, by name), each a piece of
// the screen that one widget owns; a widget is built into its place and never places itself.
// At the reference screen, from the safe area's top:
//   StatBars, LevelIndicator, NewLevelButton   the player's bars, the level and the new-level button, top left
//   Indicators, MiniMap                        the body status and the experience toast top right, the minimap beside them
//   Effects        the player's effect icons, under the level
//   HudButtons     one row under them: shop, quests, bag, craft, mail, build, settings (in the order built)
//   QuestTracker   the quest tracker's place, left, under the row
//   TargetPanels   the targeted enemy's panels, right of the tracker
//   (the banner carousel slides in at the right edge, under the target panels, hud_banners.h;
//   the effects' pop-up opens over the row below them while it is open)
//   Notifications  the notifications' column of three, under the tracker, left
//   LevelUpBanner  the level-up banner beside the notifications, right, under the carousel; both
//                  above the stick and the actions (the banner takes no taps)
//   VehicleIndicators (inactive until the motorcycle), under the row where the tracker hides then
//   Joystick       the movement stick ("Horizontal", "Vertical"), bottom left
//   Actions        AttackButton ("Fire3", with the main weapon's badge), UseButton ("Using"),
//                  AutoHarvestButton ("Auto"), SwitchWeaponButton, QuickUseButton, bottom right
//   ExperienceBar  along the bottom edge, under the stick and the actions
// The widgets builder given to InstallHud fills the places (HudPlace finds one; HudRow's places
// lay out their children themselves).
// The modes: Default changes nothing of the authored look; Building hides the stick, the
// actions, the quest tracker and the stat bars, where the build screen stands; OnDialogue hides
// the stick, the actions, the quest tracker, the indicators and the experience bar, under the
// talk's panel; OnMotorcycle shows the vehicle indicators and hides the actions and the quest tracker;
// HideInputControls hides the stick and the actions.
//
//   InstallHud(world, [](engine::GameObject& hudRoot) { /* bars under HudPlace(hudRoot, kStatBars) */ });

#include <functional>
#include <string>
#include <string_view>

namespace cairn::engine {
class GameObject;
class RectTransform;
class Text;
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
inline constexpr std::string_view kHudNewLevelButton = "NewLevelButton";
inline constexpr std::string_view kHudEffects = "Effects";
inline constexpr std::string_view kHudButtons = "HudButtons";
inline constexpr std::string_view kHudTargetPanels = "TargetPanels";
inline constexpr std::string_view kHudNotifications = "Notifications";
inline constexpr std::string_view kHudLevelUpBanner = "LevelUpBanner";
// The size of a button in the HUD's row.
inline constexpr float kHudButtonSize = 130;

// The caption of a button of the HUD's row, by its text key: one line under the corner where the
// row's buttons carry their badges, shrinking where a language runs long (a word wider than the
// button would break between its letters onto a second line and climb under the badge).
engine::Text& HudButtonCaption(engine::RectTransform& button, const std::string& key);

// Adds the widgets of the empty places under the HUD's root, while the template is built.
using HudWidgetsBuilder = std::function<void(engine::GameObject& hudRoot)>;

// Registers both templates, the effect icon's and pop-up row's templates, and the two window
// types in the world's registry.
void InstallHud(engine::World& world, HudWidgetsBuilder addWidgets = {});

// A direct child of the HUD's root by name; null when it has none.
engine::RectTransform* HudPlace(engine::GameObject& hudRoot, std::string_view name);
// The place of the HUD's layout by name, made as the layout has it on a root that lacks it (a
// widget's own test builds a bare root); std::logic_error for a name the layout does not have.
engine::RectTransform& RequireHudPlace(engine::GameObject& hudRoot, std::string_view name);

}  // namespace cairn::ui
