/*
 * Builds the HUD's widgets as object trees and hands each controller the images and texts made for
 * it. AddHudIndicators goes through four containers in turn: Place finds or makes one, then Fill
 * runs a lambda that adds the pieces while it is switched off. Health, stamina and charge share
 * LayeredBar, hunger and thirst share ValuePanel. Only the containers are looked up by name; the
 * pieces inside are wired by assignment as they are made.
 */
#include "client/ui/hud/hud_indicators_template.h"

#include <cstddef>
#include <string>
#include <string_view>

#include "client/ui/hud/add_exp_indicator.h"
#include "client/ui/hud/level_vehicle_indicators.h"
#include "client/ui/hud/player_indicators.h"
#include "client/ui/hud/player_stat_panels.h"
#include "client/ui/hud/stat_bars.h"
#include "client/ui/notification_view.h"
#include "client/ui/template_parts.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"

namespace cairn::ui::hud {

namespace {

using engine::Color;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::TextAnchor;
using engine::Vector2;

constexpr Vector2 kTopLeft{0.0f, 1.0f};
constexpr Vector2 kTopRight{1.0f, 1.0f};
constexpr Color kBarBack{0.1f, 0.1f, 0.12f, 0.85f};
constexpr Color kDamage{0.96f, 0.85f, 0.55f, 1.0f};
constexpr Color kHealthHeal{0.55f, 0.95f, 0.6f, 1.0f};
constexpr Color kHealth{0.86f, 0.2f, 0.18f, 1.0f};
constexpr Color kStaminaHeal{0.6f, 0.85f, 1.0f, 1.0f};
constexpr Color kStamina{0.2f, 0.55f, 0.95f, 1.0f};
constexpr Color kCharge{0.95f, 0.75f, 0.15f, 1.0f};

Image& Box(RectTransform& rect, Color color) {
  Image& image = rect.GetGameObject().AddComponent<Image>();
  image.SetColor(color);
  // These images are display only: with raycasts on, a box could take taps meant for a control
  // beneath it.
  image.SetRaycastTarget(false);
  return image;
}

// A layer of a bar: a horizontally filled image over the whole bar.
DoubleMaskBar& Layer(RectTransform& bar, const std::string& name, Color color) {
  RectTransform& rect = Stretched(bar, name);
  Image& image = Box(rect, color);
  // A filled image can show part of itself without its rect being resized, so the layers keep the
  // bar's full size and stay lined up.
  image.SetType(Image::Type::Filled);
  image.SetFillMethod(Image::FillMethod::Horizontal);
  image.SetFillOrigin(0);
  DoubleMaskBar& layer = rect.GetGameObject().AddComponent<DoubleMaskBar>();
  layer._image = &image;
  return layer;
}

}  // namespace

// number is overwritten by each call. A caller that reuses one variable must store it first, as
// AddHudIndicators does with the health text before it builds the stamina bar.
StatIndicatorNew& LayeredBar(RectTransform& parent, const std::string& name, Vector2 at, Vector2 size, Color heal,
                             Color main, Text*& number) {
  RectTransform& bar = Anchored(parent, name, kTopLeft, at, size);
  Box(bar, kBarBack);
  StatIndicatorNew& indicator = bar.GetGameObject().AddComponent<StatIndicatorNew>();
  // Later siblings draw over earlier ones, so the order of these calls matters: with the main
  // layer made first, the damage layer would cover it. The label comes last to stay on top.
  indicator._damageBar = &Layer(bar, "DamageBar", kDamage);
  indicator._healBar = &Layer(bar, "HealBar", heal);
  indicator._mainBar = &Layer(bar, "MainBar", main);
  // The font size is 0.7 of the height with the fraction cut off: the charge bar's 34 gives 23.8,
  // so 23.
  number = &Label(bar, "Value", static_cast<int>(size.y * 0.7f), TextAnchor::MiddleCenter);
  number->SetSupportRichText(true);
  return indicator;
}

namespace {

StatValuePanel& ValuePanel(RectTransform& parent, const std::string& name, Vector2 at, Stats stat, Color icon) {
  RectTransform& rect = Anchored(parent, name, kTopLeft, at, {150, 70});
  RectTransform& iconRect = Anchored(rect, "Icon", {0, 0.5f}, {0, 0}, {60, 60});
  // The panel takes its number's colour when it wakes; the template sets it first.
  Text& number = Label(Anchored(rect, "ValueRoot", {1, 0.5f}, {0, 0}, {85, 70}), "Value", 44, TextAnchor::MiddleLeft);
  StatValuePanel& panel = rect.GetGameObject().AddComponent<StatValuePanel>();
  panel._stat = stat;
  panel._statIcon = &Box(iconRect, icon);
  panel._valueText = &number;
  return panel;
}

// The root's child of that name, or a new one placed as the HUD template places it.
RectTransform& Place(RectTransform& root, std::string_view name, Vector2 anchor, Vector2 at, Vector2 size) {
  // Looks at direct children only and returns the first match as it stands: anchor, at and size
  // apply just to a new place. A namesake without a RectTransform is passed over.
  engine::Transform& transform = root.GetTransform();
  for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
    engine::GameObject& child = transform.GetChild(i).GetGameObject();
    if (child.Name() == name) {
      if (auto* rect = child.GetComponent<RectTransform>()) return *rect;
    }
  }
  return Anchored(root, std::string(name), anchor, at, size);
}

// Fills a place while it is inactive, then gives it back its own state.
template <typename F>
void Fill(RectTransform& place, HudIndicators& parts, F&& build) {
  engine::GameObject& object = place.GetGameObject();
  // Must be read before the switch-off below. It is the object's own flag, so a place that was on
  // is put back on even when a parent is inactive.
  const bool active = object.ActiveSelf();
  object.SetActive(false);
  build(place);
  object.SetActive(active);
  // The order of the Fill calls sets the order of Places, so moving a call changes the index of
  // its place.
  parts.Places.push_back(&object);
}

}  // namespace

HudIndicators AddHudIndicators(RectTransform& hudRoot) {
  HudIndicators parts;
  Text* number = nullptr;

  Fill(Place(hudRoot, kStatBarsPlace, kTopLeft, {30, -30}, {620, 210}), parts, [&](RectTransform& place) {
    // Rows are stacked by hand: health takes 0 to 50, stamina 60 to 100 and the two panels 115 to
    // 185, within the place's 210. A taller bar means moving the rows below it.
    StatIndicatorNew& health = LayeredBar(place, "HealthBar", {0, 0}, {600, 50}, kHealthHeal, kHealth, number);
    parts.Health = &health.GetGameObject().AddComponent<PlayerHealthIndicator>();
    parts.Health->_statIndicator = &health;
    parts.Health->_valuesText = number;
    parts.Health->_showMax = true;
    StatIndicatorNew& stamina = LayeredBar(place, "StaminaBar", {0, -60}, {600, 40}, kStaminaHeal, kStamina, number);
    parts.Stamina = &stamina.GetGameObject().AddComponent<PlayerStaminaIndicator>();
    parts.Stamina->_statIndicator = &stamina;
    parts.Stamina->_valuesText = number;
    parts.Hunger = &ValuePanel(place, "HungerPanel", {0, -115}, Stats::Hunger, Color{0.93f, 0.62f, 0.25f, 1});
    parts.Thirst = &ValuePanel(place, "ThirstPanel", {170, -115}, Stats::Thirst, Color{0.35f, 0.7f, 0.95f, 1});
  });

  Fill(Place(hudRoot, kLevelPlace, kTopLeft, {30, -250}, {220, 90}), parts, [&](RectTransform& place) {
    RectTransform& level = Anchored(place, "Level", kTopLeft, {0, 0}, {90, 90});
    Box(level, Color{0.16f, 0.2f, 0.16f, 0.9f});
    Text& levelText = Label(level, "LevelText", 30, TextAnchor::MiddleCenter);
    parts.Level = &levelText.GetGameObject().AddComponent<PlayerLvl>();
  });

  Fill(Place(hudRoot, kIndicatorsPlace, kTopRight, {-30, -30}, {420, 320}), parts, [&](RectTransform& place) {
    // The worn-equipment figure: shown only while something wears out.
    RectTransform& body = Anchored(place, "BodyStatus", kTopRight, {0, 0}, {120, 200});
    // The controller sits outside Figure, which is switched off below. On Figure itself it would
    // stay asleep until something else showed the figure.
    parts.Body = &body.GetGameObject().AddComponent<BodyStatusShower>();
    RectTransform& figure = Stretched(body, "Figure");
    parts.Body->_imagesContainer = &figure.GetGameObject();
    const auto part = [&](const char* name, Vector2 at, Vector2 size) {
      return &Box(Anchored(figure, name, {0.5f, 1.0f}, at, size), Color::White());
    };
    // Offsets run down from the figure's top with gaps of 4: the head ends at 40, the body runs
    // from 44 to 108, the hands start at 112 and the boots end at 196 of 200.
    parts.Body->_head = part("Head", {0, 0}, {40, 40});
    parts.Body->_body = part("Body", {0, -44}, {56, 64});
    parts.Body->_hands = part("Hands", {0, -112}, {80, 16});
    parts.Body->_pants = part("Pants", {0, -132}, {48, 40});
    parts.Body->_boots = part("Boots", {0, -176}, {56, 20});
    parts.Body->_mainHandWeapon = part("MainHand", {-50, -60}, {14, 60});
    parts.Body->_offHandWeapon = part("OffHand", {50, -60}, {14, 60});
    figure.GetGameObject().SetActive(false);

    // The experience toast below it.
    RectTransform& toast = Anchored(place, "ExperienceToast", kTopRight, {0, -220}, {300, 70});
    RectTransform& toastBody = Stretched(toast, "Body");
    Image& toastBack = Box(toastBody, Color{0.1f, 0.1f, 0.12f, 1});
    engine::RichText& toastLabel = Stretched(toastBody, "Label").GetGameObject().AddComponent<engine::RichText>();
    toastLabel.SetFontSize(44);
    toastLabel.SetAlignment(TextAnchor::MiddleCenter);
    toastLabel.SetRaycastTarget(false);
    NotificationView& view = toast.GetGameObject().AddComponent<NotificationView>();
    view._transformToMove = &toastBody.GetTransform();
    view._bgImage = &toastBack;
    view._label = &toastLabel;
    view._bgImageShowedAlpha = 0.7f;
    toast.GetGameObject().SetActive(false);
    // This goes on the place and not on the toast, which has just been switched off and would keep
    // the component from waking.
    parts.Experience = &place.GetGameObject().AddComponent<AddExpIndicator>();
    parts.Experience->_notificationXP = &view;
  });

  Fill(Place(hudRoot, kVehiclePlace, {0.5f, 1.0f}, {0, -280}, {720, 170}), parts, [&](RectTransform& place) {
    // Both hide without a motorcycle.
    RectTransform& charge = Anchored(place, "ChargeBar", kTopLeft, {60, -20}, {400, 34});
    // Icon and bar share a centre line: 15 + 44 / 2 and 20 + 34 / 2 both give 37 down. Across, the
    // bar runs from 60 to 460 and the percentage starts at 480.
    RectTransform& chargeIcon = Anchored(place, "ChargeIcon", kTopLeft, {0, -15}, {44, 44});
    // Heal and main get the same colour, so a heal layer does not stand out from the main one on
    // this bar.
    StatIndicatorNew& chargeBar = LayeredBar(charge, "Bar", {0, 0}, {400, 34}, kCharge, kCharge, number);
    parts.ChargeBar = &charge.GetGameObject().AddComponent<TransportFuelIndicator>();
    parts.ChargeBar->_statIndicator = &chargeBar;
    parts.ChargeBar->_valuesText = number;
    parts.ChargeBar->_icon = &Box(chargeIcon, kCharge);
    parts.ChargeBar->_showMax = true;
    RectTransform& percentage = Anchored(place, "ChargePercentage", kTopLeft, {480, -10}, {200, 50});
    parts.ChargePercentage = &percentage.GetGameObject().AddComponent<MotorcycleIndicators>();
    parts.ChargePercentage->_fuelImage = &Box(Anchored(percentage, "Symbol", {0, 0.5f}, {0, 0}, {40, 40}), kCharge);
    parts.ChargePercentage->_fuelText =
        &Label(Anchored(percentage, "TextRoot", {1, 0.5f}, {0, 0}, {150, 50}), "Percentage", 36, TextAnchor::MiddleLeft);
    parts.ChargePercentage->_warningAnimationTime = 0.6f;
  });
  return parts;
}

// A root without a RectTransform is left as it is, with no error.
void AddHudIndicatorsTo(engine::GameObject& hudRoot) {
  if (auto* rect = hudRoot.GetComponent<RectTransform>()) AddHudIndicators(*rect);
}

}  // namespace cairn::ui::hud
