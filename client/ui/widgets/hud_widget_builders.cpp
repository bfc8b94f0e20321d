/*
 * Builds the HUD's small widgets in code. Each builder makes a rect through one of two placement
 * helpers, puts the widget's component and its graphics on it or on child rects, and stores
 * pointers to those parts in the component's fields. Band rects stretch with the parent, while
 * Fixed rects keep their size and distance from its lower left corner. What the widgets do later
 * depends on the state left here: fill amounts at zero, alphas at zero, icons inactive.
 */
#include "client/ui/widgets/hud_widget_builders.h"

#include <string>

#include "client/ui/widgets/hud_widgets.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"

namespace cairn {

namespace {

using engine::Color;
using engine::Image;
using engine::RectTransform;
using engine::Vector2;

// Anchored across the parent between two heights (fractions), spanning its width.
RectTransform& Band(RectTransform& parent, const std::string& name, float bottom, float top) {
  // With the anchors on the band's edges a zero size delta makes the rect exactly the band. In a
  // parent 100 high, 0.55 to 1.0 gives a rect 45 high that follows when the parent is resized.
  RectTransform& rect = engine::ui::CreateElement(parent, name);
  rect.SetAnchorMin({0.0f, bottom});
  rect.SetAnchorMax({1.0f, top});
  rect.SetSizeDelta({0.0f, 0.0f});
  return rect;
}

// At the parent's left, of a fixed size, at a position from its lower left corner.
RectTransform& Fixed(RectTransform& parent, const std::string& name, Vector2 at, Vector2 size) {
  // Both anchors and the pivot sit in the lower left corner, so the position is the offset of the
  // rect's own lower left corner and the size delta is its full size.
  RectTransform& rect = engine::ui::CreateElement(parent, name);
  rect.SetAnchorMin({0.0f, 0.0f});
  rect.SetAnchorMax({0.0f, 0.0f});
  rect.SetPivot({0.0f, 0.0f});
  rect.SetAnchoredPosition(at);
  rect.SetSizeDelta(size);
  return rect;
}

// Pictures are not raycast targets, so a decoration lying over a control does not take its clicks.
// A graphic that must be clickable can't be made here.
Image& Picture(RectTransform& rect, Color color) {
  Image& image = rect.GetGameObject().AddComponent<Image>();
  image.SetColor(color);
  image.SetRaycastTarget(false);
  return image;
}

engine::Text& Caption(RectTransform& rect, int size, engine::TextAnchor alignment) {
  engine::Text& text = rect.GetGameObject().AddComponent<engine::Text>();
  text.SetFontSize(size);
  // Shrinks where a language's text or its script's line runs higher or wider than the band.
  text.SetResizeTextForBestFit(true);
  // Integer division: a caption of 30 may shrink to 15, one of 24 to 12.
  text.SetResizeTextMinSize(size / 2);
  text.SetResizeTextMaxSize(size);
  text.SetColor(Color::White());
  text.SetAlignment(alignment);
  text.SetRaycastTarget(false);
  return text;
}

// Starts empty. XPIndicator reads the fill amount back as the point its animation starts from, so
// this value is more than a first look.
Image& Filler(RectTransform& parent, const std::string& name, Color color) {
  Image& image = Picture(Band(parent, name, 0.0f, 1.0f), color);
  image.SetType(Image::Type::Filled);
  image.SetFillMethod(Image::FillMethod::Horizontal);
  image.SetFillAmount(0.0f);
  return image;
}

}  // namespace

XPIndicator& BuildXpBar(RectTransform& parent) {
  RectTransform& root = Band(parent, "XPIndicator", 0.0f, 1.0f);
  XPIndicator& bar = root.GetGameObject().AddComponent<XPIndicator>();
  bar._levelLabel = &Caption(Band(root, "Level", 0.55f, 1.0f), 30, engine::TextAnchor::MiddleLeft);
  RectTransform& track = Band(root, "Track", 0.0f, 0.5f);
  Picture(track, Color{0.1f, 0.1f, 0.12f, 0.8f});
  // The second filler runs ahead behind the main one.
  bar._secondFiller = bar._secondFillerColor = &Filler(track, "Second filler", Color{0.95f, 0.85f, 0.3f, 1.0f});
  // One image serves as both the filler and the colour target, so the widget's fill amount and
  // tint land on the same object.
  bar._mainFiller = bar._mainFillerColor = &Filler(track, "Main filler", Color{0.3f, 0.8f, 0.35f, 1.0f});
  bar._expLabel = &Caption(Band(track, "Experience", 0.0f, 1.0f), 24, engine::TextAnchor::MiddleCenter);
  // The first colour of each pair goes to the main filler, the second to the one behind it.
  // XPIndicator::Update sets them again every frame, so the colours passed to Filler above last
  // only until then; change both places together.
  bar._defaultColors = {Color{0.3f, 0.8f, 0.35f, 1.0f}, Color{0.95f, 0.85f, 0.3f, 1.0f}};
  bar._expBoostColors = {Color{0.35f, 0.6f, 1.0f, 1.0f}, Color{0.7f, 0.85f, 1.0f, 1.0f}};
  return bar;
}

BatteryAndNetwork& BuildStatusWarnings(RectTransform& parent) {
  // Two icons of 60 with a gap of 10 make the width of 130. BuildFuelWarning starts at 140, which
  // keeps the same gap when both are built under one parent.
  RectTransform& root = Fixed(parent, "BatteryAndNetwork", {0.0f, 0.0f}, {130.0f, 60.0f});
  BatteryAndNetwork& status = root.GetGameObject().AddComponent<BatteryAndNetwork>();
  RectTransform& battery = Fixed(root, "Battery", {0.0f, 0.0f}, {60.0f, 60.0f});
  Picture(battery, Color{0.95f, 0.3f, 0.25f, 1.0f});
  RectTransform& network = Fixed(root, "Network", {70.0f, 0.0f}, {60.0f, 60.0f});
  Picture(network, Color{0.95f, 0.65f, 0.2f, 1.0f});
  // Only the icons are switched off. The root has to stay active, since its Update is what
  // switches them on.
  battery.GetGameObject().SetActive(false);
  network.GetGameObject().SetActive(false);
  status._batteryStatus = &battery.GetGameObject();
  status._networkStatus = &network.GetGameObject();
  return status;
}

FuelIndicator& BuildFuelWarning(RectTransform& parent) {
  RectTransform& rect = Fixed(parent, "FuelIndicator", {140.0f, 0.0f}, {60.0f, 60.0f});
  FuelIndicator& fuel = rect.GetGameObject().AddComponent<FuelIndicator>();
  // The two colours differ in alpha alone, so blending between them fades the icon without
  // shifting its hue.
  fuel._inactiveColor = Color{1.0f, 0.55f, 0.1f, 0.0f};
  fuel._activeColor = Color{1.0f, 0.55f, 0.1f, 1.0f};
  fuel._seconds = 1.0f;
  fuel._indicator = &Picture(rect, fuel._inactiveColor);
  return fuel;
}

MotorcycleGetOutButton& BuildMotorcycleGetOutButton(RectTransform& parent) {
  RectTransform& rect = Fixed(parent, "MotorcycleGetOutButton", {0.0f, 0.0f}, {150.0f, 150.0f});
  // Wired while inactive, so the button's listeners are replaced when the HUD wakes it.
  rect.GetGameObject().SetActive(false);
  // Made directly and not through Picture, which would turn off the raycast target the button
  // needs to receive clicks.
  Image& face = rect.GetGameObject().AddComponent<Image>();
  face.SetColor(Color{0.2f, 0.2f, 0.25f, 0.9f});
  engine::Button& button = rect.GetGameObject().AddComponent<engine::Button>();
  MotorcycleGetOutButton& exit = rect.GetGameObject().AddComponent<MotorcycleGetOutButton>();
  exit._button = &button;
  // Activated only after _button is set: Awake gives up without adding a listener when it finds no
  // button.
  rect.GetGameObject().SetActive(true);
  return exit;
}

ShowDamageUI& BuildDamageFlash(RectTransform& parent) {
  RectTransform& rect = Band(parent, "ShowDamageUI", 0.0f, 1.0f);
  ShowDamageUI& flash = rect.GetGameObject().AddComponent<ShowDamageUI>();
  // Alpha zero keeps the red from showing before the first flash; ShowDamageUI then changes only
  // the alpha and keeps this hue.
  flash._showImage = &Picture(rect, Color{0.8f, 0.05f, 0.05f, 0.0f});
  rect.GetGameObject().SetActive(false);
  return flash;
}

}  // namespace cairn
