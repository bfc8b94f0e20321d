// The motorcycle's bag window's template, built in code, and its registration.

#include <string>

#include "client/ui/items/item_cell_template.h"
#include "client/ui/items/motorcycle_bag_window.h"
#include "client/ui/items/storage_window_parts.h"
#include "client/ui/items/ui_game_item_touch_handler.h"
#include "client/ui/raft_colors.h"
#include "client/ui/shell/localized_label.h"
#include "client/ui/panel_colors.h"
#include "client/ui/template_parts.h"
#include "client/ui/ui_window.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"

namespace cairn::ui {

namespace motorcycle_bag {

// Shared by the bag cells, the locked placeholder, the grid and the fuel cell, which keeps them
// all the same square.
constexpr float kCellSide = 150;

// Works for any cell type that has the fields named below; the bag's cells and the fuel cell, two
// separate classes, get the same look from it.
template <class Cell>
Cell& MakeCell(engine::RectTransform& parent, const std::string& name, engine::Vector2 anchor, engine::Vector2 at) {
  engine::RectTransform& rect = Anchored(parent, name, anchor, at, {kCellSide, kCellSide});
  FlatImage(rect, kStorageSlotBack, true);
  auto& cell = rect.GetGameObject().AddComponent<Cell>();
  engine::RectTransform& highlight = Stretched(rect, "Selected");
  cell._selectedImage = &StoragePicture(highlight, kStorageSelected.WithAlpha(0.45f));
  // The image is disabled, not its object, so showing a cell as selected means enabling the image
  // again.
  cell._selectedImage->SetEnabled(false);
  const ItemCellParts parts = BuildItemCellParts(rect, kCellSide, {.Buildable = true});
  TakeItemCellParts(cell, parts);
  cell._rarityImage = parts.Rarity;
  cell._iconBuildable = parts.Buildable;
  auto& touch = rect.GetGameObject().AddComponent<UIGameItemTouchHandler>();
  // Reads _icon, so it has to come after TakeItemCellParts.
  touch._draggableImage = cell._icon.Get();
  cell._touchHandler = &touch;
  return cell;
}

// Anchored at the top centre of the parent, so a negative y goes down from there. A caller that
// passes caption gets the label to write itself, and no LocalizedLabel is added; without caption
// the label holds the key and carries a LocalizedLabel.
engine::Button& KeyButton(engine::RectTransform& parent, const std::string& name, engine::Vector2 at, engine::Vector2 size,
                          engine::Color color, const std::string& key, engine::Text** caption = nullptr) {
  engine::Text* label = nullptr;
  engine::Button& button = TextButton(parent, name, {0.5f, 1}, at, size, color, label);
  label->SetText(key);
  ShrinkToFit(*label);
  if (caption != nullptr) *caption = label;
  else label->GetGameObject().AddComponent<LocalizedLabel>();
  return button;
}

}  // namespace motorcycle_bag

// The header, picture and health belong to the window itself, while the bag and the charge panel
// are components of their own on rects stretched over the whole window, so offsets in them count
// from the same top edge.
void BuildMotorcycleBagWindow(engine::GameObject& root) {
  using motorcycle_bag::KeyButton;
  using motorcycle_bag::kCellSide;
  engine::RectTransform& rect = StorageWindowRoot(root);
  auto& window = root.AddComponent<MotorcycleBagWindow>();
  engine::RectTransform& header = StorageHeader(rect, window._closeButton);
  window._name = &Label(Anchored(header, "Name", {0.5f, 0.5f}, {0, 0}, {600, 90}), "Text", 42, engine::TextAnchor::MiddleCenter);
  window._icon = &StoragePicture(Anchored(rect, "Picture", {0.5f, 1}, {-400, -180}, {200, 140}), {0.6f, 0.62f, 0.66f, 1});
  window._healthText = &Label(Anchored(rect, "Health", {0.5f, 1}, {-400, -330}, {220, 40}), "Text", 30, engine::TextAnchor::MiddleCenter);
  engine::RectTransform& healthBar = Anchored(rect, "HealthBar", {0.5f, 1}, {-400, -375}, {200, 16});
  StoragePicture(healthBar, panel_colors::kDark);
  window._healthIndicator = &StoragePicture(Stretched(healthBar, "Fill"), RaftColors::LightRed);
  // As a filled image it can show a share of the bar; a plain one would stay at full length.
  window._healthIndicator->SetType(engine::Image::Type::Filled);
  window._globalMapButton = &KeyButton(rect, "GlobalMap", {-400, -420}, {220, 80}, kStorageButton, "motorcycle_go_key");

  // The bag: the cells in rows of four, then the locked placeholders.
  engine::RectTransform& bagRect = Stretched(rect, "Bag");
  auto& bag = bagRect.GetGameObject().AddComponent<MotorcycleBagPanelView>();
  engine::RectTransform& cells = Anchored(bagRect, "Cells", {0.5f, 1}, {130, -170}, {680, 330});
  auto& grid = cells.GetGameObject().AddComponent<engine::GridLayoutGroup>();
  grid.SetCellSize({kCellSide, kCellSide});
  grid.SetSpacing({16, 16});
  grid.SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
  // Four columns of 150 with three gaps of 16 take 648 of the 680 width, and two rows with their
  // gap take 316 of the 330 height.
  grid.SetConstraintCount(4);
  bag._elementsContainer = &cells;
  // A child of the bag's rect and not of the grid's, so the template takes no place among the
  // cells.
  MotorcycleBagPanelElementView& cellTemplate = motorcycle_bag::MakeCell<MotorcycleBagPanelElementView>(bagRect, "CellTemplate", {0.5f, 1}, {0, 0});
  cellTemplate.GetGameObject().SetActive(false);
  bag._bagElementTemplate = &cellTemplate.GetGameObject();
  engine::RectTransform& locked = Anchored(bagRect, "LockedTemplate", {0.5f, 1}, {0, 0}, {kCellSide, kCellSide});
  StoragePicture(locked, {0.14f, 0.15f, 0.18f, 1});
  KeyText(locked, "Text", "motorcycle_locked_slot_key", 26, engine::TextAnchor::MiddleCenter);
  locked.GetGameObject().SetActive(false);
  bag._bagElementLockedTemplate = &locked.GetGameObject();
  // Passing this keeps LocalizedLabel off the button, which leaves its caption to the panel
  // through _separateButtonText.
  engine::Text* separate = nullptr;
  bag._separateButton = &KeyButton(bagRect, "Separate", {20, -510}, {240, 80}, kStorageButton, "separate_key", &separate);
  bag._separateButtonText = separate;
  bag._deleteButton = &KeyButton(bagRect, "Delete", {280, -510}, {240, 80}, kStorageDelete, "delete_key");
  window._bagPanel = &bag;

  // The fuel cell and the charge bars.
  engine::RectTransform& chargeRect = Stretched(rect, "Charge");
  auto& charge = chargeRect.GetGameObject().AddComponent<MotorcycleChargePanelView>();
  // Unlike the bag's cell this one is no template: it is the fuel cell itself, so it stays active.
  charge._fuelElement = &motorcycle_bag::MakeCell<MotorcycleChargePanelElementView>(chargeRect, "Fuel", {0.5f, 1}, {-420, -620});
  engine::RectTransform& bars = Anchored(chargeRect, "Bars", {0.5f, 1}, {80, -640}, {600, 40});
  StoragePicture(bars, panel_colors::kDark);
  // Both fills stretch over the same bar, so the current charge and the one after charging are
  // read on one scale.
  engine::RectTransform& afterRect = Stretched(bars, "AfterCharge");
  engine::Image& after = StoragePicture(afterRect, {0.55f, 0.8f, 0.45f, 1});
  after.SetType(engine::Image::Type::Filled);
  charge._afterChargeIndicatorImage = &after;
  engine::Image& current = StoragePicture(Stretched(bars, "Current"), panel_colors::kGreen);
  current.SetType(engine::Image::Type::Filled);
  charge._currentIndicatorImage = &current;
  engine::RectTransform& sliderRect = Anchored(chargeRect, "Preview", {0.5f, 1}, {80, -690}, {600, 24});
  engine::RectTransform& handle = Anchored(sliderRect, "Pointer", {0, 0.5f}, {0, 0}, {16, 30});
  charge._sliderPointerImage = &StoragePicture(handle, kStorageSelected);
  auto& slider = sliderRect.GetGameObject().AddComponent<engine::Slider>();
  slider.SetHandleRect(&handle);
  // The slider only shows a value through its pointer; not being interactable, it cannot be
  // dragged by the player.
  slider.SetInteractable(false);
  charge._afterChargeIndicatorSlider = &slider;
  charge._chargeButton = &KeyButton(chargeRect, "ChargeButton", {-60, -740}, {260, 80}, panel_colors::kGreen, "motorcycle_charge_key");
  // The two buttons' positions are 300 apart and each is 260 wide, which leaves 40 between them.
  charge._dischargeButton = &KeyButton(chargeRect, "DischargeButton", {240, -740}, {260, 80}, kStorageButton, "motorcycle_discharge_key");
  window._chargePanel = &charge;

  // Only an empty rect is made here, kept by the window as a parent for the character's panel.
  window._characterPanelParent = &Anchored(rect, "CharacterInventory", {0.5f, 0}, {0, 10}, {640, 940});
}

// Hands the builder over under its resource key without calling it; the window type is a separate
// registration.
void InstallMotorcycleBagWindow(engine::World& world) {
  world.App().Resources().AddTemplate("UI/MotorcycleBagUI", BuildMotorcycleBagWindow);
  WindowTypes::Of(world).Register<MotorcycleBagUI>();
}

}  // namespace cairn::ui
