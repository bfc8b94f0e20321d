#include "client/ui/counter_badge_template.h"
#include "client/ui/hud/game_hud.h"

#include <stdexcept>
#include <string>
#include <string_view>

#include "client/tutorial/tutorial_hud_steps.h"
#include "client/ui/cheats/cheats_manager.h"
#include "client/ui/hud/enemy_target_panels.h"
#include "client/ui/hud/hud_banners.h"
#include "client/ui/hud/hud_indicators_template.h"
#include "client/ui/hud/hud_notifications.h"
#include "client/ui/hud/hud_template.h"
#include "client/ui/hud/level_up_notification.h"
#include "client/ui/hud/notification_controllers.h"
#include "client/ui/hud/notifications_manager.h"
#include "client/ui/hud/temporary_effects_ui.h"
#include "client/ui/build/build_buttons.h"
#include "client/ui/items/hud_item_buttons.h"
#include "client/ui/panel_colors.h"
#include "client/ui/quests/quest_buttons.h"
#include "client/ui/quests/quest_tracker_panel.h"
#include "client/ui/shell/settings_ui.h"
#include "client/ui/shop/shop_install.h"
#include "client/ui/pets/pets_install.h"
#include "client/ui/phrases/phrases_shower.h"
#include "client/ui/shell/localized_label.h"
#include "client/ui/template_parts.h"
#include "client/ui/ui_widgets.h"
#include "client/ui/widgets/hud_widget_builders.h"
#include "client/world/minimap/mini_map.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"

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

// ---- the level-up banner and the new-level button ----

void AddLevelUpNotification(engine::GameObject& hudRoot) {
  auto* hud = hudRoot.GetComponent<engine::RectTransform>();
  if (hud == nullptr) throw std::logic_error("the HUD's root has no rectangle");

  // Built inactive, so that the pieces wake with their parts set. The banner fills its place.
  engine::RectTransform& bannerPlace = RequireHudPlace(hudRoot, kHudLevelUpBanner);
  const engine::Vector2 size = bannerPlace.SizeDelta();
  engine::RectTransform& holder = Stretched(bannerPlace, "LevelUpNotification");
  holder.GetGameObject().SetActive(false);
  auto& banner = holder.GetGameObject().AddComponent<LevelUpUINotification>();
  engine::RectTransform& root = Stretched(holder, "Root");
  banner._root = &root;
  banner._rootCanvasGroup = &root.GetGameObject().AddComponent<engine::CanvasGroup>();
  // The background grows in inside the ornament's frame; the texts stand inside the background.
  constexpr float kFrame = 20;
  const engine::Vector2 background{size.x - 2 * kFrame, size.y - 3 * kFrame};
  engine::RectTransform& bg = Anchored(root, "Background", {0.5f, 0.5f}, {0, 0}, background);
  FlatImage(bg, {0.12f, 0.2f, 0.3f, 0.92f});
  banner._lvlUpBg = &bg;
  engine::RectTransform& ornament = Anchored(root, "Ornament", {0.5f, 0.5f}, {0, 0}, {size.x - kFrame, size.y - 2 * kFrame});
  banner._ornament = &ornament.GetGameObject().AddComponent<engine::CanvasGroup>();
  // The bars widen from the level's sides out to the background's edge.
  constexpr float kLevelWidth = 160;
  constexpr float kArrowWidest = 140;
  const float arrowAt = kLevelWidth / 2 + kArrowWidest / 2;
  for (float x : {-arrowAt, arrowAt}) {
    engine::RectTransform& arrow = Anchored(ornament, x < 0 ? "ArrowLeft" : "ArrowRight", {0.5f, 0.5f}, {x, 40}, {kArrowWidest, 16});
    FlatImage(arrow, {0.95f, 0.8f, 0.3f, 1});
    banner._arrows.emplace_back(&arrow);
  }
  const float textWidth = background.x - 2 * kFrame;
  banner._newLvlText = &ShrinkToFit(Label(Anchored(root, "Caption", {0.5f, 0.5f}, {0, 90}, {textWidth, 80}), "Label", 44,
                                          engine::TextAnchor::MiddleCenter));
  banner._lvlText = &Label(Anchored(root, "Level", {0.5f, 0.5f}, {0, 0}, {kLevelWidth, 110}), "Label", 90,
                           engine::TextAnchor::MiddleCenter);
  engine::RectTransform& line = Anchored(root, "Recipes", {0.5f, 0.5f}, {0, -100}, {textWidth, 60});
  banner._recipeTextBg = &FlatImage(line, {0.3f, 0.55f, 0.3f, 0.9f});
  banner._recipesText = &ShrinkToFit(Label(line, "Label", 30, engine::TextAnchor::MiddleCenter));

  engine::RectTransform& place = Stretched(RequireHudPlace(hudRoot, kHudNewLevelButton), "NewLevel");
  place.GetGameObject().SetActive(false);
  engine::Text* label = nullptr;
  engine::Button& button = TextButton(place, "Button", {0.5f, 0.5f}, {0, 0}, {100, 100}, {0.85f, 0.62f, 0.2f, 1}, label);
  ShrinkToFit(*label).SetText("lvl_up_btn_key");
  label->GetGameObject().AddComponent<LocalizedLabel>();
  auto& newLevel = place.GetGameObject().AddComponent<NewLevelBtn>();
  newLevel._root = button.GetComponent<engine::RectTransform>();
  newLevel._button = &button;
  holder.GetGameObject().SetActive(true);
  place.GetGameObject().SetActive(true);
}

// ---- the notifications' views ----

namespace {

using engine::RectTransform;

// One view, the place's size: a dark strip with the type's icon at its left and the message; all
// of it the tap area. A long message in some language takes a second line, then shrinks.
NotificationElement& BuildLogNotificationElement(RectTransform& parent, engine::Vector2 size) {
  constexpr float kIconInset = 20;
  constexpr float kIcon = 80;
  RectTransform& rect = Sized(parent, "LogNotification", size);
  auto& group = rect.GetGameObject().AddComponent<engine::CanvasGroup>();
  RectTransform& body = Stretched(rect, "Body");
  FlatImage(body, {0.08f, 0.1f, 0.12f, 0.85f}, true);
  auto& button = body.GetGameObject().AddComponent<engine::Button>();
  RectTransform& iconRect = Anchored(body, "Icon", {0, 0.5f}, {kIconInset, 0}, {kIcon, kIcon});
  engine::Image& icon = FlatImage(iconRect, {1, 1, 1, 1});
  // The message takes what the icon leaves, as far in from the right edge as the icon is.
  const float textLeft = kIconInset + kIcon + kIconInset;
  RectTransform& labelRect = Anchored(body, "Text", {0, 0.5f}, {textLeft, 0}, {size.x - textLeft - kIconInset, size.y - 10});
  engine::Text& label = ShrinkToFit(Label(labelRect, "Label", 36, engine::TextAnchor::MiddleCenter), 24);
  auto& element = rect.GetGameObject().AddComponent<NotificationElement>();
  element._icon = &icon;
  element._label = &label;
  element._transformToMove = &body.GetTransform();
  element._canvasGroups = {&group};
  element._redirectBtn = &button;
  return element;
}

}  // namespace

void AddHudNotifications(engine::GameObject& hudRoot) {
  RectTransform& place = RequireHudPlace(hudRoot, kHudNotifications);
  // Its components wake once they are all set up (at once on a live HUD, when copied from the
  // template otherwise).
  place.GetGameObject().SetActive(false);
  place.GetGameObject().AddComponent<NotificationControllersRoot>();
  // The pool's views stand one under another from the place down: a notification that comes
  // while another still shows is read beside it, not over it.
  constexpr int kViews = 3;
  constexpr float kSpacing = 10;
  const engine::Vector2 view = place.SizeDelta();
  RectTransform& views = Column(place, "Views", {0.5f, 1}, {0, 0}, {view.x, (view.y + kSpacing) * kViews - kSpacing}, kSpacing);
  auto& controller = place.GetGameObject().AddComponent<LogNotificationsController>();
  controller._root = &views.GetTransform();
  controller._notificationsCacheCount = kViews;
  controller._notificationSettings.ShowTime = 0.3f;
  controller._notificationSettings.DelayTime = 2.5f;
  controller._notificationSettings.HideTime = 0.5f;
  controller._notificationSettings.MovementTime = 0.3f;
  controller._notificationSettings.MovementStartPos = {0, 60, 0};
  // The pattern the views are copied from, kept out of the views' parent.
  RectTransform& patterns = Stretched(place, "Pattern");
  patterns.GetGameObject().SetActive(false);
  controller._viewPrefab = &BuildLogNotificationElement(patterns, view);
  place.GetGameObject().SetActive(true);
}

// ---- the quests' button ----

void AddHudQuestButton(engine::GameObject& hudRoot) {
  engine::Text* label = nullptr;
  engine::Button& button = TextButton(RequireHudPlace(hudRoot, kHudButtons), "QuestsButton", {0.5f, 0.5f}, {0, 0},
                                      {kHudButtonSize, kHudButtonSize}, {0.2f, 0.26f, 0.33f, 0.95f}, label);
  label->SetText("?");
  // Its parts are wired before it wakes.
  button.GetGameObject().SetActive(false);
  auto& rect = *button.GetGameObject().GetComponent<engine::RectTransform>();
  CounterUnit& badge = CounterBadge(rect, {1, 1}, {-8, -8}, 44, 30);
  auto& view = button.GetGameObject().AddComponent<ViewButton>();
  view._type = UIElementType::QuestsBtn;
  view._btn = &button;
  view._counterUnit = &badge;
  button.GetGameObject().AddComponent<QuestBtnCounterUnit>()._counterUnit = &badge;
  button.GetGameObject().SetActive(true);
}

}  // namespace cairn::ui
