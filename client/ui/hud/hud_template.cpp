#include "client/ui/hud/hud_template.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "client/ui/hud/auto_harvest_ui.h"
#include "client/ui/hud/hud_banners.h"
#include "client/ui/hud/hud_buttons.h"
#include "client/ui/hud/hud_view.h"
#include "client/ui/hud/player_damage_light.h"
#include "client/ui/hud/temporary_effects_ui.h"
#include "client/ui/hud/use_attack_button_switcher.h"
#include "client/ui/panel_colors.h"
#include "client/ui/shell/localized_label.h"
#include "client/ui/shell/small_components.h"
#include "client/ui/template_parts.h"
#include "client/ui/ui_window.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"

namespace cairn::ui {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Vector2;

constexpr Color kPanel = panel_colors::kHudPanel;
constexpr Color kButton{0.16f, 0.2f, 0.24f, 0.85f};
constexpr Color kAttack{0.62f, 0.2f, 0.16f, 0.9f};
constexpr Color kRing{0.35f, 0.85f, 0.35f, 1};

// A button's caption: the text of its key, in the player's language.
engine::Text& Caption(RectTransform& parent, const std::string& key, int size) {
  engine::Text& label = ShrinkToFit(Label(parent, "Caption", size, engine::TextAnchor::MiddleCenter));
  label.SetText(key);
  label.GetGameObject().AddComponent<LocalizedLabel>();
  return label;
}

// A round button face the finger presses: the joystick button of the virtual button name.
RectTransform& PressButton(RectTransform& parent, const std::string& name, Vector2 at, Vector2 size, Color color,
                           const std::string& button) {
  RectTransform& rect = Anchored(parent, name, {1, 0}, at, size);
  FlatImage(rect, color, true);
  rect.GetGameObject().AddComponent<engine::JoystickButton>().SetName(button);
  return rect;
}

// A weapon's badge: the rarity background, the durability ring and the icon.
template <class View>
View& WeaponBadge(RectTransform& parent, const std::string& name, Vector2 anchor, Vector2 at) {
  RectTransform& rect = Anchored(parent, name, anchor, at, {112, 112});
  FlatImage(rect, {0.1f, 0.1f, 0.12f, 1});
  // Its own object: the rarity helper hides it for an item without a rarity.
  Image& rarity = FlatImage(Stretched(rect, "Rarity"), {0.3f, 0.3f, 0.34f, 1});
  Image& ring = FlatImage(Stretched(rect, "Ring"), kRing);
  ring.SetType(Image::Type::Filled);
  ring.SetFillMethod(Image::FillMethod::Radial360);
  RectTransform& iconRect = Anchored(rect, "Icon", {0.5f, 0.5f}, {0, 0}, {84, 84});
  Image& icon = FlatImage(iconRect, {1, 1, 1, 1});
  auto& view = rect.GetGameObject().AddComponent<View>();
  view._rarityImage = &rarity;
  view._imageCircle = &ring;
  view._weaponImage = &icon;
  view.useDurabilityGradient = true;
  view.durabilityGradient = engine::Gradient({{{0.85f, 0.25f, 0.2f, 1}, 0}, {{0.95f, 0.8f, 0.25f, 1}, 0.5f}, {kRing, 1}},
                                             {{1, 0}, {1, 1}});
  return view;
}

void BuildActions(RectTransform& actions) {
  // The attack button: its two looks and the main weapon's badge at its top left.
  RectTransform& attack = PressButton(actions, "AttackButton", {-70, 120}, {280, 280}, kAttack, "Fire3");
  auto& look = attack.GetGameObject().AddComponent<AttackButtonView>();
  RectTransform& oneHand = Stretched(attack, "OneHand");
  Caption(oneHand, "hud_attack_btn_key", 48);
  RectTransform& twoHand = Stretched(attack, "TwoHand");
  Caption(twoHand, "hud_attack_two_hands_btn_key", 44);
  twoHand.GetGameObject().SetActive(false);
  look.oneHandButtonViewContainer = &oneHand.GetGameObject();
  look.twoHandButtonViewContainer = &twoHand.GetGameObject();
  WeaponBadge<MainWeaponView>(attack, "MainWeapon", {0, 1}, {-20, 20});
  WeaponBadge<OffhandWeaponView>(attack, "OffhandWeapon", {1, 1}, {20, 20});

  // Use: its icon is the current target's. It takes the attack button's place when something
  // usable is aimed at (the switcher below shows one of the two).
  RectTransform& use = PressButton(actions, "UseButton", {-70, 120}, {280, 280}, kButton, "Using");
  RectTransform& useIcon = Anchored(use, "Icon", {0.5f, 0.5f}, {0, 0}, {180, 180});
  FlatImage(useIcon, {1, 1, 1, 1});
  Caption(useIcon, "hud_use_btn_key", 40).SetColor({0.1f, 0.1f, 0.12f, 1});  // dark on the lit icon
  auto& interaction = use.GetGameObject().AddComponent<InteractionButton>();
  interaction._interactionIcon = useIcon.GetGameObject().GetComponent<Image>();

  // Auto-harvest: the body takes the taps; the wheel turns while it is on.
  RectTransform& autoRect = PressButton(actions, "AutoHarvestButton", {-370, 100}, {170, 170}, kButton, "Auto");
  auto& toggle = autoRect.GetGameObject().AddComponent<AutoHarvestUI>();
  toggle.body = autoRect.GetGameObject().GetComponent<Image>();
  RectTransform& wheel = Anchored(autoRect, "Wheel", {0.5f, 0.5f}, {0, 0}, {120, 120});
  toggle._rotationImage = &wheel.GetTransform();
  toggle.arrow = &FlatImage(wheel, {0.9f, 0.75f, 0.3f, 0.8f});
  RectTransform& label = Anchored(autoRect, "Label", {0.5f, 0}, {0, -10}, {170, 50});
  toggle.lable = &FlatImage(label, {0, 0, 0, 0.6f});
  Caption(label, "hud_auto_btn_key", 32);

  // Switch weapon: invisible and untappable with an empty off hand.
  RectTransform& switchRect = Anchored(actions, "SwitchWeaponButton", {1, 0}, {-90, 396}, {160, 160});
  FlatImage(switchRect, kButton, true);
  switchRect.GetGameObject().AddComponent<engine::Button>();
  auto& group = switchRect.GetGameObject().AddComponent<engine::CanvasGroup>();
  Image& switchRarity = FlatImage(Stretched(switchRect, "Rarity"), {0.3f, 0.3f, 0.34f, 1});
  RectTransform& switchIconRect = Anchored(switchRect, "Icon", {0.5f, 0.5f}, {0, 0}, {110, 110});
  Image& switchIcon = FlatImage(switchIconRect, {1, 1, 1, 1});
  Caption(switchIconRect, "hud_switch_btn_key", 30);
  auto& switcher = switchRect.GetGameObject().AddComponent<SwitchWeaponButton>();
  switcher._canvasGroup = &group;
  switcher._rarityImage = &switchRarity;
  switcher._weaponImage = &switchIcon;

  // Quick use: the slot's item, its count and its cooldown.
  RectTransform& quick = Anchored(actions, "QuickUseButton", {1, 0}, {-370, 300}, {170, 170});
  Image& quickImage = FlatImage(quick, kButton, true);
  auto& quickButton = quick.GetGameObject().AddComponent<engine::Button>();
  Image& quickRarity = FlatImage(Stretched(quick, "Rarity"), {0.3f, 0.3f, 0.34f, 1});
  RectTransform& quickIconRect = Anchored(quick, "Icon", {0.5f, 0.5f}, {0, 0}, {120, 120});
  Image& quickIcon = FlatImage(quickIconRect, {1, 1, 1, 1});
  RectTransform& countRect = Anchored(quick, "Count", {1, 0}, {-6, 6}, {70, 44});
  Image& countImage = FlatImage(countRect, {0, 0, 0, 0.6f});
  engine::Text& countText = Label(countRect, "Text", 30, engine::TextAnchor::MiddleCenter);
  RectTransform& cooldownRect = Stretched(quick, "Cooldown");
  Image& cooldownFill = FlatImage(cooldownRect, {0, 0, 0, 0.5f});
  cooldownFill.SetType(Image::Type::Filled);
  cooldownFill.SetFillMethod(Image::FillMethod::Radial360);
  auto& seconds = Stretched(cooldownRect, "Seconds").GetGameObject().AddComponent<engine::RichText>();
  seconds.SetFontSize(56);
  seconds.SetAlignment(engine::TextAnchor::MiddleCenter);
  seconds.SetRaycastTarget(false);
  auto& cooldown = cooldownRect.GetGameObject().AddComponent<CooldownIndicator>();
  cooldown.SetUp(&cooldownFill, &seconds);
  cooldownRect.GetGameObject().SetActive(false);
  auto& fast = quick.GetGameObject().AddComponent<FastUsageButton>();
  fast._icon = &quickIcon;
  fast._countImage = &countImage;
  fast._countText = &countText;
  fast._button = &quickButton;
  fast._buttonImg = &quickImage;
  fast._cooldownIndicator = &cooldown;
  fast._rarityIcon = &quickRarity;

  // Last, so that it finds the use button's InteractionButton among its children.
  auto& useOrAttack = actions.GetGameObject().AddComponent<UseAttackButtonSwitcher>();
  useOrAttack._useButton = &use.GetGameObject();
  useOrAttack._attackButton = &attack.GetGameObject();
}

// A window's root over the whole safe area.
RectTransform& StretchedRoot(GameObject& root) {
  engine::RectTransform& rect = FullScreen(root);
  return rect;
}

// The HUD's layout, in one place (see hud_template.h): top edge first. A row lays out what is
// put in it; a plain place is an empty rectangle its widget fills.
struct HudPlaceSpec {
  std::string_view Name;
  Vector2 Anchor;
  Vector2 At;
  Vector2 Size;
  bool IsRow = false;
};
constexpr HudPlaceSpec kHudLayout[] = {
    {kHudStatBars, {0, 1}, {30, -30}, {620, 210}},
    {kHudLevelIndicator, {0, 1}, {30, -250}, {220, 90}},
    {kHudNewLevelButton, {0, 1}, {270, -250}, {100, 100}},
    {kHudIndicators, {1, 1}, {-30, -30}, {420, 320}},
    {kHudMiniMap, {1, 1}, {-150, -30}, {220, 220}},
    {kHudEffects, {0, 1}, {30, -350}, {580, 90}},
    {kHudButtons, {0, 1}, {30, -450}, {1020, kHudButtonSize}, true},
    {kHudQuestTracker, {0, 1}, {30, -590}, {440, 460}},
    {kHudTargetPanels, {1, 1}, {-30, -590}, {560, 370}},
    // Side by side under the tracker and the banner carousel, above the stick and the actions: a
    // new level often comes with notifications (a quest's reward, its mail), and the banner
    // stands while all three of them do.
    {kHudNotifications, {0, 1}, {30, -1090}, {520, 110}},
    {kHudLevelUpBanner, {1, 1}, {-30, -1090}, {480, 360}},
    {kHudVehicleIndicators, {0.5f, 1}, {0, -590}, {720, 170}},
    {kHudExperienceBar, {0.5f, 0}, {0, 4}, {620, 80}},
};

RectTransform& MakePlace(RectTransform& root, const HudPlaceSpec& spec) {
  if (spec.IsRow) return Row(root, std::string(spec.Name), spec.Anchor, spec.At, spec.Size, 12, engine::TextAnchor::MiddleLeft);
  return Anchored(root, std::string(spec.Name), spec.Anchor, spec.At, spec.Size);
}

void BuildHud(GameObject& root, const HudWidgetsBuilder& addWidgets) {
  RectTransform& rect = StretchedRoot(root);
  auto& hud = root.AddComponent<HUDView>();

  RectTransform& stick = Anchored(rect, std::string(kHudJoystick), {0, 0}, {90, 90}, {340, 340});
  FlatImage(stick, kPanel, true);
  RectTransform& handle = Anchored(stick, "Handle", {0.5f, 0.5f}, {0, 0}, {150, 150});
  FlatImage(handle, {0.85f, 0.88f, 0.9f, 0.8f});
  auto& joystick = stick.GetGameObject().AddComponent<engine::Joystick>();
  joystick.SetHandle(&handle);
  joystick.SetMovementRange(110);

  RectTransform& actions = Stretched(rect, std::string(kHudActions));
  BuildActions(actions);

  for (const HudPlaceSpec& spec : kHudLayout) MakePlace(rect, spec);
  RectTransform& quests = *HudPlace(root, kHudQuestTracker);
  RectTransform& indicators = *HudPlace(root, kHudIndicators);
  RectTransform& vehicle = *HudPlace(root, kHudVehicleIndicators);
  RectTransform& bars = *HudPlace(root, kHudStatBars);
  RectTransform& experience = *HudPlace(root, kHudExperienceBar);
  vehicle.GetGameObject().SetActive(false);

  GameObject* stickObject = &stick.GetGameObject();
  GameObject* actionsObject = &actions.GetGameObject();
  GameObject* questsObject = &quests.GetGameObject();
  // The build screen's tabs stand over the bars and its list over the stick.
  hud._buildingState._objectsToHideOnActive = {stickObject, actionsObject, questsObject, &bars.GetGameObject()};
  // The talk's panel stands along the bottom, over the experience bar's place.
  hud._onDialogueState._objectsToHideOnActive = {stickObject, actionsObject, questsObject, &indicators.GetGameObject(),
                                                 &experience.GetGameObject()};
  hud._onMotorcycle._objectsToShowOnActive = {&vehicle.GetGameObject()};
  hud._onMotorcycle._objectsToHideOnActive = {actionsObject, questsObject};
  hud._hideInputControls._objectsToHideOnActive = {stickObject, actionsObject};

  if (addWidgets) addWidgets(root);
}

void BuildDamageLight(GameObject& root) {
  RectTransform& rect = StretchedRoot(root);
  // Never a ray-cast target: while it blinks in front, taps still reach the HUD.
  Image& light = FlatImage(Stretched(rect, "Light"), {0.85f, 0.05f, 0.05f, 0});
  auto& window = root.AddComponent<PlayerDamageLight>();
  window._light = &light;
  window._color = {0.85f, 0.05f, 0.05f, 0};
}

}  // namespace

void InstallHud(engine::World& world, HudWidgetsBuilder addWidgets) {
  engine::Resources& resources = world.App().Resources();
  resources.AddTemplate("UI/HUDView", [addWidgets = std::move(addWidgets)](GameObject& root) { BuildHud(root, addWidgets); });
  resources.AddTemplate("UI/PlayerDamageLight", BuildDamageLight);
  // Before the HUD is built: its effect row loads them.
  hud::InstallEffectTemplates(world);
  InstallBannerTemplates(world);  // the pages the HUD's banner carousel makes
  WindowTypes::Of(world).Register<HUDView>();
  WindowTypes::Of(world).Register<PlayerDamageLight>();
}

engine::Text& HudButtonCaption(RectTransform& button, const std::string& key) {
  constexpr float kBadgeBand = 56;  // a badge's 44 and its 6 in from the corner, and a gap
  // One line at the caption's size; two at the smallest size do not fit, so a long word shrinks.
  constexpr float kLine = 40;
  constexpr float kInset = 10;
  RectTransform& caption = Anchored(button, "Caption", {0.5f, 0}, {0, (kHudButtonSize - kBadgeBand - kLine) / 2},
                                    {kHudButtonSize - 2 * kInset, kLine});
  engine::Text& label = ShrinkToFit(Label(caption, "Label", 30, engine::TextAnchor::MiddleCenter));
  label.SetText(key);
  label.GetGameObject().AddComponent<LocalizedLabel>();
  return label;
}

RectTransform* HudPlace(GameObject& hudRoot, std::string_view name) {
  engine::Transform& root = hudRoot.GetTransform();
  for (std::size_t i = 0; i < root.ChildCount(); ++i) {
    engine::Transform& child = root.GetChild(i);
    if (child.GetGameObject().Name() == name) return child.GetGameObject().GetComponent<RectTransform>();
  }
  return nullptr;
}

RectTransform& RequireHudPlace(GameObject& hudRoot, std::string_view name) {
  if (RectTransform* place = HudPlace(hudRoot, name)) return *place;
  // A root that is not the HUD's template (a widget's own test) gets the place as the HUD has it.
  RectTransform* root = hudRoot.GetComponent<RectTransform>();
  if (root == nullptr) throw std::logic_error("the HUD's root has no rectangle");
  for (const HudPlaceSpec& spec : kHudLayout) {
    if (spec.Name == name) return MakePlace(*root, spec);
  }
  throw std::logic_error("the HUD has no place " + std::string(name));
}

}  // namespace cairn::ui
