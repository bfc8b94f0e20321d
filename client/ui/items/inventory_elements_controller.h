#pragma once
// The grid of an item storage: one cell per slot in a scrollable container, kept in a pool by
// slot index, with locked-slot placeholders after them, each cell's gestures wired to the
// screen that owns the grid.
//
//   grid.Init(storage, screen, 24, 1.0f);   // 24 cells and placeholders in all; scrolled to the top
//
// A storage that shrinks leaves its surplus cells inactive in the pool, and placeholders are
// counted against every pooled cell, active or not. A drop asks the receiving cell CanReceive,
// then ReceiveGameItem (which issues one facade command). A tap selects a cell, a second tap on
// the selected cell deselects it.

#include <memory>
#include <vector>

#include "client/ui/items/item_cell_contracts.h"
#include "engine/scene/component.h"

namespace cairn::engine {
class GameObject;
class RectTransform;
class ScrollRect;
}  // namespace cairn::engine

namespace cairn::ui {

class InventoryElementsController final : public engine::Behaviour {
 public:
  InventoryElementsController() = default;
  InventoryElementsController(const InventoryElementsController& original);

  engine::Ref<engine::RectTransform> _content;
  // A cell template: its object carries an IInventoryElement.
  engine::Ref<engine::GameObject> _sampleElement;
  engine::Ref<engine::GameObject> _lockedObj;
  engine::Ref<engine::ScrollRect> _scrollRect;

  void Init(std::shared_ptr<IInventoryStorage> storage, IInventoryView* inventoryView, int lockedSize,
            float scrollValue);
  void Refresh();
  void ResetScroll(float scrollValue);
  // The first pooled cell showing an item of that id.
  IInventoryElement* GetInventoryElementWithId(const std::string& id) const;
  void DeselectAllAtThis();
  // Destroys the cells and placeholders and forgets the storage.
  void Clear();
  void PlayGUISound();

  // The pool, index = slot index (inactive surplus included), and the placeholders.
  std::vector<IInventoryElement*> PooledCells() const;
  std::size_t PlaceholderCount() const { return _lockedSprites.size(); }

 protected:
  void OnEnable() override { ResetScroll(1.0f); }
  void OnDestroy() override;

 private:
  void Unhook();
  void ShowAvailableSlots(IGameItemReceiver* sender);
  void ProceedDragOnHit(IGameItemReceiver* sender, IGameItemReceiver* receiver);
  void ProceedOneClick(IGameItemReceiver* sender);
  void ProceedOneClickPointerUp(IGameItemReceiver* sender, const GameItemDef* item);

  std::shared_ptr<IInventoryStorage> _storage;
  engine::Signal<>::Connection _storageHook = 0;
  engine::Ref<IInventoryView> _inventoryView;
  int _lockedSize = -1;
  std::vector<engine::Ref<IInventoryElement>> _currentObjs;
  std::vector<engine::Ref<engine::GameObject>> _lockedSprites;
  engine::Ref<IGameItemReceiver> _sender;
  bool _canSelect = false;
};

}  // namespace cairn::ui
