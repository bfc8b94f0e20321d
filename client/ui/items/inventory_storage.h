#pragma once
// The view side of a logic storage, and the labelled panel that shows one.
//
//   auto pockets = std::make_shared<InventoryStorage>(world, 0, 0, [&] { return FirstTen(); });
//   bagView.Initialize("Pockets", pockets, &screen, scroll, -1, 1.0f);
//
// An InventoryStorage shows a logic storage or a slice of it (its getter, read afresh at every
// refresh; the whole storage without one) and raises OnUpdate after each change of that logic
// storage, which the client event bridge delivers once the command has ended. It stops
// listening when the logic storage is removed. Its operations are one facade command each.

#include <functional>
#include <memory>
#include <string>

#include "client/ui/items/item_cell_contracts.h"
#include "core/events/lifetime.h"
#include "engine/scene/component.h"

namespace cairn {
class Commands;
struct StorageChangeEvent;
struct StorageRemoveEvent;
namespace engine {
class Button;
class Image;
class ScrollRect;
class Text;
class World;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class InventoryElementsController;

class InventoryStorage final : public IInventoryStorage {
 public:
  using Getter = std::function<List<GameItemsStack>()>;

  InventoryStorage(engine::World& world, int storageId, int elementsOffset, Getter getElements = {});
  ~InventoryStorage() override;
  InventoryStorage(const InventoryStorage&) = delete;
  InventoryStorage& operator=(const InventoryStorage&) = delete;

  int GetStorageStacksCount() const override;
  List<GameItemsStack> GetAllStorageStacksItems() const override;
  engine::Signal<>& OnUpdate() override { return onUpdate_; }
  int ElementsOffset() const override { return elementsOffset_; }
  int StorageId() const override { return storageId_; }
  void Swap(IInventoryStorage& from, int fromIndex, IInventoryStorage& to, int toIndex) override;
  void RemoveAt(int index) override;
  int GetFreeStacksCount() const override;
  void Separate(int index) override;

  void OnStorageUpdate(const StorageChangeEvent& event);
  void OnStorageRemove(const StorageRemoveEvent& event);
  const Lifetime& GetLifetime() const { return lifetime_; }

 private:
  Commands* Facade() const;
  void Unsubscribe();

  engine::World& world_;
  engine::Signal<> onUpdate_;
  int elementsOffset_;
  int storageId_;
  Getter getElements_;
  bool subscribed_ = false;
  Lifetime lifetime_;
};

// One labelled panel with one cell grid; destroyed, it takes its grid and cells with it.
class BagView final : public engine::Behaviour {
 public:
  BagView() = default;
  BagView(const BagView& original);

  engine::Ref<InventoryElementsController> inventoryElementsController;
  engine::Ref<engine::Text> labelText;

  void Initialize(const std::string& label, std::shared_ptr<IInventoryStorage> storage, IInventoryView* inventoryView,
                  engine::ScrollRect* scrollRect, int lockedSize, float scrollValue);
  void SetLabel(const std::string& label);
};

// The other storage's bag: its name (a button, for renaming a box), the storage's own icon beside
// it (shown only when asked, for a box) and its cell grid.
class StorageBagView final : public engine::Behaviour {
 public:
  StorageBagView() = default;
  StorageBagView(const StorageBagView& original);

  engine::Ref<InventoryElementsController> _inventoryElementsController;
  engine::Ref<engine::Image> _icon;
  engine::Ref<engine::Text> _labelText;
  engine::Ref<engine::Button> _bagNameBtn;

  engine::Button* BagNameBtn() const;
  InventoryElementsController* GetInventoryElementsController() const;

  void SetLabel(const std::string& label);
  void Initialize(const std::string& label, bool needIcon, std::shared_ptr<IInventoryStorage> storage,
                  IInventoryView* inventoryView, engine::ScrollRect* scrollRect, int lockedSize, float scrollValue);
};

}  // namespace cairn::ui
