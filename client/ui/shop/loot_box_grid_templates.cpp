// The loot-box grid's templates, built in code: the cell that shows one possible drop and the
// scrolled grid of them.

#include <string>

#include "client/ui/items/item_cell_template.h"
#include "client/ui/shop/loot_box_grid.h"
#include "client/ui/template_parts.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace cairn::ui {

// Builds a square cell and wires its parts to a LootBoxGridElement. The flat background sits on
// the cell's own object, where the element's Awake looks for it, and the canvas group there covers
// everything below.
LootBoxGridElement& MakeLootBoxGridCell(engine::RectTransform& parent, const std::string& name, float size) {
  engine::RectTransform& cell = Anchored(parent, name, {0.5f, 0.5f}, {0, 0}, {size, size});
  FlatImage(cell, {0.22f, 0.24f, 0.28f, 1}, true);
  auto& group = cell.GetGameObject().AddComponent<engine::CanvasGroup>();
  // A possible drop is shown as it would be won, whole: no durability bar.
  const ItemCellParts parts = BuildItemCellParts(cell, size, {.Durability = false});
  // Created after the item parts, so it draws over them.
  engine::Text& more = Label(Anchored(cell, "More", {0.5f, 0.5f}, {0, 0}, {size, size / 2}), "Label", 34, engine::TextAnchor::MiddleCenter);
  auto& element = cell.GetGameObject().AddComponent<LootBoxGridElement>();
  element._itemImg = parts.Icon;
  element._countLabel = parts.Count;
  element._moreRewardText = &more;
  element._canvasGroup = &group;
  element._rarityIcon = parts.Rarity;
  return element;
}

// Builds the scrolled view, the fake scroll, the bar and the cell template as children of one
// rect, then ties them together in a LootBoxGrid on that rect. The grid starts without cells; they
// come with its RedrawGrid.
LootBoxGrid& MakeLootBoxGrid(engine::RectTransform& parent, const std::string& name, engine::Vector2 at, engine::Vector2 size,
                             int columns) {
  engine::RectTransform& rect = Anchored(parent, name, {0.5f, 0.5f}, at, size);
  // The fake scroll's parent carries the picture that blocks the grid while it is busy.
  FlatImage(rect, {0, 0, 0, 0.25f}, true);
  engine::RectTransform& view = Stretched(rect, "View");
  view.GetGameObject().AddComponent<engine::RectMask2D>();
  engine::RectTransform& content = Anchored(view, "Content", {0.5f, 1}, {0, 0}, {size.x, 10});
  // The pivot at the top makes the content grow downwards as rows are added, so the first row
  // stays in place. The height of 10 is only a start, as the size fitter sets the real one.
  content.SetPivot({0.5f, 1});
  // One gap of 20 stands between columns and one at each side, so there is one gap more than
  // columns. A width of 860 with 4 columns gives (860 - 100) / 4 = 190. The spacing and padding
  // below must stay at 20 to match, and columns must be at least 1.
  const float cell = (size.x - 20.0f * static_cast<float>(columns + 1)) / static_cast<float>(columns);
  auto& grid = content.GetGameObject().AddComponent<engine::GridLayoutGroup>();
  grid.SetCellSize({cell, cell});
  grid.SetSpacing({20, 20});
  grid.SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
  grid.SetConstraintCount(columns);
  grid.SetPadding({20, 20, 20, 20});
  content.GetGameObject().AddComponent<engine::ContentSizeFitter>().SetVerticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
  auto& scroll = view.GetGameObject().AddComponent<engine::ScrollRect>();
  scroll.SetContent(&content);
  scroll.SetViewport(&view);
  scroll.SetHorizontal(false);
  scroll.SetMovementType(engine::ScrollRect::MovementType::Clamped);
  // It has to be a direct child of rect, because LootBoxGrid::Show takes the blocking picture from
  // the fake scroll's parent.
  engine::RectTransform& fake = Stretched(rect, "FakeScroll");
  auto& fakeScroll = fake.GetGameObject().AddComponent<engine::ScrollRect>();
  fakeScroll.SetHorizontal(false);
  fakeScroll.SetVertical(false);
  engine::RectTransform& bar = Anchored(rect, "ScrollBar", {1, 0.5f}, {-6, 0}, {8, size.y - 20});
  FlatImage(bar, {1, 1, 1, 0.4f});
  // RedrawGrid shows and hides the bar through this group's alpha.
  auto& barGroup = bar.GetGameObject().AddComponent<engine::CanvasGroup>();
  // The template hangs under rect, not under the content, so the layout never gives it a place and
  // RedrawGrid, which destroys only its own clones, leaves it alone. Being inactive, it is not
  // drawn.
  LootBoxGridElement& prototype = MakeLootBoxGridCell(rect, "CellTemplate", cell);
  prototype.GetGameObject().SetActive(false);
  auto& lootGrid = rect.GetGameObject().AddComponent<LootBoxGrid>();
  lootGrid._rewardsRoot = &content;
  lootGrid._rewardTemplate = &prototype;
  lootGrid._elementsScrollRect = &scroll;
  lootGrid._fakeScroll = &fakeScroll;
  lootGrid._scrollBarCanvasGroup = &barGroup;
  return lootGrid;
}

}  // namespace cairn::ui
