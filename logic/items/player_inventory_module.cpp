/*
 * Turns changes in the player's inventory into events and lets the equipped bag set its size. Adds
 * and removals made by the underlying storage come back through OnItemAdd and OnItemRemoved, which
 * push an item event and then a StorageChangeEvent. The module also listens for that
 * StorageChangeEvent and answers with PlayerStorageChangedEvent. Pockets and bag share one slot
 * list, so the read methods tell them apart only by index, with PocketSize as the border.
 */
#include "logic/items/player_inventory_module.h"

#include <utility>

#include "core/commands/command_errors.h"
#include "core/events/event_handler.h"
#include "core/random/argument_errors.h"
#include "logic/items/equipment_defs.h"

namespace cairn {
namespace {

// The event gets its own copy of the characters, and an absent id stays distinct from an empty
// one.
Nullable<std::string> Text(std::optional<std::string_view> id) {
  if (!id) return std::nullopt;
  return std::string(*id);
}

// Copies the half-open range from..to, cut to the slots that exist: with 13 stacks, 10 to 15
// yields the three stacks 10, 11 and 12.
List<GameItemsStack> Slots(const GameItemStorage& storage, size_t from, size_t to) {
  const size_t end = std::min(to, storage.Stacks.size());
  if (from >= end) return {};
  return List<GameItemsStack>(storage.Stacks.begin() + static_cast<std::ptrdiff_t>(from),
                              storage.Stacks.begin() + static_cast<std::ptrdiff_t>(end));
}

}  // namespace

std::shared_ptr<PlayInventoryInfo> PlayInventoryInfoBuilder::GetDefaultState() {
  auto state = std::make_shared<PlayInventoryInfo>();
  // A capacity equal to PocketSize is what GetBagElements and OnBugChange take to mean that no bag
  // is worn.
  state->Items = GameItemStorage::CreateByCapacity(&GetDefinitions(), PlayerInventoryModule::PocketSize);
  return state;
}

PlayerInventoryModule::PlayerInventoryModule(std::shared_ptr<PlayInventoryInfo> state, const IDefinitions& definitions,
                                             EventManager& events)
    : CollectingStorageModuleBase(std::move(state), definitions, events, PlayerInventoryId), events_(&events) {
  events_->SubscribeTo(BindEventHandler<&PlayerInventoryModule::OnStorageChange>(this));
  Items().ReportTo<&PlayerInventoryModule::OnItemAdd, &PlayerInventoryModule::OnItemRemoved>(*this);
  events_->SubscribeTo(BindEventHandler<&PlayerInventoryModule::OnBugChange>(this));
}

void PlayerInventoryModule::OnItemAdd(std::optional<std::string_view> id, int32_t count) {
  events_->PushEvent(PlayerInventoryItemAddEvent{id ? std::string(*id) : std::string(), count});
  events_->PushEvent(StorageChangeEvent{PlayerInventoryId});
}

void PlayerInventoryModule::OnItemRemoved(std::optional<std::string_view> id, int32_t count) {
  events_->PushEvent(PlayerInventoryItemRemovedEvent{Text(id), count});
  events_->PushEvent(StorageChangeEvent{PlayerInventoryId});
}

int32_t PlayerInventoryModule::Add(const std::string& item, int32_t count, int32_t collectedCount,
                                   float durabilityMultiplier) {
  // The qualified call runs the checks and the credit of the base; result can be below count when
  // space runs out.
  const int32_t result = CollectingStorageForwarder::Add(item, count, collectedCount, durabilityMultiplier);
  events_->PushEvent(OnAddToPlayerInventoryEvent{item, result});
  return result;
}

List<GameItemsStack> PlayerInventoryModule::GetPocketElements() const {
  return Slots(Items(), 0, static_cast<size_t>(PocketSize));
}

Nullable<List<GameItemsStack>> PlayerInventoryModule::GetBagElements() const {
  const GameItemStorage& items = Items();
  // No bag gives no list rather than an empty one, and CanRemoveBug relies on that difference.
  // With capacity 15 the bag is slots 10 to 14.
  if (items.MaxCapacity <= PocketSize) return std::nullopt;
  return Slots(items, static_cast<size_t>(PocketSize), static_cast<size_t>(items.MaxCapacity));
}

bool PlayerInventoryModule::CanRemoveBug() const {
  const auto bag = GetBagElements();
  if (!bag) return false;
  for (const GameItemsStack& stack : *bag)
    if (!stack.IsEmpty()) return false;
  return true;
}

int32_t PlayerInventoryModule::GetIndexOf(const std::string& id) const {
  const List<GameItemsStack>& slots = Items().Stacks;
  for (size_t i = 0; i < slots.size(); ++i) {
    const auto slotId = slots[i].ItemId();
    if (slotId && *slotId == id) return static_cast<int32_t>(i);
  }
  return -1;
}

bool PlayerInventoryModule::AnyStackLessOrEqual(const std::string& itemId, int32_t productValue) const {
  for (const GameItemsStack& stack : Items().Stacks) {
    if (stack.IsEmpty()) continue;
    const auto id = stack.ItemId();
    // Each stack is judged alone, not the total: stacks of 20 and 3 with productValue 5 answer
    // true because of the 3.
    if (id && *id == itemId && stack.Count <= productValue) return true;
  }
  return false;
}

void PlayerInventoryModule::OnStorageChange(const StorageChangeEvent& e) {
  // Other storages push the same event type, so the id has to be compared.
  if (e.InventoryId == PlayerInventoryId) events_->PushEvent(PlayerStorageChangedEvent{});
}

void PlayerInventoryModule::OnBugChange(const BagChangeEvent& e) {
  GameItemStorage& items = Items();
  if (e.Stack.IsEmpty()) {
    // Already at pocket size, so nothing changes and nothing is announced.
    if (items.MaxCapacity == PocketSize) return;
    items.Resize(PocketSize);
  } else {
    const auto* bag = dynamic_cast<const BagDef*>(e.Stack.Item());
    // The throw comes before Resize, so a wrong item leaves the slots as they were.
    if (bag == nullptr) throw InvalidCastError("the item in the bag slot is no bag");
    // Capacity counts the bag's slots only: a bag of 5 makes 15 in all.
    items.Resize(bag->Capacity + PocketSize);
    items.FillForMaxCapacity();
  }
  events_->PushEvent(StorageChangeEvent{PlayerInventoryId});
}

CAIRN_STATE_TYPE_ENTRY(PlayInventoryInfo);

}  // namespace cairn
