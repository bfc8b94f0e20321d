/*
 * Lays out an item cell from its side length alone and returns plain pointers to the parts, for
 * the caller to wire into its own behaviour. Each block places a rectangle under the cell, puts an
 * image or text on it and records it in ItemCellParts. Blocks run in drawing order, so moving one
 * changes what covers what.
 */
#include "client/ui/items/item_cell_template.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "client/ui/items/item_special_properties_group.h"
#include "client/ui/panel_colors.h"
#include "client/ui/raft_colors.h"
#include "client/ui/shell/small_components.h"
#include "client/ui/template_parts.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"

namespace cairn::ui {
namespace {

// The parts' places and sizes as shares of the cell's side. The corners' icons sit a margin in
// from the edges; the property row runs along the top from the left, the effect column down the
// right from the top, so neither meets the count and bar at the bottom.
constexpr float kMargin = 0.05f;
constexpr float kRarityInset = 0.03f;
constexpr float kIconSide = 0.62f;
// Lifts the icon's centre to 0.56 of the height, so it spans 0.25 to 0.87 and leaves the bottom
// for the count and bar.
constexpr float kIconRaise = 0.06f;
constexpr float kMarkSide = 0.19f;
// Leaves a gap of 0.02 between marks. Three of them end at 0.05 + 2 * 0.21 + 0.19 = 0.66 from the
// top, just short of the count box, which begins at 1 - 0.11 - 0.22 = 0.67. A larger step or a
// fourth mark would run into it.
constexpr float kMarkStep = 0.21f;
constexpr float kBuildableSide = 0.22f;
constexpr float kCountWidth = 0.6f;
constexpr float kCountHeight = 0.22f;
// Just above the bar, whose top is at 0.04 + 0.065 = 0.105.
constexpr float kCountBottom = 0.11f;
constexpr float kCountFont = 0.19f;
// A long count shrinks to this at most, or to the cell's own size where that is smaller.
constexpr int kCountMinFont = 18;
constexpr float kBarWidth = 0.86f;
constexpr float kBarHeight = 0.065f;
constexpr float kBarBottom = 0.04f;
constexpr float kCooldownFont = 0.27f;

// Hides the image by disabling it while its object stays active, so it is shown again with
// SetEnabled(true).
engine::Image& HiddenMark(engine::RectTransform& parent, const std::string& name, engine::Vector2 anchor, engine::Vector2 at,
                          float side, engine::Color color) {
  engine::Image& image = FlatImage(Anchored(parent, name, anchor, at, {side, side}), color);
  image.SetEnabled(false);
  return image;
}

}  // namespace

ItemCellParts BuildItemCellParts(engine::RectTransform& cell, float side, const ItemCellOptions& options) {
  ItemCellParts parts;
  if (options.Rarity) {
    // The inset is taken off both sides: a side of 170 gives 170 * 0.94 = 159.8.
    const float inner = side * (1 - 2 * kRarityInset);
    parts.Rarity = &FlatImage(Anchored(cell, "Rarity", {0.5f, 0.5f}, {0, 0}, {inner, inner}), panel_colors::kRarityFrame);
  }
  const float icon = side * kIconSide;
  parts.Icon = &FlatImage(Anchored(cell, "Icon", {0.5f, 0.5f}, {0, side * kIconRaise}, {icon, icon}), engine::Color::White());
  const float margin = side * kMargin;
  const float mark = side * kMarkSide;
  const float step = side * kMarkStep;
  if (options.Buildable) {
    parts.Buildable =
        &HiddenMark(cell, "Buildable", {0, 1}, {margin, -margin}, side * kBuildableSide, RaftColors::ColorTypeBlue);
  }
  if (options.Effects) {
    for (int i = 0; i < kItemCellEffects; ++i) {
      // For a side of 100 the icons start 5, 26 and 47 down from the top.
      const float down = margin + step * static_cast<float>(i);
      const std::string name = "Effect" + std::to_string(i);
      parts.Effects.push_back(&HiddenMark(cell, name, {1, 1}, {-margin, -down}, mark, RaftColors::Purple));
    }
  }
  if (options.Properties) {
    // The row is a margin plus one mark high, so icons set a margin down end exactly at its lower
    // edge.
    engine::RectTransform& row = Anchored(cell, "Properties", {0, 1}, {0, 0}, {side, margin + mark});
    auto& group = row.GetGameObject().AddComponent<ItemSpecialPropertiesGroup>();
    for (int i = 0; i < kItemCellProperties; ++i) {
      const float across = margin + step * static_cast<float>(i);
      engine::RectTransform& property = Anchored(row, "Property" + std::to_string(i), {0, 1}, {across, -margin}, {mark, mark});
      // Added from left to right, so an index in the list is also the place in the row.
      group._propertiesList.emplace_back(FlatImage(property, RaftColors::LightGreen));
      // Unlike the effect marks, a property is hidden by switching off its whole object, so
      // showing it takes SetActive(true).
      property.GetGameObject().SetActive(false);
    }
    parts.Properties = &group;
  }
  if (options.Count) {
    const engine::Vector2 countAt{-margin, side * kCountBottom};
    const engine::Vector2 countSize{side * kCountWidth, side * kCountHeight};
    // Made before the text and with the same rectangle, so it lies behind the count.
    if (options.CountBack) parts.CountBack = &FlatImage(Anchored(cell, "CountBack", {1, 0}, countAt, countSize), kItemCellCountBack);
    engine::RectTransform& count = Anchored(cell, "Count", {1, 0}, countAt, countSize);
    const int font = static_cast<int>(std::lround(side * kCountFont));
    // Only one of RichCount and Count is set; a caller that asks for rich text finds Count null.
    if (options.RichCount) {
      parts.RichCount = &RichLabel(count, "Label", font, engine::TextAnchor::LowerRight);
    } else {
      // At side 170 the font is 32 and may shrink to 18; at side 80 it is 15, which is then also
      // the minimum.
      parts.Count = &ShrinkToFit(Label(count, "Label", font, engine::TextAnchor::LowerRight), std::min(font, kCountMinFont));
    }
  }
  if (options.Durability) {
    engine::RectTransform& bar =
        Anchored(cell, "Durability", {0.5f, 0}, {0, side * kBarBottom}, {side * kBarWidth, side * kBarHeight});
    FlatImage(bar, panel_colors::kDark);
    engine::Image& fill = FlatImage(Stretched(bar, "Fill"), RaftColors::Green);
    fill.SetType(engine::Image::Type::Filled);
    // The bar's object is the parent of the fill, so switching it off hides both.
    parts.DurabilityBar = &bar.GetGameObject();
    parts.DurabilityFill = &fill;
  }
  if (options.Cooldown) {
    engine::RectTransform& cooldownRect = Stretched(cell, "Cooldown");
    engine::Image& sweep = FlatImage(cooldownRect, kItemCellCooldown);
    sweep.SetType(engine::Image::Type::Filled);
    // A child of the sweep's rectangle, so the seconds appear and vanish together with the
    // darkening.
    auto& seconds = Stretched(cooldownRect, "Seconds").GetGameObject().AddComponent<engine::RichText>();
    seconds.SetFontSize(static_cast<int>(std::lround(side * kCooldownFont)));
    seconds.SetAlignment(engine::TextAnchor::MiddleCenter);
    // The cooldown covers the whole cell, so text that took touches would keep them from the
    // cell's face.
    seconds.SetRaycastTarget(false);
    auto& cooldown = cooldownRect.GetGameObject().AddComponent<CooldownIndicator>();
    cooldown.SetUp(&sweep, &seconds);
    // Starts switched off, so a cell with nothing cooling down is not darkened.
    cooldownRect.GetGameObject().SetActive(false);
    parts.Cooldown = &cooldown;
  }
  return parts;
}

engine::Gradient DurabilityGradient() {
  // The second list holds the alpha keys, 1 at both ends, so the fill changes colour but never
  // fades.
  return engine::Gradient({{RaftColors::LightRed, 0.0f}, {RaftColors::Yellow, 0.5f}, {RaftColors::Green, 1.0f}},
                          {{1.0f, 0.0f}, {1.0f, 1.0f}});
}

}  // namespace cairn::ui
