#include "client/ui/cheats/cheats_manager.h"
#include "client/ui/phrases/phrases_shower.h"
#include "client/ui/hud/game_hud.h"

#include <stdexcept>
#include <string>
#include <string_view>

#include "client/tutorial/tutorial_hud_steps.h"
#include "client/ui/hud/enemy_target_panels.h"
#include "client/ui/hud/hud_banners.h"
#include "client/ui/hud/hud_indicators_template.h"
#include "client/ui/hud/hud_notifications.h"
#include "client/ui/hud/hud_template.h"
#include "client/ui/hud/level_up_notification.h"
#include "client/ui/hud/temporary_effects_ui.h"
#include "client/ui/build/build_buttons.h"
#include "client/ui/items/hud_item_buttons.h"
#include "client/ui/quests/quest_buttons.h"
#include "client/ui/quests/quest_tracker_panel.h"
#include "client/ui/shell/settings_ui.h"
#include "client/ui/shop/shop_install.h"
#include "client/ui/pets/pets_install.h"
#include "client/ui/widgets/hud_widget_builders.h"
#include "client/world/minimap/mini_map.h"
#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"

namespace cairn::ui {
namespace {

engine::RectTransform& Place(engine::GameObject& hudRoot, std::string_view name) {
  engine::RectTransform* place = HudPlace(hudRoot, name);
  if (place == nullptr) throw std::logic_error("the HUD has no place " + std::string(name));
  return *place;
}

}  // namespace

void AddHudWidgets(engine::GameObject& hudRoot) {
  // The indicators make the places the template lacks, so the small widgets find all of theirs.
  hud::AddHudIndicatorsTo(hudRoot);
  engine::RectTransform& indicators = Place(hudRoot, kHudIndicators);
  BuildStatusWarnings(indicators);
  BuildFuelWarning(indicators);
  BuildMotorcycleGetOutButton(Place(hudRoot, kHudVehicleIndicators));
  // The experience bar along the bottom edge, away from the level indicator its label repeats.
  BuildXpBar(Place(hudRoot, kHudExperienceBar));
  // The round minimap with the location's picture behind its markers.
  BuildMiniMap(Place(hudRoot, kHudMiniMap));
  // The player's effect icons and the pop-up that describes them.
  hud::AddHudEffects(hudRoot);
  engine::RectTransform* root = hudRoot.GetComponent<engine::RectTransform>();
  if (root == nullptr) throw std::logic_error("the HUD's root has no rectangle");
  // The targeted enemy's panels, each with a row of the enemy's effects.
  hud::AddEnemyTargetPanels(hudRoot, hud::AddEnemyEffectsRow);
  // The quest tracker in its place, the level indicator's neighbour below.
  AddQuestTracker(hudRoot);
  // The way into the shop, with its badge for unseen offers and mail.
  AddShopButton(hudRoot);
  // The quests' view button with the family's "!" badge.
  AddHudQuestButton(hudRoot);
  // The craft and mail buttons with their badges.
  AddHudItemButtons(hudRoot);
  // The level-up banner and the new-level button that opens the level-up pop-up.
  AddLevelUpNotification(hudRoot);
  // The way into build mode, beside them.
  AddOpenBuildButton(hudRoot);
  AddSettingsButton(hudRoot);
  BuildDamageFlash(*root);
  // The banner panel at the right edge.
  AddHudBanners(hudRoot);
  // The notifications' views, which the notifications manager fills.
  AddHudNotifications(hudRoot);
  // The remarks on items got and not harvested, above the controls.
  AddHudPhrasesShower(hudRoot);
  // The pop-ups of pets' new abilities, one pet after another while the HUD is up.
  AddNewAbilitiesQueue(hudRoot);
  // The tutorial's movement step, pointing at the stick.
  client::AddTutorialHudSteps(hudRoot);
  // Developer builds: the cheat panel and its switch, over everything else.
  AddCheatPanel(hudRoot);
}

}  // namespace cairn::ui
