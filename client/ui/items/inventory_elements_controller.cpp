/*
 * Fills a scrollable grid with one cell per stack of a storage and passes the cells' touch events
 * on to the inventory view. Init binds a storage and hooks its update event, and each update runs
 * Refresh, which reuses the pooled cells, rebinds them and attaches their listeners anew. Drags
 * end in CanReceive and ReceiveGameItem on the target, and clicks in a press and release pair that
 * toggles the selection. The hook captures this grid, so it must be removed before the storage is
 * changed or the grid is destroyed.
 */
#include "client/ui/items/inventory_elements_controller.h"

#include "client/core/game_core.h"
#include "client/tutorial/tutorial_controller.h"
#include "client/ui/items/ui_game_item_touch_handler.h"
#include "client/ui/ui_sounds.h"
#include "core/defs/definitions.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "logic/items/game_items_stack.h"

namespace cairn::ui {

// A copy is a grid of its own, bound to no storage.
InventoryElementsController::InventoryElementsController(const InventoryElementsController& original)
    : engine::Behaviour(original),
      _content(original._content),
      _sampleElement(original._sampleElement),
      _lockedObj(original._lockedObj),
      _scrollRect(original._scrollRect) {}

void InventoryElementsController::Init(std::shared_ptr<IInventoryStorage> storage, IInventoryView* inventoryView,
                                       int lockedSize, float scrollValue) {
  _inventoryView = inventoryView;
  // Must come before _storage is replaced, since Unhook removes the hook from the storage still
  // held there.
  Unhook();
  _storage = std::move(storage);
  ResetScroll(scrollValue);
  _lockedSize = lockedSize;
  if (_storage) _storageHook = _storage->OnUpdate().Add([this] { Refresh(); });
  // The hook reports later changes only, so the first drawing is asked for here. With a null
  // storage Refresh returns at once and leaves the cells as they are.
  Refresh();
}

// A hook of 0 means none is set, so a second call does nothing.
void InventoryElementsController::Unhook() {
  if (_storage && _storageHook != 0) _storage->OnUpdate().Remove(_storageHook);
  _storageHook = 0;
}

void InventoryElementsController::ResetScroll(float scrollValue) {
  if (engine::ScrollRect* scroll = _scrollRect.Get()) scroll->SetVerticalNormalizedPosition(scrollValue);
}

// Brings the grid in line with the storage. Cells are pooled in _currentObjs by position and are
// hidden, not destroyed, when the storage shrinks.
void InventoryElementsController::Refresh() {
  if (!_storage || !_content) return;
  const int count = _storage->GetStorageStacksCount();
  engine::World& world = GetWorld();
  engine::Transform& content = _content->GetTransform();
  if (!_currentObjs.empty()) {
    // With 20 pooled cells and a count of 15, cells 15 to 19 are hidden and wait for the storage
    // to grow again.
    for (std::size_t i = static_cast<std::size_t>(std::max(count, 0)); i < _currentObjs.size(); ++i) {
      if (IInventoryElement* cell = _currentObjs[i].Get()) dynamic_cast<engine::Component&>(*cell).GetGameObject().SetActive(false);
    }
  } else {
    while (content.ChildCount() > 0) world.DestroyImmediate(content.GetChild(content.ChildCount() - 1).GetGameObject());
    // The placeholders were children of the content just emptied, so their references go too.
    _lockedSprites.clear();
  }

  const List<GameItemsStack> stacks = _storage->GetAllStorageStacksItems();
  const IDefinitions& definitions = *GameCore::Instance(world)->GetDefinitions();
  for (int i = 0; i < count; ++i) {
    // A pooled reference whose cell is gone reads as null, and a new cell is then made for the
    // same position.
    IInventoryElement* cell = i < static_cast<int>(_currentObjs.size()) ? _currentObjs[i].Get() : nullptr;
    if (cell != nullptr) {
      dynamic_cast<engine::Component&>(*cell).GetGameObject().SetActive(true);
      // The listeners are added again below on each refresh. Without this, a cell refreshed three
      // times would answer one click three times.
      cell->ClearEvents();
    } else {
      engine::GameObject& made = world.Instantiate(*_sampleElement, &content);
      made.SetActive(true);
      cell = made.GetComponent<IInventoryElement>();
      if (cell == nullptr) throw std::logic_error("the grid's cell template has no item cell");
      if (i < static_cast<int>(_currentObjs.size())) _currentObjs[i] = cell;
      else _currentObjs.emplace_back(cell);
    }
    const GameItemsStack& stack = stacks.at(static_cast<std::size_t>(i));
    // The slot index is the position plus the storage's offset: with an offset of 10 the third
    // cell, i = 2, is bound to slot 12.
    cell->SetStorage(stack, i + _storage->ElementsOffset(), *_storage);
    const GameItemDef* item = stack.IsEmpty() ? nullptr : definitions.Get<GameItemDef>(static_cast<int32_t>(stack.ItemHash));

    UIGameItemTouchHandler* touch = cell->GetTouchHandler();
    // A cell without a touch handler is still drawn but takes no input from this grid.
    if (touch == nullptr) continue;
    touch->SetItem(item);
    touch->SetStack(&stack);
    touch->SetOwner(cell);
    touch->SetScrollRect(_scrollRect.Get());
    touch->DragStartedEvent.AddListener([this](IGameItemReceiver* sender, const GameItemDef*) { ShowAvailableSlots(sender); });
    touch->DragEndedEvent.AddListener([this](IGameItemReceiver*) {
      if (IInventoryView* view = _inventoryView.Get()) view->DeselectAll(false);
    });
    touch->DoubleClickEvent.AddListener([this](IGameItemReceiver* sender, const GameItemDef* clicked) {
      if (IInventoryView* view = _inventoryView.Get(); view != nullptr && sender != nullptr) {
        view->ProccedDoubleClick(*sender, clicked);
      }
    });
    touch->DragEndHitted.AddListener([this](const GameItemDef*, IGameItemReceiver* sender, IGameItemReceiver* receiver) {
      ProceedDragOnHit(sender, receiver);
    });
    touch->OneClickEvent.AddListener([this](IGameItemReceiver* sender, const GameItemDef*) { ProceedOneClick(sender); });
    touch->ScrollUseEvent.AddListener([this](IGameItemReceiver*, const GameItemDef*) {
      if (IInventoryView* view = _inventoryView.Get()) view->DeselectAll(false);
    });
    touch->OneClickPointerUpEvent.AddListener(
        [this](IGameItemReceiver* sender, const GameItemDef* clicked) { ProceedOneClickPointerUp(sender, clicked); });
  }

  if (_lockedSize != -1 && _lockedObj) {
    // _lockedSize is the total that cells and placeholders should fill together, and -1 turns
    // placeholders off. With a size of 30, 20 cells and 4 placeholders, n is 6 and six are added;
    // with 25 cells and 8 placeholders, n is -3 and three are removed.
    const int n = _lockedSize - static_cast<int>(_currentObjs.size() + _lockedSprites.size());
    if (n < 0) {
      for (int i = 0; i < -n && !_lockedSprites.empty(); ++i) {
        if (engine::GameObject* placeholder = _lockedSprites.front().Get()) world.DestroyImmediate(*placeholder);
        _lockedSprites.erase(_lockedSprites.begin());
      }
      for (engine::Ref<engine::GameObject>& placeholder : _lockedSprites) {
        // Cells made in this refresh were appended behind the older placeholders, so the remaining
        // ones are moved back to the end.
        if (placeholder) placeholder->GetTransform().SetAsLastSibling();
      }
    } else {
      for (int i = 0; i < n; ++i) {
        engine::GameObject& made = world.Instantiate(*_lockedObj, &content);
        made.SetActive(true);
        _lockedSprites.emplace_back(made);
      }
    }
  }
  if (IInventoryView* view = _inventoryView.Get()) view->DeselectAll(true);
}

// Returns the first match in grid order when several cells hold the same item, and null when none
// does.
IInventoryElement* InventoryElementsController::GetInventoryElementWithId(const std::string& id) const {
  for (const engine::Ref<IInventoryElement>& ref : _currentObjs) {
    IInventoryElement* cell = ref.Get();
    if (cell != nullptr && cell->Item() != nullptr && cell->Item()->Id == id) return cell;
  }
  return nullptr;
}

void InventoryElementsController::DeselectAllAtThis() {
  for (const engine::Ref<IInventoryElement>& ref : _currentObjs) {
    if (IInventoryElement* cell = ref.Get()) cell->SetSelected(false);
  }
  TutorialController::CheckSelectedItem(GetWorld(), nullptr);
}

void InventoryElementsController::Clear() {
  if (_content) {
    engine::Transform& content = _content->GetTransform();
    while (content.ChildCount() > 0) GetWorld().DestroyImmediate(content.GetChild(content.ChildCount() - 1).GetGameObject());
  }
  _lockedSprites.clear();
  _currentObjs.clear();
  // Needs _storage, so it comes before the reset. The emptied pool makes the next Refresh build
  // the grid from nothing.
  Unhook();
  _storage.reset();
}

// The storage is shared and may outlive the grid; a hook left on it would call Refresh on a
// destroyed object.
void InventoryElementsController::OnDestroy() { Unhook(); }

void InventoryElementsController::PlayGUISound() { UISounds::PlayBtnClick(); }

// Includes the hidden cells and may hold null where a cell has been destroyed, so callers must
// check each entry.
std::vector<IInventoryElement*> InventoryElementsController::PooledCells() const {
  std::vector<IInventoryElement*> cells;
  for (const engine::Ref<IInventoryElement>& ref : _currentObjs) cells.push_back(ref.Get());
  return cells;
}

void InventoryElementsController::ShowAvailableSlots(IGameItemReceiver* sender) {
  IInventoryView* view = _inventoryView.Get();
  if (view != nullptr && sender != nullptr) view->ColoriseReceivers(*sender);
}

// The only gate before a drop: ReceiveGameItem does not ask CanReceive again.
void InventoryElementsController::ProceedDragOnHit(IGameItemReceiver* sender, IGameItemReceiver* receiver) {
  if (sender == nullptr || receiver == nullptr) return;
  if (receiver->CanReceive(*sender)) receiver->ReceiveGameItem(*sender);
}

// Handles the press and decides whether the release will select. Pressing A first sets _canSelect,
// as the sender is new; pressing the selected A again clears it, so that release leaves A
// deselected.
void InventoryElementsController::ProceedOneClick(IGameItemReceiver* sender) {
  if (sender != _sender.Get()) _canSelect = true;
  else _canSelect = sender != nullptr && !sender->IsSelected();
  _sender = sender;
  // Comes after IsSelected was read above, because deselecting would wipe out the very state the
  // decision depends on.
  if (IInventoryView* view = _inventoryView.Get()) view->DeselectAll(false);
  UISounds::PlayBtnClick();
}

void InventoryElementsController::ProceedOneClickPointerUp(IGameItemReceiver* sender, const GameItemDef* item) {
  if (_canSelect) {
    if (IInventoryView* view = _inventoryView.Get(); view != nullptr && sender != nullptr) view->SetSelected(*sender);
    TutorialController::CheckSelectedItem(GetWorld(), item);
  } else {
    // Forgetting the sender after a deselecting click makes the next press on the same cell count
    // as new, so it selects again.
    _sender = nullptr;
  }
}

}  // namespace cairn::ui
