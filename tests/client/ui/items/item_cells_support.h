#pragma once
// What the item cell tests share: a small cell over a storage slot that drops by swapping
// through the storages command, a storage over the player inventory (storage 0) or over a
// scripted list, and a screen that records what the grid asks of it.

#include <memory>
#include <string>
#include <vector>

#include "client/ui/items/inventory_elements_controller.h"
#include "client/ui/items/item_cell_contracts.h"
#include "client/ui/items/ui_game_item_touch_handler.h"
#include "engine/scene/component.h"
#include "logic/items/game_items_stack.h"

namespace cairn::engine {
class GameObject;
class Image;
class RectTransform;
class Text;
class World;
}  // namespace cairn::engine

namespace cairn::ui::test {

class BagCell final : public engine::Behaviour, public IInventoryElement {
 public:
  BagCell() = default;
  BagCell(const BagCell&) = default;

  engine::Ref<UIGameItemTouchHandler> _touchHandler;
  engine::Ref<engine::Image> _icon;
  engine::Ref<engine::Text> _count;
  engine::Ref<engine::Image> _frame;
  int Index = -1;
  IInventoryStorage* Storage = nullptr;
  const GameItemDef* Shown = nullptr;
  bool Selected = false;
  int HiddenForDrag = 0;

  void SetStorage(const GameItemsStack& stack, int index, IInventoryStorage& storage) override;
  void ClearEvents() override { _touchHandler->ClearEvents(); }
  bool CanReceive(IGameItemReceiver& sender) override;
  void ReceiveGameItem(IGameItemReceiver& sender) override;
  UIGameItemTouchHandler* GetTouchHandler() override { return _touchHandler.Get(); }
  void SetSelected(bool value) override;
  void HideForDrag(bool val) override { HiddenForDrag += val ? 1 : -1; }
  const GameItemDef* Item() const override { return Shown; }
  bool IsSelected() const override { return Selected; }
};

// The cell's template (not in any scene): a 200 x 200 box, its icon the dragged image.
engine::GameObject& MakeBagCellTemplate(engine::World& world);

// The player inventory: every change through the cells raises OnUpdate.
class PlayerInventoryStorage final : public IInventoryStorage {
 public:
  explicit PlayerInventoryStorage(engine::World& world) : world_(world) {}
  int GetStorageStacksCount() const override;
  List<GameItemsStack> GetAllStorageStacksItems() const override;
  engine::Signal<>& OnUpdate() override { return onUpdate_; }
  int ElementsOffset() const override { return 0; }
  int StorageId() const override { return 0; }
  void Swap(IInventoryStorage& from, int fromIndex, IInventoryStorage& to, int toIndex) override;
  void RemoveAt(int index) override;
  int GetFreeStacksCount() const override;
  void Separate(int index) override;

 private:
  engine::World& world_;
  engine::Signal<> onUpdate_;
};

// A list of stacks the test sets.
class ScriptedStorage final : public IInventoryStorage {
 public:
  int GetStorageStacksCount() const override { return static_cast<int>(Stacks.size()); }
  List<GameItemsStack> GetAllStorageStacksItems() const override { return Stacks; }
  engine::Signal<>& OnUpdate() override { return onUpdate_; }
  int ElementsOffset() const override { return 0; }
  // A list of no logic storage: the operations change nothing.
  int StorageId() const override { return -1; }
  void Swap(IInventoryStorage&, int, IInventoryStorage&, int) override {}
  void RemoveAt(int) override {}
  int GetFreeStacksCount() const override { return 0; }
  void Separate(int) override {}
  List<GameItemsStack> Stacks;

 private:
  engine::Signal<> onUpdate_;
};

class RecordingScreen final : public engine::Behaviour, public IInventoryView {
 public:
  RecordingScreen() = default;
  RecordingScreen(const RecordingScreen&) = default;
  engine::Ref<InventoryElementsController> Grid;
  std::vector<std::string> Heard;

  void SetSelected(IGameItemReceiver& sender) override;
  void DeselectAll(bool byStorageRecalc) override;
  void ColoriseReceivers(IGameItemReceiver& sender) override;
  void ProccedDoubleClick(IGameItemReceiver& sender, const GameItemDef* item) override;
};

int IndexOf(IGameItemReceiver* cell);

}  // namespace cairn::ui::test
