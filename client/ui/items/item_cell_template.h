#pragma once
// The look of an item cell, written once: the rarity frame, the item's icon, the buildable mark,
// the effect column down the right, the special-property row along the top, the count at the
// lower right, the durability bar along the bottom with its gradient, and a consumable's cooldown. Every screen that shows
// an item in a cell (bags, equipment, benches, mail, trader, rewards) builds these parts here,
// each at its own size; the screen keeps its face, selection and touches.
//
//   engine::RectTransform& face = Anchored(parent, "Cell", {0, 1}, {0, 0}, {170, 170});
//   const ItemCellParts parts = BuildItemCellParts(face, 170, {.Effects = true, .Properties = true});
//   TakeItemCellParts(cell, parts);           // icon, count, durability bar and its gradient
//   cell._rarityImage = parts.Rarity;
//
// Every part is placed as a share of the cell's side, so a cell of 110 and one of 180 read alike.
// The effect icons, property icons and the buildable mark start hidden, as the cell's behaviour
// shows them; the durability bar starts shown with a full green fill.

#include <vector>

#include "engine/math/color.h"
#include "engine/tween/gradient.h"

namespace cairn::engine {
class GameObject;
class Image;
class RectTransform;
class RichText;
class Text;
}  // namespace cairn::engine

namespace cairn::ui {

class CooldownIndicator;
class ItemSpecialPropertiesGroup;

// Which parts a cell has; the icon it always has.
struct ItemCellOptions {
  bool Rarity = true;
  bool Buildable = false;
  bool Effects = false;
  bool Properties = false;
  bool Count = true;
  // The count as rich text, for cells whose count may carry tags or tween its colour (rewards).
  bool RichCount = false;
  // A dark box behind the count, its own element so that it can hide while the count is empty.
  bool CountBack = false;
  bool Durability = true;
  // The darkening sweep and seconds over a consumable cooling down (pockets, fast slots).
  bool Cooldown = false;
};

// The parts made; those not asked for are null (or empty).
struct ItemCellParts {
  engine::Image* Rarity = nullptr;
  engine::Image* Icon = nullptr;
  engine::Image* Buildable = nullptr;
  std::vector<engine::Image*> Effects;
  ItemSpecialPropertiesGroup* Properties = nullptr;
  engine::Text* Count = nullptr;
  engine::RichText* RichCount = nullptr;  // made instead of Count when asked for
  engine::Image* CountBack = nullptr;
  engine::GameObject* DurabilityBar = nullptr;
  engine::Image* DurabilityFill = nullptr;
  CooldownIndicator* Cooldown = nullptr;
};

// The cooldown's sweep over a cell, unless the consumable names its own colour.
inline constexpr engine::Color kItemCellCooldown{0, 0, 0, 0.5f};
// The box behind a count that asks for one.
inline constexpr engine::Color kItemCellCountBack{0, 0, 0, 0.55f};

// The effect and property icons a cell has room for.
inline constexpr int kItemCellEffects = 3;
inline constexpr int kItemCellProperties = 3;

// Builds the parts inside `cell`, a square of `side`, in the order drawn: the frame first, the
// count and bar, then the cooldown over them all. None of them takes touches: the cell's face does.
ItemCellParts BuildItemCellParts(engine::RectTransform& cell, float side, const ItemCellOptions& options);

// The durability fill's colour from broken (0) to whole (1): red, yellow at half, green.
engine::Gradient DurabilityGradient();

// Hands the icon, count and durability bar to a cell behaviour whose fields carry the cells'
// usual names (_icon, _count, _durabilityImage, _durabilityGo, _gradient); the rarity frame and
// the other parts go by the behaviour's own names.
template <class Cell>
void TakeItemCellParts(Cell& cell, const ItemCellParts& parts) {
  cell._icon = parts.Icon;
  cell._count = parts.Count;
  cell._durabilityImage = parts.DurabilityFill;
  cell._durabilityGo = parts.DurabilityBar;
  cell._gradient = DurabilityGradient();
}

}  // namespace cairn::ui
