// The pocket and bag panels' templates, built in code: the trade and refinery views, a bag's
// column and its cell, and their registration.

#include <string>
#include <type_traits>

#include "client/ui/hud/hud_simple_widgets.h"
#include "client/ui/items/inventory_element.h"
#include "client/ui/items/inventory_elements_controller.h"
#include "client/ui/items/inventory_storage.h"
#include "client/ui/items/item_cell_template.h"
#include "client/ui/items/item_special_properties_group.h"
#include "client/ui/items/pocket_bag_panels.h"
#include "client/ui/items/storage_window_parts.h"
#include "client/ui/items/ui_game_item_touch_handler.h"
#include "client/ui/raft_colors.h"
#include "client/ui/shell/small_components.h"
#include "client/ui/template_parts.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace cairn::ui {

namespace {

constexpr engine::Color kBack{0.13f, 0.15f, 0.18f, 0.96f};
constexpr engine::Color kCellBack{0.24f, 0.26f, 0.3f, 1.0f};
constexpr engine::Color kEmptyCell{0.19f, 0.2f, 0.23f, 1.0f};
constexpr engine::Vector2 kCell{170, 170};
// The filled cell inside the empty one's edge.
constexpr float kActiveSide = 160;
// Sets both the widths of a bag's parts and the grid's column count, so the two stay in agreement.
constexpr int kColumns = 5;

// Raycasts are off so that a touch on the picture reaches whatever lies beneath it, such as a
// cell's face or a name row's button.
engine::Image& Picture(engine::RectTransform& rect, engine::Color color) {
  auto& image = rect.GetGameObject().AddComponent<engine::Image>();
  image.SetColor(color);
  image.SetRaycastTarget(false);
  return image;
}

// One cell: its face takes the touches; everything drawn on it lets them through.
engine::GameObject& BuildCell(engine::RectTransform& parent) {
  engine::RectTransform& rect = Anchored(parent, "CellTemplate", {0, 1}, {0, 0}, kCell);
  engine::GameObject& object = rect.GetGameObject();
  auto& face = object.AddComponent<engine::Image>();
  face.SetColor(kCellBack);
  auto& cell = object.AddComponent<InventoryElement>();
  // Children draw in order, so this lies under Empty and Active. Active is 160 wide in a cell of
  // 170, which leaves a rim of 5 on each side where the selection can show once Empty is hidden.
  engine::RectTransform& selected = Stretched(rect, "Selected");
  cell._setSelectedImage = &Picture(selected, kStorageSelected);
  cell._setSelectedImage->SetEnabled(false);
  engine::RectTransform& empty = Stretched(rect, "Empty");
  Picture(empty, kEmptyCell);
  cell._inActiveState = &empty.GetGameObject();
  engine::RectTransform& active = Anchored(rect, "Active", {0.5f, 0.5f}, {0, 0}, {kActiveSide, kActiveSide});
  Picture(active, kCellBack);
  cell._activeState = &active.GetGameObject();
  const ItemCellParts parts = BuildItemCellParts(
      active, kActiveSide, {.Buildable = true, .Effects = true, .Properties = true, .Cooldown = true});
  // Has to run before the touch handler is wired below, which reads cell._icon; nothing else in
  // this function sets it.
  TakeItemCellParts(cell, parts);
  cell._rarityImage = parts.Rarity;
  cell._iconBuildable = parts.Buildable;
  for (engine::Image* effect : parts.Effects) cell._effectsIcons.emplace_back(effect);
  cell._specialProperties = parts.Properties;
  cell._cooldownIndicator = parts.Cooldown;
  // A weapon's glow behind its icon, over the rarity frame.
  engine::RectTransform& effect = Anchored(active, "BgEffect", {0.5f, 0.5f}, {0, 0}, {150, 150});
  // A new child comes last and would draw over the icon; index 1 moves it to just above the first
  // child.
  effect.GetTransform().SetSiblingIndex(1);
  cell._bgEffect = &Picture(effect, engine::Color::White().WithAlpha(0.5f));
  cell._bgEffect->SetEnabled(false);
  auto& touch = object.AddComponent<UIGameItemTouchHandler>();
  touch._draggableImage = cell._icon.Get();
  cell._touchHandler = &touch;
  // The cell is only a sample for the controller, so it must not show in the bag itself.
  object.SetActive(false);
  return object;
}

// One labelled panel: the label, then the cells in rows of five.
// A bag's column: its name's row over its cell grid; the caller's view takes the parts.
struct BagLayout {
  // These pointers own nothing: the scene holds the objects, and the pointers are good only while
  // the bag's object lives.
  engine::GameObject* Object = nullptr;
  engine::RectTransform* LabelRow = nullptr;
  engine::Text* Label = nullptr;
  InventoryElementsController* Grid = nullptr;
};

// Leaves the object active and without a view. Each caller adds its own view component, hands it
// the label and grid, and then hides the object.
BagLayout BuildBagLayout(engine::RectTransform& parent) {
  BagLayout out;
  engine::RectTransform& rect = Anchored(parent, "BagTemplate", {0, 1}, {0, 0}, {kColumns * kCell.x + 80, 300});
  engine::GameObject& object = rect.GetGameObject();
  out.Object = &object;
  auto& column = object.AddComponent<engine::VerticalLayoutGroup>();
  column.SetSpacing(8);
  column.SetChildControlWidth(true);
  column.SetChildControlHeight(true);
  // Without this, spare height would be shared out among the rows instead of each keeping its
  // preferred height.
  column.SetChildForceExpandHeight(false);
  engine::RectTransform& labelRect = Anchored(rect, "Label", {0, 1}, {0, 0}, {kColumns * kCell.x, 56});
  // The column controls its children's heights, so the 56 in the rectangle would not hold by
  // itself; the layout element states it as the preferred height.
  labelRect.GetGameObject().AddComponent<engine::LayoutElement>().SetPreferredHeight(56);
  out.LabelRow = &labelRect;
  out.Label = &ShrinkToFit(Label(labelRect, "Text", 38, engine::TextAnchor::MiddleLeft));
  // The width is 5 * 170 + 80 = 930, enough for five cells and four gaps of 16 (914). The height
  // of 10 is only a start, as the column sets it from the grid: 12 cells make 3 rows, 3 * 170 + 2
  // * 16 = 542.
  engine::RectTransform& gridRect = Anchored(rect, "Cells", {0, 1}, {0, 0}, {kColumns * kCell.x + 80, 10});
  auto& grid = gridRect.GetGameObject().AddComponent<engine::GridLayoutGroup>();
  grid.SetCellSize(kCell);
  grid.SetSpacing({16, 16});
  grid.SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
  grid.SetConstraintCount(kColumns);
  grid.SetChildAlignment(engine::TextAnchor::UpperCenter);
  auto& controller = gridRect.GetGameObject().AddComponent<InventoryElementsController>();
  controller._content = &gridRect;
  // Built under the column and not under the grid, so the sample is never one of the grid's own
  // children.
  controller._sampleElement = &BuildCell(rect);
  out.Grid = &controller;
  return out;
}

engine::GameObject& BuildBagView(engine::RectTransform& parent) {
  const BagLayout layout = BuildBagLayout(parent);
  auto& view = layout.Object->AddComponent<BagView>();
  view.labelText = layout.Label;
  view.inventoryElementsController = layout.Grid;
  layout.Object->SetActive(false);
  return *layout.Object;
}

// Builds the same panel for either view type. View must have the members assigned here, and a
// renamed one fails to compile in the instantiation that lacks it.
template <class View>
void BuildPanels(engine::GameObject& root) {
  auto& rect = root.AddComponent<engine::RectTransform>();
  rect.SetSizeDelta({1020, 1500});
  FlatImage(rect, kBack, true);
  auto& view = root.AddComponent<View>();
  engine::RectTransform& header = Anchored(rect, "Header", {0.5f, 1}, {0, -60}, {1000, 100});
  engine::RectTransform& iconRect = Anchored(header, "StorageIcon", {0.5f, 0.5f}, {0, 0}, {90, 90});
  view._storageIcon = &Picture(iconRect, engine::Color::White());
  // Compiled for the refinery only, so the other view needs no storage buttons among its members.
  if constexpr (std::is_same_v<View, InventoryViewRefinery>) {
    engine::Text* label = nullptr;
    // TextButton hands back the button's text through its last argument, so the label has to be
    // used before the next call replaces it.
    view._prevStorageButton = &TextButton(header, "PrevStorage", {0.5f, 0.5f}, {-200, 0}, {120, 90}, kStorageButton, label);
    label->SetText("<");
    view._nextStorageButton = &TextButton(header, "NextStorage", {0.5f, 0.5f}, {200, 0}, {120, 90}, kStorageButton, label);
    label->SetText(">");
  }
  // Below the header, above the message and the buttons; its top edge is where it is placed.
  engine::RectTransform& scrollRect = Anchored(rect, "Scroll", {0.5f, 1}, {0, -170}, {1000, 1040});
  auto& scroll = scrollRect.GetGameObject().AddComponent<engine::ScrollRect>();
  scroll.SetHorizontal(false);
  scroll.SetVertical(true);
  engine::RectTransform& viewport = Stretched(scrollRect, "Viewport");
  viewport.GetGameObject().AddComponent<engine::RectMask2D>();
  engine::RectTransform& content = Anchored(viewport, "Content", {0, 1}, {0, 0}, {1000, 1040});
  // With the pivot at the top left, content that changes height grows downwards and its first bag
  // stays at the top.
  content.SetPivot({0, 1});
  auto& rows = content.GetGameObject().AddComponent<engine::VerticalLayoutGroup>();
  rows.SetSpacing(20);
  rows.SetPadding({10, 10, 10, 10});
  rows.SetChildControlWidth(true);
  rows.SetChildControlHeight(true);
  rows.SetChildForceExpandHeight(false);
  // Makes the content as tall as its bags. Without it the height would stay at 1040, the same as
  // the scroll area, and there would be nothing to scroll.
  content.GetGameObject().AddComponent<engine::ContentSizeFitter>().SetVerticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
  scroll.SetViewport(&viewport);
  scroll.SetContent(&content);
  view._scrollRect = &scroll;
  view._bagsParent = &content;
  // The hidden template hangs from the panel, not from the content, so it is never one of the
  // listed bags.
  view._bagViewPrefab = &BuildBagView(rect);

  engine::RectTransform& message = Anchored(rect, "FailUse", {0.5f, 0}, {0, 200}, {1000, 60});
  auto& effect = message.GetGameObject().AddComponent<hud::UIAlphaTextEffect>();
  effect._text = &Label(message, "Text", 34, engine::TextAnchor::MiddleCenter);
  effect._text->SetColor(RaftColors::Rose);
  view._failUseEffect = &effect;
  engine::Text* label = nullptr;
  // The three buttons are 300 wide with centres 330 apart, which leaves gaps of 30 and spans -480
  // to 480 within the panel's half width of 510. The one label variable serves all three, so each
  // text must be stored before the next call.
  view._useButton = &TextButton(rect, "UseButton", {0.5f, 0}, {-330, 80}, {300, 110}, kStorageButton, label);
  view._useButtonText = label;
  view._separateButton = &TextButton(rect, "SeparateButton", {0.5f, 0}, {0, 80}, {300, 110}, kStorageButton, label);
  view._separateButtonText = label;
  view._deleteButton = &TextButton(rect, "DeleteButton", {0.5f, 0}, {330, 80}, {300, 110}, kStorageDelete, label);
  // This text is fixed, so the view gets no pointer to it, unlike the other two buttons' texts.
  label->SetText("X");
}

}  // namespace

// Each key is bound to its own instantiation of the builder, so code that asks for a panel must
// use exactly these names.
void InstallPocketAndBagPanels(engine::World& world) {
  engine::Resources& resources = world.App().Resources();
  resources.AddTemplate("UI/CharacterTradeInventoryUI", BuildPanels<CharacterTradeInventoryUI>);
  resources.AddTemplate("UI/InventoryViewRefinery", BuildPanels<InventoryViewRefinery>);
}

engine::GameObject& MakeBagViewTemplate(engine::RectTransform& parent) { return BuildBagView(parent); }

// Shares the column and grid with BuildBagView but puts a StorageBagView on them, so a change in
// BuildBagLayout affects both kinds of bag.
engine::GameObject& MakeStorageBagViewTemplate(engine::RectTransform& parent) {
  const BagLayout layout = BuildBagLayout(parent);
  auto& view = layout.Object->AddComponent<StorageBagView>();
  view._labelText = layout.Label;
  view._inventoryElementsController = layout.Grid;
  // The whole name row is pressable (a box is renamed from it), the storage's icon at its end.
  engine::GameObject& row = layout.LabelRow->GetGameObject();
  // The button needs a graphic to receive touches. This one is almost transparent and, unlike
  // those from Picture, keeps its raycast setting.
  row.AddComponent<engine::Image>().SetColor({1, 1, 1, 0.04f});
  view._bagNameBtn = &row.AddComponent<engine::Button>();
  engine::RectTransform& iconRect = Anchored(*layout.LabelRow, "Icon", {1, 0.5f}, {-28, 0}, {56, 56});
  view._icon = &Picture(iconRect, engine::Color::White());
  layout.Object->SetActive(false);
  return *layout.Object;
}

}  // namespace cairn::ui
