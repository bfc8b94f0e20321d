#pragma once
// The contracts between item cells, the grid that holds them and the screen that owns it.
//
//   class BagCell : public engine::Behaviour, public IInventoryElement { ... };
//   grid.Init(storage, screen, -1, 1.0f);   // one cell per slot of the storage
//
// A storage tells the grids bound to it after every change through its OnUpdate hook. Its
// operations are the facade's commands on its logic storage (storage slot indexes: a cell's
// grid position plus the storage's ElementsOffset).

#include <cstdint>
#include <string>

#include "core/records/value_types.h"
#include "engine/scene/signal.h"

namespace cairn {
class GameItemDef;
class GameItemsStack;
class IDefinition;
enum class EquipType : uint8_t;
}  // namespace cairn

namespace cairn::ui {

class UIGameItemTouchHandler;

// An item cell that takes part in taps and drag and drop.
class IGameItemReceiver {
 public:
  virtual ~IGameItemReceiver() = default;
  // Whether the item of sender may be dropped here.
  virtual bool CanReceive(IGameItemReceiver& sender) = 0;
  // Drops sender's item here (through the facade).
  virtual void ReceiveGameItem(IGameItemReceiver& sender) = 0;
  virtual UIGameItemTouchHandler* GetTouchHandler() = 0;
  virtual void SetSelected(bool value) = 0;
  // Hides or restores the cell's extra decorations while its item is dragged.
  virtual void HideForDrag(bool val) = 0;
  // The item shown, or none.
  virtual const GameItemDef* Item() const = 0;
  virtual bool IsSelected() const = 0;
};

class IInventoryStorage {
 public:
  virtual ~IInventoryStorage() = default;
  virtual int GetStorageStacksCount() const = 0;
  // One stack per slot, in slot order.
  virtual List<GameItemsStack> GetAllStorageStacksItems() const = 0;
  // Raised by the storage after every change.
  virtual engine::Signal<>& OnUpdate() = 0;
  // Added to a cell's index to give its slot index.
  virtual int ElementsOffset() const = 0;
  // The logic storage's id.
  virtual int StorageId() const = 0;
  // One command each: moves (merging or exchanging) a stack between two storages' slots, empties
  // a slot, moves half of a stack into the first empty slot.
  virtual void Swap(IInventoryStorage& from, int fromIndex, IInventoryStorage& to, int toIndex) = 0;
  virtual void RemoveAt(int index) = 0;
  virtual int GetFreeStacksCount() const = 0;
  virtual void Separate(int index) = 0;
};

// A cell bound to one slot of a logic storage.
class IStoragableSlot {
 public:
  virtual ~IStoragableSlot() = default;
  virtual const GameItemsStack& StorageStack() const = 0;
  // The logic storage's id.
  virtual int StorageIndex() const = 0;
  virtual int IndexOfStack() const = 0;
  virtual const GameItemDef* Item() const = 0;
};

// A cell of the equipment panel: shows the equipment storage's stack at one slot.
class IEquipmentSlot : public IGameItemReceiver {
 public:
  virtual EquipType GetTypeOfEquippedItem() const = 0;
  virtual const GameItemsStack& GetStorageStack() const = 0;
};

// A cell of a storage shown beside the player's (a trader's payment, a motorcycle's bag or fuel).
// A player cell that takes its drop hands the move back to it, since only it knows which
// command moves its stack; the player cell takes such a drop when it is empty, else when this
// cell would take the player cell's item in exchange.
class IStorageElementCell : public IGameItemReceiver {
 public:
  // One command: this cell's stack into the target's slot (exchanged or merged as the logic
  // decides).
  virtual void MoveToInventorySlot(IStoragableSlot& target) = 0;
};

// The screen that owns a grid.
class IInventoryView {
 public:
  virtual ~IInventoryView() = default;
  // Seconds to wait before closing after a take-all.
  virtual float TakeAllCloseTimeOffset() const { return 0.15f; }
  virtual void SetSelected(IGameItemReceiver& sender) = 0;
  // Clears every selection and highlight; true after a grid rebuild.
  virtual void DeselectAll(bool byStorageRecalc) = 0;
  // Highlights the cells that can take sender's item.
  virtual void ColoriseReceivers(IGameItemReceiver& sender) = 0;
  virtual void ProccedDoubleClick(IGameItemReceiver& sender, const GameItemDef* item) = 0;
  // The definition the view is about, or none.
  virtual const IDefinition* GetDefinition() const { return nullptr; }
};

// A slot of a work bench panel: a cell it was dropped on asks it to move its item there.
class IWorkBenchSlot : public IGameItemReceiver {
 public:
  virtual void ReceiveGameItemTo(IGameItemReceiver& cell) = 0;
};

// A grid's cell: shows one slot of a storage.
class IInventoryElement : public IGameItemReceiver {
 public:
  // Shows the stack (or the empty state) and remembers it, its slot index and its storage.
  virtual void SetStorage(const GameItemsStack& stack, int index, IInventoryStorage& storage) = 0;
  // Clears the subscribers of its touch handler's events.
  virtual void ClearEvents() = 0;
};

}  // namespace cairn::ui
