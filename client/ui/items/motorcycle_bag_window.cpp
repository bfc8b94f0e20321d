/*
 * Lets the player look into a motorcycle's bag and fuel storage and move stacks between these and
 * the inventory by drag or double tap, and also split, delete, charge and discharge. Cells draw
 * one stack each from the module's state and turn a drop into a command; they keep no copy of the
 * storage, so a change shows up only after a redraw. Cells report selection, drag and redraw to
 * their panel through replaceable callbacks, and the panels report to the window, which clears the
 * selection elsewhere. SetParameters must run first: it resolves the settings, initializes both
 * panels, connects the handlers once and then draws everything.
 */
#include "client/ui/items/motorcycle_bag_window.h"

#include <algorithm>

#include "client/resources/scene_loader.h"
#include "client/resources/scene_names.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/hud/stat_bars.h"
#include "client/ui/items/pocket_bag_panels.h"
#include "client/ui/items/storage_window_parts.h"
#include "client/ui/items/ui_game_item_touch_handler.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/time_format.h"
#include "client/ui/ui_extensions.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/yes_no_dialog.h"
#include "client/world/building/build_manager.h"
#include "core/defs/definitions.h"
#include "core/defs/item_defs.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "logic/building/building_defs.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/motorcycle_module_cmd.h"
#include "logic/items/item_interfaces.h"

namespace cairn::ui {
namespace motorcycle_bag {

// Null when the world has no command facade, so callers test the result before use. In the code
// below, reads of state go through (*motorcycles)-> and commands through motorcycles->.
MotorcycleModuleCmd* Motorcycles(engine::World& world) {
  Commands* commands = hud::Facade(world);
  return commands == nullptr ? nullptr : &MemberOf<MotorcycleModuleCmd>(*commands);
}

// Turns an index outside the storage into null, which DrawStack shows as an empty cell. With 3
// stacks, indexes 0 to 2 give a stack, while -1 and 3 give null. The pointer refers into the
// storage's own vector, so use it at once and don't keep it across a command.
const GameItemsStack* StackAt(const GameItemStorage& storage, int index) {
  if (index < 0 || index >= static_cast<int>(storage.Stacks.size())) return nullptr;
  return &storage.Stacks[static_cast<std::size_t>(index)];
}

}  // namespace motorcycle_bag

using motorcycle_bag::Motorcycles;

// ---------------------------------------------------------------- StorageElementView

StorageElementView::StorageElementView(const StorageElementView& original)
    : engine::Behaviour(original),
      _touchHandler(original._touchHandler),
      _icon(original._icon),
      _selectedImage(original._selectedImage),
      _rarityImage(original._rarityImage),
      _durabilityImage(original._durabilityImage),
      _iconBuildable(original._iconBuildable),
      _count(original._count),
      _durabilityGo(original._durabilityGo),
      _gradient(original._gradient) {}

UIGameItemTouchHandler* StorageElementView::GetTouchHandler() { return _touchHandler.Get(); }

// Only resets the view and stores the index; nothing is drawn here. The derived Initialize methods
// call this first, then set the motorcycle id and redraw, because their Redraw needs both values.
void StorageElementView::Initialize(int index) {
  _elementIndex = index;
  if (engine::Image* highlight = _selectedImage.Get()) highlight->SetEnabled(false);
  if (UIGameItemTouchHandler* touch = _touchHandler.Get()) {
    touch->SetEnabled(true);
    touch->Clear();
  }
}

void StorageElementView::OnEnable() {
  UIGameItemTouchHandler* touch = _touchHandler.Get();
  if (touch == nullptr) return;
  // The receiver decides: it is asked through CanReceive and then issues the command itself with
  // this cell as the sender. The redraw happens even when the drop is refused, since the start of
  // the drag switched off parts of the cell that must come back.
  touch->DragEndHitted.AddListener([this](const GameItemDef*, IGameItemReceiver*, IGameItemReceiver* receiver) {
    if (receiver != nullptr && receiver->CanReceive(*this)) receiver->ReceiveGameItem(*this);
    Redraw();
  });
  touch->DragEndHitted.AddListener([this](const GameItemDef*, IGameItemReceiver*, IGameItemReceiver*) { Redraw(); });
  // The durability bar and the buildable mark are switched off for the length of the drag.
  // DrawStack turns them on again where the item calls for them, which is why the listeners for
  // both ends of a drag call Redraw.
  touch->DragStartedEvent.AddListener([this](IGameItemReceiver*, const GameItemDef*) {
    DragStarted();
    if (engine::GameObject* bar = _durabilityGo.Get()) bar->SetActive(false);
    if (engine::Image* buildable = _iconBuildable.Get()) buildable->SetEnabled(false);
  });
  // A tap toggles the selection, and a cell without an item ignores it, so an empty slot cannot be
  // selected by tapping.
  touch->OneClickPointerUpEvent.AddListener([this](IGameItemReceiver*, const GameItemDef*) {
    if (_currItem != nullptr) SetSelected(!IsSelected());
  });
  touch->DragEndedNotHittedEvent.AddListener([this](IGameItemReceiver*) { Redraw(); });
}

void StorageElementView::OnDisable() {
  // The double tap belongs to the panel, which keeps it.
  if (UIGameItemTouchHandler* touch = _touchHandler.Get()) {
    touch->DragEndHitted.RemoveAllListeners();
    touch->DragStartedEvent.RemoveAllListeners();
    touch->OneClickPointerUpEvent.RemoveAllListeners();
    touch->DragEndedNotHittedEvent.RemoveAllListeners();
  }
}

// Sets the highlight before raising the callback, so IsSelected already gives the new answer while
// the callback runs. Passing false raises Deselected even if the cell was not selected; handlers
// have to cope with the repeat.
void StorageElementView::SetSelected(bool value) {
  if (engine::Image* highlight = _selectedImage.Get()) highlight->SetEnabled(value);
  if (value) Selected(_elementIndex);
  else Deselected(_elementIndex);
}

// The highlight image is itself the record of selection; no separate flag exists. Without that
// image the answer is false.
bool StorageElementView::IsSelected() const {
  const engine::Image* highlight = _selectedImage.Get();
  return highlight != nullptr && highlight->Enabled();
}

// The flag outlives this call so that a DrawStack in the middle of a drag keeps the icon and count
// hidden. It stays in force until the method is called again with false.
void StorageElementView::HideForDrag(bool hide) {
  _hiddenForDrag = hide;
  if (engine::Image* icon = _icon.Get()) icon->SetEnabled(!hide);
  if (engine::Image* rarity = _rarityImage.Get()) rarity->SetEnabled(!hide);
  if (engine::Text* count = _count.Get()) count->SetEnabled(!hide);
}

// A null stack and an empty one are drawn alike, as a blank cell. The item pointer is then null,
// and since dynamic_cast of null gives null, the rarity, buildable and durability parts below
// switch off without a test of their own.
void StorageElementView::DrawStack(const GameItemsStack* stack, bool countFromOne, bool durability) {
  engine::World& world = GetWorld();
  const bool empty = stack == nullptr || stack->IsEmpty();
  const GameItemDef* item = empty ? nullptr : stack->Item();
  engine::Image* icon = _icon.Get();
  engine::Text* count = _count.Get();
  if (icon != nullptr) {
    // Two switches are in play: the object's active state follows whether there is an item, and
    // the component's enabled state also honours a running drag.
    icon->GetGameObject().SetActive(!empty);
    icon->SetEnabled(!empty && !_hiddenForDrag);
    if (!empty) icon->SetSprite(GameItemExtensions::LoadIcon(world, item));
  }
  if (count != nullptr) {
    count->GetGameObject().SetActive(!empty);
    count->SetEnabled(!empty && !_hiddenForDrag);
    // A lone item shows no number unless countFromOne is set. For a count of 1 the text is blank
    // with false and "1" with true; a count of 2 reads "2" either way.
    if (!empty) count->SetText(stack->Count < (countFromOne ? 1 : 2) ? std::string() : std::to_string(stack->Count));
  }
  // Runs for blank cells too, with a null item, so the handler does not go on holding the item
  // drawn before.
  if (UIGameItemTouchHandler* touch = _touchHandler.Get()) touch->Configure(this, item, nullptr, nullptr);
  _currItem = item;
  if (engine::Image* rarity = _rarityImage.Get()) {
    const IDefinitions* definitions = hud::Definitions(world);
    const auto* withId = dynamic_cast<const WithIdItemDef*>(item);
    rarity->SetEnabled(withId != nullptr && definitions != nullptr);
    if (withId != nullptr && definitions != nullptr) GameItemExtensions::SetupRarity(*definitions, *withId, rarity);
  }
  if (engine::Image* buildable = _iconBuildable.Get()) buildable->SetEnabled(dynamic_cast<const BuildableObject*>(item) != nullptr);
  const auto* durable = dynamic_cast<const IDurabityble*>(item);
  // Items whose definition has a durability of zero or less get no bar. hasDurability also implies
  // a non-null stack, because durable comes from the stack's item; the dereference below relies on
  // that.
  const bool hasDurability = durability && durable != nullptr && durable->GetDurability() > 0;
  if (engine::GameObject* bar = _durabilityGo.Get()) bar->SetActive(hasDurability);
  if (hasDurability) {
    const float t = stack->DurabilityNormalized();
    if (engine::Image* fill = _durabilityImage.Get()) {
      // The same fraction picks the colour and the length of the bar, so the two cannot disagree.
      fill->SetColor(_gradient.Evaluate(t));
      fill->SetFillAmount(t);
    }
  }
}

// ---------------------------------------------------------------- the bag and fuel cells

void MotorcycleBagPanelElementView::Initialize(WithIdItemHashName motorcycleId, int index) {
  StorageElementView::Initialize(index);
  _motorcycleID = motorcycleId;
  Redraw();
}

// Fetches the storage afresh on each call. With no command facade the cell is drawn blank instead
// of keeping its old content.
void MotorcycleBagPanelElementView::Redraw() {
  MotorcycleModuleCmd* motorcycles = Motorcycles(GetWorld());
  DrawStack(motorcycles == nullptr ? nullptr : motorcycle_bag::StackAt((*motorcycles)->GetBagInventoryStorage(_motorcycleID), _elementIndex),
            false, true);
}

// The sender's type tells which storage the stack leaves, and so which command fits; this cell's
// index is the destination in each case. A sender of another type issues no command. Only this
// cell is redrawn here, as a sending bag or fuel cell redraws itself in its own DragEndHitted
// listener.
void MotorcycleBagPanelElementView::ReceiveGameItem(IGameItemReceiver& sender) {
  MotorcycleModuleCmd* motorcycles = Motorcycles(GetWorld());
  if (motorcycles == nullptr) return;
  if (auto* bag = dynamic_cast<MotorcycleBagPanelElementView*>(&sender)) {
    motorcycles->SwapBagStorageElements(_motorcycleID, bag->ElementIndex(), _elementIndex);
  } else if (auto* fuel = dynamic_cast<MotorcycleChargePanelElementView*>(&sender)) {
    motorcycles->MoveFuelStorageElementToBagStorage(_motorcycleID, fuel->ElementIndex(), _elementIndex);
  } else if (auto* slot = dynamic_cast<IStoragableSlot*>(&sender)) {
    motorcycles->MoveInventoryElementToBagStorage(slot->StorageIndex(), slot->IndexOfStack(), _motorcycleID, _elementIndex);
  }
  Redraw();
}

// The opposite direction of the IStoragableSlot branch in ReceiveGameItem: this cell is the
// source, and the target supplies both the storage index and the stack index.
void MotorcycleBagPanelElementView::MoveToInventorySlot(IStoragableSlot& target) {
  if (MotorcycleModuleCmd* motorcycles = Motorcycles(GetWorld())) {
    motorcycles->MoveBagStorageElementToInventory(_motorcycleID, _elementIndex, target.StorageIndex(), target.IndexOfStack());
  }
  Redraw();
}

void MotorcycleChargePanelElementView::Initialize(WithIdItemHashName motorcycleId, int index) {
  StorageElementView::Initialize(index);
  _motorcycleID = motorcycleId;
  Redraw();
}

// Raises OnRedraw after drawing, which is how the charge panel's indicators keep up with any
// change to the fuel cell. Code that redraws the cell therefore need not refresh the bars as well.
void MotorcycleChargePanelElementView::Redraw() {
  MotorcycleModuleCmd* motorcycles = Motorcycles(GetWorld());
  DrawStack(motorcycles == nullptr ? nullptr : motorcycle_bag::StackAt((*motorcycles)->GetFuelInventoryStorage(_motorcycleID), _elementIndex),
            true, false);
  OnRedraw();
}

// Accepts just those items that the module counts as fuel for this motorcycle. A sender with no
// item, or with one that carries no id, fails the cast and is refused.
bool MotorcycleChargePanelElementView::CanReceive(IGameItemReceiver& sender) {
  MotorcycleModuleCmd* motorcycles = Motorcycles(GetWorld());
  const auto* item = dynamic_cast<const WithIdItemDef*>(sender.Item());
  return motorcycles != nullptr && item != nullptr && (*motorcycles)->IsFuel(_motorcycleID, item->Id);
}

void MotorcycleChargePanelElementView::ReceiveGameItem(IGameItemReceiver& sender) {
  MotorcycleModuleCmd* motorcycles = Motorcycles(GetWorld());
  // The fuel check is made again here although the drop listener has already asked, so a caller
  // that skips CanReceive still cannot put other items into the fuel storage.
  if (motorcycles == nullptr || !CanReceive(sender)) return;
  if (auto* fuel = dynamic_cast<MotorcycleChargePanelElementView*>(&sender)) {
    motorcycles->SwapFuelStorageElements(_motorcycleID, fuel->ElementIndex(), _elementIndex);
  } else if (auto* bag = dynamic_cast<MotorcycleBagPanelElementView*>(&sender)) {
    motorcycles->MoveBagStorageElementToFuelStorage(_motorcycleID, bag->ElementIndex(), _elementIndex);
  } else if (auto* slot = dynamic_cast<IStoragableSlot*>(&sender)) {
    motorcycles->MoveInventoryElementToFuelStorage(slot->StorageIndex(), slot->IndexOfStack(), _motorcycleID, _elementIndex);
  }
  Redraw();
}

void MotorcycleChargePanelElementView::MoveToInventorySlot(IStoragableSlot& target) {
  if (MotorcycleModuleCmd* motorcycles = Motorcycles(GetWorld())) {
    motorcycles->MoveFuelStorageElementToInventory(_motorcycleID, _elementIndex, target.StorageIndex(), target.IndexOfStack());
  }
  Redraw();
}

// ---------------------------------------------------------------- the bag panel

MotorcycleBagPanelView::MotorcycleBagPanelView(const MotorcycleBagPanelView& original)
    : engine::Behaviour(original),
      _bagElementTemplate(original._bagElementTemplate),
      _bagElementLockedTemplate(original._bagElementLockedTemplate),
      _separateButton(original._separateButton),
      _separateButtonText(original._separateButtonText),
      _deleteButton(original._deleteButton),
      _elementsContainer(original._elementsContainer) {}

// Replaces the callbacks by assignment, so linking a cell twice does no harm. The lambdas hold a
// plain pointer to the panel; OnDisable takes them out again.
void MotorcycleBagPanelView::Link(MotorcycleBagPanelElementView& cell) {
  cell.Selected = [this](int index) { SelectSlot(index); };
  cell.Deselected = [this](int index) { DeselectSlot(index); };
  cell.DragStarted = [this] {
    Deselect();
    OnDragStarted();
  };
}

void MotorcycleBagPanelView::OnEnable() {
  for (const engine::Ref<MotorcycleBagPanelElementView>& ref : _inventoryElements) {
    if (MotorcycleBagPanelElementView* cell = ref.Get()) Link(*cell);
  }
}

// The callbacks become empty functions and are not cleared, because the cells call them without
// checking whether one is set.
void MotorcycleBagPanelView::OnDisable() {
  for (const engine::Ref<MotorcycleBagPanelElementView>& ref : _inventoryElements) {
    MotorcycleBagPanelElementView* cell = ref.Get();
    if (cell == nullptr) continue;
    cell->Selected = [](int) {};
    cell->Deselected = [](int) {};
    cell->DragStarted = [] {};
  }
}

// Rebuilds the whole grid and runs again at each opening of the window, possibly for another
// motorcycle. What an earlier run left behind, such as the selection, the cell list, button
// listeners and child objects, has to be dropped first.
void MotorcycleBagPanelView::Initialize(const MotorcycleSettings& settings, WithIdItemHashName motorcycleId) {
  engine::World& world = GetWorld();
  _selectedSlotIndex = -1;
  _inventoryElements.clear();
  _motorcycleId = motorcycleId;
  if (engine::Button* split = _separateButton.Get()) {
    // Without the removal each further opening would add one more listener, and a single click
    // would then split the stack several times.
    split->OnClick().RemoveAllListeners();
    split->OnClick().AddListener([this] { SplitStack(); });
  }
  if (engine::Button* remove = _deleteButton.Get()) {
    remove->OnClick().RemoveAllListeners();
    remove->OnClick().AddListener([this] { DeleteSelectedItem(); });
  }
  if (engine::Text* label = _separateButtonText.Get()) {
    label->SetText(StringFormat::NormalizeCaps(GameLocalization::Of(world).TryLocalize("separate_key")));
  }
  engine::RectTransform* container = _elementsContainer.Get();
  if (container == nullptr) return;
  // The children are gathered first so that the destroying loop does not walk a list that
  // destruction may change.
  std::vector<engine::GameObject*> children;
  for (engine::Transform* child : container->GetTransform().Children()) children.push_back(&child->GetGameObject());
  for (engine::GameObject* child : children) world.Destroy(*child);
  // Cells are made in index order and appended in the same order, so position i in
  // _inventoryElements holds the cell for slot i. Deselect indexes the list by slot and depends on
  // this.
  for (int i = 0; i < settings.UnlockedSlots; ++i) {
    if (!_bagElementTemplate) break;
    engine::GameObject& made = world.Instantiate(*_bagElementTemplate, &container->GetTransform());
    made.SetActive(true);
    auto* cell = made.GetComponent<MotorcycleBagPanelElementView>();
    if (cell == nullptr) continue;
    cell->Initialize(motorcycleId, i);
    if (UIGameItemTouchHandler* touch = cell->GetTouchHandler()) {
      touch->DoubleClickEvent.RemoveAllListeners();
      touch->DoubleClickEvent.AddListener([this](IGameItemReceiver* sender, const GameItemDef* item) {
        if (sender != nullptr) OnDoubleClick(*sender, item);
      });
    }
    // OnEnable links only the cells that exist when it runs, so cells made while the panel is
    // already active are linked here. If the panel is inactive, the next OnEnable does it.
    if (IsActiveAndEnabled()) Link(*cell);
    _inventoryElements.emplace_back(cell);
  }
  // Slots still to be unlocked appear as plain placeholders after the usable cells. With MaxSlots
  // 20 and UnlockedSlots 12 there are 12 cells and 8 placeholders; with 20 and 24 the difference
  // of -4 becomes 0.
  _locked = std::max(0, settings.MaxSlots - settings.UnlockedSlots);
  for (int i = 0; i < _locked && _bagElementLockedTemplate; ++i) {
    world.Instantiate(*_bagElementLockedTemplate, &container->GetTransform()).SetActive(true);
  }
  SetupButtonsEnableState();
}

void MotorcycleBagPanelView::Redraw() {
  for (const engine::Ref<MotorcycleBagPanelElementView>& ref : _inventoryElements) {
    if (MotorcycleBagPanelElementView* cell = ref.Get()) cell->Redraw();
  }
}

// Does not reset the index itself: SetSelected(false) raises Deselected, which reaches
// DeselectSlot, and that sets it to -1. This works only while the cell is linked.
void MotorcycleBagPanelView::Deselect() {
  if (HasSelectedElement()) {
    if (MotorcycleBagPanelElementView* cell = _inventoryElements[static_cast<std::size_t>(_selectedSlotIndex)].Get()) cell->SetSelected(false);
  }
}

void MotorcycleBagPanelView::SelectSlot(int index) {
  // The old cell has to be cleared before the new index is stored. When slot 2 is selected and
  // slot 5 is tapped, this turns off cell 2 and DeselectSlot sets the index to -1, after which 5
  // is stored. In the other order cell 5 would lose its fresh highlight.
  Deselect();
  _selectedSlotIndex = index;
  OnElementSelected();
  SetupButtonsEnableState();
}

void MotorcycleBagPanelView::DeselectSlot(int) {
  _selectedSlotIndex = -1;
  SetupButtonsEnableState();
}

void MotorcycleBagPanelView::SetupButtonsEnableState() {
  bool canSplit = false;
  MotorcycleModuleCmd* motorcycles = Motorcycles(GetWorld());
  if (HasSelectedElement() && motorcycles != nullptr) {
    const GameItemStorage& bag = (*motorcycles)->GetBagInventoryStorage(_motorcycleId);
    const GameItemsStack* stack = motorcycle_bag::StackAt(bag, _selectedSlotIndex);
    // Splitting needs at least two items and a free stack in the bag to take the new part. A stack
    // of 5 in a full bag hides the button, and so does a stack of 1 with room to spare.
    canSplit = stack != nullptr && stack->Count > 1 && bag.GetFreeStacksCount() > 0;
  }
  if (engine::Button* split = _separateButton.Get()) split->GetGameObject().SetActive(canSplit);
  if (engine::Button* remove = _deleteButton.Get()) remove->GetGameObject().SetActive(HasSelectedElement());
}

void MotorcycleBagPanelView::SplitStack() {
  if (MotorcycleModuleCmd* motorcycles = Motorcycles(GetWorld())) motorcycles->TrySeparateBagElementStack(_motorcycleId, _selectedSlotIndex);
  Redraw();
}

void MotorcycleBagPanelView::DeleteSelectedItem() {
  engine::World& world = GetWorld();
  GameLocalization& texts = GameLocalization::Of(world);
  std::string yes = texts.TryLocalize("yes_button_key");
  // The parameter is unsigned char because toupper is undefined for negative values, which a plain
  // char may hold for bytes above 127.
  std::transform(yes.begin(), yes.end(), yes.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  // The dialog can outlive the panel, so the callback holds a Ref and gives up if it no longer
  // resolves.
  const engine::Ref<MotorcycleBagPanelView> self(*this);
  YesNoDialog::Show(
      world, texts.TryLocalize("delete_item_confirm_title"), texts.TryLocalize("delete_item_confirm_descr"), yes,
      [self] {
        MotorcycleBagPanelView* panel = self.Get();
        if (panel == nullptr) return;
        if (MotorcycleModuleCmd* motorcycles = Motorcycles(panel->GetWorld())) {
          motorcycles->DeleteBagElement(panel->_motorcycleId, panel->_selectedSlotIndex);
        }
        // Clears the highlight and, through DeselectSlot, hides the split and delete buttons,
        // since the slot's item was the one to be deleted.
        panel->Deselect();
        panel->Redraw();
      },
      texts.TryLocalize("cancel_key"), [] {});
}

// ---------------------------------------------------------------- the charge panel

MotorcycleChargePanelView::MotorcycleChargePanelView(const MotorcycleChargePanelView& original)
    : engine::Behaviour(original),
      _fuelElement(original._fuelElement),
      _afterChargeIndicatorSlider(original._afterChargeIndicatorSlider),
      _sliderPointerImage(original._sliderPointerImage),
      _currentIndicatorImage(original._currentIndicatorImage),
      _afterChargeIndicatorImage(original._afterChargeIndicatorImage),
      _chargeButton(original._chargeButton),
      _dischargeButton(original._dischargeButton) {}

// These listeners belong to the object's lifetime and are added once, unlike those in Initialize,
// which runs at each opening.
void MotorcycleChargePanelView::Awake() {
  if (engine::Button* charge = _chargeButton.Get()) charge->OnClick().AddListener([this] { TryCharge(); });
  if (engine::Button* discharge = _dischargeButton.Get()) discharge->OnClick().AddListener([this] { TryDischarge(); });
}

void MotorcycleChargePanelView::OnEnable() {
  MotorcycleChargePanelElementView* fuel = _fuelElement.Get();
  if (fuel == nullptr) return;
  fuel->Selected = [this](int) { OnElementSelected(); };
  fuel->DragStarted = [this] {
    OnDragStarted();
    Deselect();
  };
  // Ties the bars to the fuel cell: TryCharge and TryDischarge only redraw the cell, and the
  // indicators follow through this callback.
  fuel->OnRedraw = [this] { RedrawIndicators(); };
}

void MotorcycleChargePanelView::OnDisable() {
  MotorcycleChargePanelElementView* fuel = _fuelElement.Get();
  if (fuel == nullptr) return;
  fuel->Selected = [](int) {};
  fuel->DragStarted = [] {};
  fuel->OnRedraw = [] {};
}

void MotorcycleChargePanelView::Initialize(const MotorcycleSettings& settings, WithIdItemHashName motorcycleId) {
  // Must be set before the fuel cell is initialized, because that draws the cell and may reach
  // RedrawIndicators, which returns early without the settings.
  _definitions = &settings;
  _motorcycleId = motorcycleId;
  MotorcycleChargePanelElementView* fuel = _fuelElement.Get();
  if (fuel == nullptr) return;
  // The panel has a single fuel cell, bound to the first stack of the fuel storage.
  fuel->Initialize(motorcycleId, 0);
  if (UIGameItemTouchHandler* touch = fuel->GetTouchHandler()) {
    touch->DoubleClickEvent.RemoveAllListeners();
    touch->DoubleClickEvent.AddListener([this](IGameItemReceiver* sender, const GameItemDef* item) {
      if (sender != nullptr) OnDoubleClick(*sender, item);
      Redraw();
    });
  }
  Redraw();
  // Called directly as well, because the cell's OnRedraw is connected only while the panel is
  // enabled and Initialize may run before that.
  RedrawIndicators();
}

void MotorcycleChargePanelView::Redraw() {
  if (MotorcycleChargePanelElementView* fuel = _fuelElement.Get()) fuel->Redraw();
}

void MotorcycleChargePanelView::Deselect() {
  if (MotorcycleChargePanelElementView* fuel = _fuelElement.Get()) fuel->SetSelected(false);
}

void MotorcycleChargePanelView::RedrawIndicators() {
  MotorcycleModuleCmd* motorcycles = Motorcycles(GetWorld());
  if (motorcycles == nullptr || _definitions == nullptr) return;
  const int charge = (*motorcycles)->GetChargeValue(_motorcycleId);
  const float max = static_cast<float>(_definitions->MaxCharge);
  // The fuel check is a command of its own, recorded like any other.
  const bool canCharge = motorcycles->TryGetFuelStack(_motorcycleId).has_value() && charge < _definitions->MaxCharge;
  if (engine::Image* after = _afterChargeIndicatorImage.Get()) after->GetGameObject().SetActive(canCharge);
  if (engine::Image* pointer = _sliderPointerImage.Get()) pointer->GetGameObject().SetActive(canCharge);
  if (engine::Button* button = _chargeButton.Get()) UIExtensions::SetButtonInteractable(*button, canCharge);
  if (canCharge) {
    // Previews the level after one more unit, capped at a full bar. With MaxCharge 100, a charge
    // of 90 and 20 per unit, the sum is 110 and the preview stops at 1.0.
    const float preview = std::min(1.0f, hud::BarFraction(static_cast<float>(charge + _definitions->ChargeInFuelUnit), max));
    if (engine::Image* after = _afterChargeIndicatorImage.Get()) after->SetFillAmount(preview);
    if (engine::Slider* slider = _afterChargeIndicatorSlider.Get()) slider->SetValue(preview);
  }
  if (engine::Image* current = _currentIndicatorImage.Get()) current->SetFillAmount(hud::BarFraction(static_cast<float>(charge), max));
}

void MotorcycleChargePanelView::TryCharge() {
  if (MotorcycleModuleCmd* motorcycles = Motorcycles(GetWorld())) motorcycles->TryChargeWithUnitFuel(_motorcycleId);
  Redraw();
}

void MotorcycleChargePanelView::TryDischarge() {
  if (MotorcycleModuleCmd* motorcycles = Motorcycles(GetWorld())) motorcycles->TryDischargeWithUnitFuel(_motorcycleId);
  Redraw();
}

// ---------------------------------------------------------------- the window

MotorcycleBagWindow::MotorcycleBagWindow(const MotorcycleBagWindow& original)
    : MotorcycleBagUI(original),
      _icon(original._icon),
      _healthIndicator(original._healthIndicator),
      _name(original._name),
      _healthText(original._healthText),
      _closeButton(original._closeButton),
      _globalMapButton(original._globalMapButton),
      _bagPanel(original._bagPanel),
      _chargePanel(original._chargePanel),
      _characterPanelParent(original._characterPanelParent) {}

void MotorcycleBagWindow::Awake() {
  if (engine::Button* close = _closeButton.Get()) {
    close->OnClick().AddListener([this] { UiWindowsManager::Instance(GetWorld()).Hide<MotorcycleBagUI>(); });
  }
  if (engine::Button* map = _globalMapButton.Get()) map->OnClick().AddListener([this] { GoToGlobalMap(); });
}

CharacterTradeInventoryUI* MotorcycleBagWindow::CharacterPanel() {
  // Placed on first use and then reused. The handlers in ConnectHandlers read _characterPanel
  // directly, so clearing a selection never creates the panel.
  if (_characterPanel) return _characterPanel.Get();
  _characterPanel = PlaceCharacterTradePanels(GetWorld(), _characterPanelParent.Get(), "motorcycle window");
  return _characterPanel.Get();
}

// The handlers capture only the window and read _motorcycleID and the panels when an event
// arrives. That is why connecting once is enough even when a later opening shows another
// motorcycle.
void MotorcycleBagWindow::ConnectHandlers() {
  // Once for the window's life: each opening applies the parameters again.
  if (connected_) return;
  connected_ = true;
  MotorcycleBagPanelView* bag = _bagPanel.Get();
  MotorcycleChargePanelView* charge = _chargePanel.Get();
  CharacterTradeInventoryUI* inventory = CharacterPanel();
  if (bag != nullptr) {
    bag->OnDoubleClick = [this](IGameItemReceiver& sender, const GameItemDef*) {
      auto* cell = dynamic_cast<MotorcycleBagPanelElementView*>(&sender);
      MotorcycleModuleCmd* motorcycles = Motorcycles(GetWorld());
      if (cell == nullptr || motorcycles == nullptr) return;
      motorcycles->TryMoveBagStorageElementToInventoryFirstFreeSlot(_motorcycleID, cell->ElementIndex());
      _bagPanel->Redraw();
      _bagPanel->Deselect();
    };
    // Keeps one selection across the three panels: whichever one reports a selection or a drag has
    // the other two cleared. Clearing a panel here raises Deselected on its cells and not
    // Selected, so the bag and charge handlers do not set each other off.
    const auto clearOthers = [this] {
      if (MotorcycleChargePanelView* fuel = _chargePanel.Get()) fuel->Deselect();
      if (CharacterTradeInventoryUI* player = _characterPanel.Get()) player->DeselectAll(false);
    };
    bag->OnElementSelected = clearOthers;
    bag->OnDragStarted = clearOthers;
  }
  if (charge != nullptr) {
    charge->OnDoubleClick = [this](IGameItemReceiver& sender, const GameItemDef*) {
      auto* cell = dynamic_cast<MotorcycleChargePanelElementView*>(&sender);
      MotorcycleModuleCmd* motorcycles = Motorcycles(GetWorld());
      if (cell == nullptr || motorcycles == nullptr) return;
      motorcycles->TryMoveFuelStorageElementToInventoryFirstFreeSlot(_motorcycleID, cell->ElementIndex());
      _chargePanel->Redraw();
      _chargePanel->Deselect();
    };
    const auto clearOthers = [this] {
      if (MotorcycleBagPanelView* panel = _bagPanel.Get()) panel->Deselect();
      if (CharacterTradeInventoryUI* player = _characterPanel.Get()) player->DeselectAll(false);
    };
    charge->OnElementSelected = clearOthers;
    charge->OnDragStarted = clearOthers;
  }
  if (inventory != nullptr) {
    inventory->OnDoubleClick.AddListener([this](IGameItemReceiver& sender, const GameItemDef* item) { OnInventoryDoubleTap(sender, item); });
    const auto clearOthers = [this] {
      if (MotorcycleBagPanelView* panel = _bagPanel.Get()) panel->Deselect();
      if (MotorcycleChargePanelView* fuel = _chargePanel.Get()) fuel->Deselect();
    };
    inventory->OnElementSelected.AddListener(clearOthers);
    inventory->OnDragStarted.AddListener(clearOthers);
    inventory->OnUseBuildable.AddListener([this](const BuildableObject& item) { UseBuildable(item); });
  }
}

void MotorcycleBagWindow::OnInventoryDoubleTap(IGameItemReceiver& sender, const GameItemDef* item) {
  auto* slot = dynamic_cast<IStoragableSlot*>(&sender);
  MotorcycleModuleCmd* motorcycles = Motorcycles(GetWorld());
  if (slot == nullptr || motorcycles == nullptr || _definitions == nullptr) return;
  const auto* withId = dynamic_cast<const WithIdItemDef*>(item);
  // Fuel goes to the fuel storage first. If that move fails, the code falls through and tries the
  // bag, as it does for other items. The && order matters: the move is not attempted for an item
  // that is not fuel.
  if (withId != nullptr && withId->Id == _definitions->FuelResourceId &&
      motorcycles->TryMoveInventoryElementToFuelStorageFirstFreeSlot(slot->StorageIndex(), slot->IndexOfStack(), _motorcycleID)) {
    if (MotorcycleChargePanelView* charge = _chargePanel.Get()) charge->Redraw();
    return;
  }
  motorcycles->TryMoveInventoryElementToBagStorageFirstFreeSlot(slot->StorageIndex(), slot->IndexOfStack(), _motorcycleID);
  if (MotorcycleBagPanelView* bag = _bagPanel.Get()) bag->Redraw();
}

void MotorcycleBagWindow::UseBuildable(const BuildableObject& buildable) {
  engine::World& world = GetWorld();
  // Building is possible only in the home scene; elsewhere the request is dropped and the window
  // stays open.
  if (SceneNames::Of(world).CurrentSceneName() != SceneNames::HomeScene) return;
  UiWindowsManager::Instance(world).Hide<MotorcycleBagUI>();
  if (BuildManager* manager = BuildManager::Instance(world)) manager->ActivateForBuildableObject(buildable);
}

void MotorcycleBagWindow::SetParameters(const MotorcycleBagUIParameters& parameters) {
  engine::World& world = GetWorld();
  const IDefinitions* definitions = hud::Definitions(world);
  const MotorcycleSettings* settings = definitions == nullptr ? nullptr : definitions->Get<MotorcycleSettings>(parameters.MotorcycleId.Value);
  // Checked before any field is written, so a bad id leaves the window with the motorcycle it had
  // before.
  if (settings == nullptr || Motorcycles(world) == nullptr) {
    world.Log().LogError("the motorcycle window was opened for " + parameters.MotorcycleId.ToString() + ", which is no motorcycle");
    return;
  }
  _motorcycleID = parameters.MotorcycleId;
  _definitions = settings;
  if (MotorcycleBagPanelView* bag = _bagPanel.Get()) bag->Initialize(*settings, _motorcycleID);
  if (MotorcycleChargePanelView* charge = _chargePanel.Get()) charge->Initialize(*settings, _motorcycleID);
  // Follows the panels' initialization and, on the first opening, also places the character panel.
  ConnectHandlers();
  Redraw();
}

void MotorcycleBagWindow::Redraw() {
  engine::World& world = GetWorld();
  MotorcycleModuleCmd* motorcycles = Motorcycles(world);
  if (motorcycles == nullptr || _definitions == nullptr) return;
  if (MotorcycleBagPanelView* bag = _bagPanel.Get()) bag->Redraw();
  if (MotorcycleChargePanelView* charge = _chargePanel.Get()) charge->Redraw();
  if (engine::Image* icon = _icon.Get()) {
    if (auto sprite = GameItemExtensions::TryLoadIcon(world, _definitions->Icon)) icon->SetSprite(sprite);
  }
  if (engine::Text* name = _name.Get()) {
    const IDefinitions* definitions = hud::Definitions(world);
    std::optional<std::string_view> id;
    if (definitions != nullptr) definitions->TryGetStringFromHash(_motorcycleID.Value, id);
    // The text key is the id string with "_key" added, so an id of "scout" looks up "scout_key".
    // An unknown hash leaves the id empty.
    name->SetText(GameLocalization::Of(world).TryLocalize(std::string(id.value_or("")) + "_key"));
  }
  const int health = (*motorcycles)->GetHealth(_motorcycleID);
  if (engine::Text* text = _healthText.Get()) text->SetText(std::to_string(health) + " / " + std::to_string(_definitions->MaxHealth));
  if (engine::Image* bar = _healthIndicator.Get()) {
    bar->SetFillAmount(hud::BarFraction(static_cast<float>(health), static_cast<float>(_definitions->MaxHealth)));
  }
}

void MotorcycleBagWindow::GoToGlobalMap() {
  engine::World& world = GetWorld();
  if (SceneNames::Of(world).CurrentSceneName() == SceneNames::GlobalMapScene) {
    UiWindowsManager::Instance(world).Hide<MotorcycleBagUI>();
    return;
  }
  // The state is set before the scene load is requested, so the command is issued while this
  // scene's world is still the one in use.
  if (MotorcycleModuleCmd* motorcycles = Motorcycles(world)) motorcycles->SetPlayerOnMotorcycleState(true);
  SceneLoader::LoadScene(world, std::string(SceneNames::GlobalMapScene), false);
}

}  // namespace cairn::ui
