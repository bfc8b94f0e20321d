/*
 * Connects logic storages to the panels that display them. A storage view reads its stacks through
 * a getter or the logic facade, forwards edits as commands, and turns matching storage events into
 * its own update signal. The two panel types set a label and pass the storage view on to their
 * cell grid. Edits return no result here; a change comes back as an event, after which listeners
 * read the stacks again.
 */
#include "client/ui/items/inventory_storage.h"

#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/items/inventory_elements_controller.h"
#include "core/events/event_handler.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/items/storage_events.h"
#include "logic/items/storages_module.h"

namespace cairn::ui {

// Subscribes with handlers bound to this object, which is why the class cannot be copied. If no
// game core exists yet, the object can still be queried later but will not raise updates, as
// subscribing is not tried again.
InventoryStorage::InventoryStorage(engine::World& world, int storageId, int elementsOffset, Getter getElements)
    : world_(world), elementsOffset_(elementsOffset), storageId_(storageId), getElements_(std::move(getElements)) {
  if (GameCore* core = GameCore::Instance(world_)) {
    core->GameEvents().SubscribeTo(BindEventHandler<&InventoryStorage::OnStorageUpdate>(this));
    core->GameEvents().SubscribeTo(BindEventHandler<&InventoryStorage::OnStorageRemove>(this));
    subscribed_ = true;
  }
}

InventoryStorage::~InventoryStorage() { Unsubscribe(); }

// Reached from both the removal event and the destructor; the flag makes the second call do
// nothing.
void InventoryStorage::Unsubscribe() {
  if (!subscribed_) return;
  subscribed_ = false;
  if (GameCore* core = GameCore::Instance(world_)) {
    core->GameEvents().UnSubscribeTo(BindEventHandler<&InventoryStorage::OnStorageUpdate>(this));
    core->GameEvents().UnSubscribeTo(BindEventHandler<&InventoryStorage::OnStorageRemove>(this));
  }
}

Commands* InventoryStorage::Facade() const {
  GameCore* core = GameCore::Instance(world_);
  return core == nullptr ? nullptr : &core->SharedLogicCommands();
}

List<GameItemsStack> InventoryStorage::GetAllStorageStacksItems() const {
  // A getter takes full precedence and storageId_ is not consulted. One that returns the first ten
  // stacks makes this view ten stacks long, however large the logic storage is.
  if (getElements_) return getElements_();
  const Commands* commands = Facade();
  if (commands == nullptr) return {};
  return MemberOf<StoragesModuleCmd>(*commands)->GetAllElements(storageId_);
}

// Builds the whole list just to count it, so keep the result instead of calling this in a loop
// condition.
int InventoryStorage::GetStorageStacksCount() const { return static_cast<int>(GetAllStorageStacksItems().size()); }

void InventoryStorage::Swap(IInventoryStorage& from, int fromIndex, IInventoryStorage& to, int toIndex) {
  // Uses the ids of the two arguments, not this view's own. The command takes both ids first, then
  // both indices: slot 3 of storage 0 to slot 1 of storage 7 becomes Swap(0, 7, 3, 1).
  if (Commands* commands = Facade()) MemberOf<StoragesModuleCmd>(*commands).Swap(from.StorageId(), to.StorageId(), fromIndex, toIndex);
}

// The index goes to the logic storage as given. elementsOffset_ is not added here, so a caller
// showing a slice must pass the slot within the whole storage.
void InventoryStorage::RemoveAt(int index) {
  if (Commands* commands = Facade()) MemberOf<StoragesModuleCmd>(*commands).RemoveAt(storageId_, index, false);
}

// Counts for the whole logic storage even when a getter limits what this view shows. Without a
// facade the answer is 0.
int InventoryStorage::GetFreeStacksCount() const {
  const Commands* commands = Facade();
  return commands == nullptr ? 0 : MemberOf<StoragesModuleCmd>(*commands)->GetFreeStacksCount(storageId_);
}

void InventoryStorage::Separate(int index) {
  if (Commands* commands = Facade()) MemberOf<StoragesModuleCmd>(*commands).Separate(storageId_, index);
}

// Changes of other storages arrive here too and are filtered out by id. Views that share one id,
// such as two slices of the same storage, each raise their own signal.
void InventoryStorage::OnStorageUpdate(const StorageChangeEvent& event) {
  if (event.InventoryId == storageId_) onUpdate_.Raise();
}

// Ends only the listening. The object stays valid for its holders, and its queries still go to the
// getter or the facade.
void InventoryStorage::OnStorageRemove(const StorageRemoveEvent& event) {
  if (event.StorageId == storageId_) Unsubscribe();
}

BagView::BagView(const BagView& original)
    : engine::Behaviour(original),
      inventoryElementsController(original.inventoryElementsController),
      labelText(original.labelText) {}

void BagView::Initialize(const std::string& label, std::shared_ptr<IInventoryStorage> storage,
                         IInventoryView* inventoryView, engine::ScrollRect* scrollRect, int lockedSize,
                         float scrollValue) {
  SetLabel(label);
  if (InventoryElementsController* grid = inventoryElementsController.Get()) {
    // Assigned before Init, because Init receives the starting scroll position and needs the
    // scroll rect to apply it.
    grid->_scrollRect = scrollRect;
    grid->Init(std::move(storage), inventoryView, lockedSize, scrollValue);
  }
}

namespace {

// Storage names are the player's own text: shown as written, never read as rich-text tags.
void SetStorageLabel(engine::Text* text, const std::string& label) {
  if (text == nullptr) return;
  // With rich text off, a box named "<b>Ore</b>" shows those tags as plain characters.
  text->SetSupportRichText(false);
  text->SetText(label);
}

}  // namespace

void BagView::SetLabel(const std::string& label) { SetStorageLabel(labelText.Get(), label); }

StorageBagView::StorageBagView(const StorageBagView& original)
    : engine::Behaviour(original),
      _inventoryElementsController(original._inventoryElementsController),
      _icon(original._icon),
      _labelText(original._labelText),
      _bagNameBtn(original._bagNameBtn) {}

engine::Button* StorageBagView::BagNameBtn() const { return _bagNameBtn.Get(); }
InventoryElementsController* StorageBagView::GetInventoryElementsController() const {
  return _inventoryElementsController.Get();
}

void StorageBagView::SetLabel(const std::string& label) { SetStorageLabel(_labelText.Get(), label); }

// Same order as BagView: label, scroll rect, then grid. Label, grid and icon are each optional,
// and a missing one does not stop the others from being set.
void StorageBagView::Initialize(const std::string& label, bool needIcon, std::shared_ptr<IInventoryStorage> storage,
                                IInventoryView* inventoryView, engine::ScrollRect* scrollRect, int lockedSize,
                                float scrollValue) {
  SetStorageLabel(_labelText.Get(), label);
  if (InventoryElementsController* grid = _inventoryElementsController.Get()) {
    grid->_scrollRect = scrollRect;
    grid->Init(std::move(storage), inventoryView, lockedSize, scrollValue);
  }
  // Set in both directions, so a panel initialized again without an icon hides the one it showed
  // before.
  if (engine::Image* icon = _icon.Get()) icon->GetGameObject().SetActive(needIcon);
}


}  // namespace cairn::ui
