// The loot box's reward window's template and its reward cell, built in code, and their
// registration.

#include <string>

#include "client/ui/hud/loot_box_reward_window.h"
#include "client/ui/items/item_cell_template.h"
#include "client/ui/panel_colors.h"
#include "client/ui/template_parts.h"
#include "client/ui/ui_window.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"

namespace cairn::ui::loot_box {

namespace {

// The side of the template cell. StartAnim reads the cell's size for its grid spacing, so a change
// here also moves the won items apart or together.
constexpr engine::Vector2 kCellSize{170, 170};
// Builds the object tree and hands each part the window drives to its field, so the window looks
// nothing up by name.
void BuildLootBoxWindow(engine::GameObject& root) {
  engine::RectTransform& rect = FullScreen(root);
  auto& window = root.AddComponent<LootBoxRewardWindow>();

  engine::RectTransform& blocker = Stretched(rect, "TapArea");
  blocker.GetGameObject().AddComponent<engine::Image>().SetColor({0.02f, 0.04f, 0.08f, 0.86f});
  window._modalBlockerBtn = &blocker.GetGameObject().AddComponent<engine::Button>();

  engine::RectTransform& caption = Anchored(rect, "YourReward", {0.5f, 0.5f}, {0, 420}, {900, 110});
  KeyText(caption, "Label", "your_reward_key", 56);
  window._yourRewardGo = &caption.GetGameObject();

  // An empty marker whose height alone counts. StartAnim takes its distance from the reward
  // template as the cells' rise: from -520 to 150 is 670 units.
  engine::RectTransform& moveTo = Anchored(rect, "MoveTo", {0.5f, 0.5f}, {0, 150}, {10, 10});
  window._moveToTransform = &moveTo.GetTransform();
  // Shares the template's -520, so the first row starts at the height from which the rise is
  // measured.
  engine::RectTransform& cells = Anchored(rect, "Rewards", {0.5f, 0.5f}, {0, -520}, {10, 10});
  window._contertRootTransform = &cells;

  RewardElement& element = MakeRewardCell(rect, "RewardTemplate", {0, -520}, kCellSize);
  // The prototype stays hidden and is only copied; StartAnim switches each copy on.
  element.GetGameObject().SetActive(false);
  window._elementPrototype = &element;

  engine::RectTransform& chest = Anchored(rect, "Chest", {0.5f, 0.5f}, {0, 120}, {420, 420});
  auto& glow = chest.GetGameObject().AddComponent<engine::Image>();
  // The 0.6 is only a starting alpha: AlphaPingPong rewrites it on each update while it is
  // enabled.
  glow.SetColor({1.0f, 0.86f, 0.4f, 0.6f});
  glow.SetRaycastTarget(false);
  chest.GetGameObject().AddComponent<AlphaPingPong>();
  engine::RectTransform& boxImage = Anchored(chest, "Box", {0.5f, 0.5f}, {0, 0}, {320, 320});
  window._chestImage = &boxImage.GetGameObject().AddComponent<engine::Image>();
  window._chestGo = &chest.GetGameObject();

  engine::RectTransform& close = Anchored(rect, "TapToClose", {0.5f, 0}, {0, 160}, {900, 80});
  window._textClickToClose = &KeyText(close, "Label", "tap_to_close_key", 36);
}

}  // namespace

// Only size.x goes on as the side of the cell's parts, so the size should be square.
RewardElement& MakeRewardCell(engine::RectTransform& parent, const std::string& name, engine::Vector2 at, engine::Vector2 size) {
  return BuildRewardCell(Anchored(parent, name, {0.5f, 0.5f}, at, size), size.x);
}

// Leaves _itemCount and _disableLongTap at their defaults, so a cell built here hides a count of 1
// and answers a hold with its hint.
RewardElement& BuildRewardCell(engine::RectTransform& cell, float side) {
  FlatImage(cell, panel_colors::kCell);
  // The rarity frame is its own object: the rarity helper hides it for an item without a rarity.
  const ItemCellParts parts = BuildItemCellParts(cell, side, {});
  auto& element = cell.GetGameObject().AddComponent<RewardElement>();
  element._itemIcon = parts.Icon;
  element._count = parts.Count;
  element._rarityImage = parts.Rarity;
  element._durabilityGo = parts.DurabilityBar;
  element._duranilityImage = parts.DurabilityFill;
  return element;
}

void InstallLootBoxWindow(engine::World& world) {
  world.App().Resources().AddTemplate("UI/LootBoxRewardWindow", BuildLootBoxWindow);
  WindowTypes::Of(world).Register<LootBoxRewardWindow>();
}

}  // namespace cairn::ui::loot_box
