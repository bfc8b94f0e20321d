/*
 * Turns an integer id into a storage and runs item operations on it: 0 and 1 lead to two lazily
 * resolved modules, any other id to the state's dictionary. A typical operation resolves its ids
 * first, so a bad id fails before anything moves, then leaves the placement rules to IStorage and
 * reports the id through Changed. The bulk moves write to the target first and reduce the source
 * only by what was accepted, so items that find no room stay where they were. Slots are passed
 * around by reference, which is why values needed after a write are copied before it.
 */
#include "logic/items/storages_module.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

#include "core/events/event_errors.h"
#include "core/random/argument_errors.h"
#include "logic/items/equipment_events.h"
#include "logic/items/storage_events.h"
#include "logic/items/storages_operations.h"

namespace cairn {
namespace {

// Emptiness is tested first, so an empty stack matches no item whatever its ItemId gives.
bool HoldsItem(const GameItemsStack& stack, std::string_view item) {
  if (stack.IsEmpty()) return false;
  const auto id = stack.ItemId();
  return id && *id == item;
}

// Needs a non-empty stack, because the id is dereferenced without a check. The returned string is
// a copy and stays valid after the stack is cleared.
std::string IdOf(const GameItemsStack& stack) { return std::string(*stack.ItemId()); }

// The stack size of a non-empty stack's item; a stack whose id names no item definition is a
// broken definition and fails.
int32_t StackSizeOf(const GameItemsStack& stack) {
  const GameItemDef* item = stack.Item();
  if (item == nullptr) throw ArgumentError("item", "item " + IdOf(stack));
  return item->StackSize;
}

// The slots a walk up to the capacity may visit: a storage resized upwards has no slots beyond
// its list until it is filled.
int32_t WalkableSlots(const IStorage& storage) {
  // With a capacity of 20 and a list of 12 the walk covers 12 slots; with a capacity of 5 and a
  // list of 8 it covers 5.
  return std::min<int32_t>(storage.GetMaxCapacity(), static_cast<int32_t>(storage.GetAllElements().size()));
}

// Looks at the whole list, not only the slots below the capacity, and is true for a storage that
// has no slots.
bool AllSlotsEmpty(const IStorage& storage) {
  for (const GameItemsStack& stack : storage.GetAllElements())
    if (!stack.IsEmpty()) return false;
  return true;
}

int32_t DurabilityFor(const GameItemDef& item, float multiplier) {
  const auto durability = DefinitionDurability(item);
  return durability ? TruncateToInt32(static_cast<float>(*durability) * multiplier) : 0;
}

}  // namespace

StoragesModule::StoragesModule(std::shared_ptr<StoragesModuleState> state, const IDefinitions& definitions,
                               EventManager& events, di::LazyDependency<IPlayerModule> playerInventory,
                               di::LazyDependency<IEquipmentModule> equipment)
    : SerializableModuleBase(std::move(state)),
      definitions_(&definitions),
      events_(&events),
      playerInventory_(std::move(playerInventory)),
      equipment_(std::move(equipment)) {
  // Storages that arrive with the state get the definitions here; those registered later get them
  // from CreateByCapacity. The module keeps only a pointer, so the definitions must outlive it.
  for (auto entry : State().Storages) entry.Value.SetDefs(definitions_);
}

// Asking for 0 or 1 resolves the lazy dependency. The pointer is borrowed: one to a registered
// storage must not be kept past its unregistration.
IStorage* StoragesModule::GetById(int32_t id) {
  if (id == PlayerInventoryId) return playerInventory_.Value();
  if (id == EquipmentId) return equipment_.Value();
  return State().Storages.Find(id);
}

const IStorage* StoragesModule::GetById(int32_t id) const {
  if (id == PlayerInventoryId) return playerInventory_.Value();
  if (id == EquipmentId) return equipment_.Value();
  return State().Storages.Find(id);
}

// The lookup and its failure live in the const overload alone; the cast only gives back the write
// access this non-const overload already has.
IStorage& StoragesModule::Resolve(int32_t id) { return const_cast<IStorage&>(std::as_const(*this).Resolve(id)); }

const IStorage& StoragesModule::Resolve(int32_t id) const {
  const IStorage* storage = GetById(id);
  if (storage == nullptr) throw NullReferenceError("no storage has the id " + std::to_string(id));
  return *storage;
}

// Searches the dictionary only, so 0 and 1 fail here although GetById resolves them. Resizing
// needs the concrete GameItemStorage, not the interface.
GameItemStorage& StoragesModule::ResolveRegistered(int32_t id) {
  GameItemStorage* storage = State().Storages.Find(id);
  if (storage == nullptr) throw NullReferenceError("no registered storage has the id " + std::to_string(id));
  return *storage;
}

void StoragesModule::Changed(int32_t id) { events_->PushEvent(StorageChangeEvent{id}); }

int32_t StoragesModule::FirstEmptySlot(IStorage& storage) { return storage.GetFreeStackIndex(); }

int32_t StoragesModule::RegisterStorage(int32_t capacity) {
  // Takes the first gap: with 2, 3 and 5 registered the result is 4. The largest int32_t itself is
  // never handed out.
  for (int64_t id = FirstStorageId; id < std::numeric_limits<int32_t>::max(); ++id) {
    const int32_t candidate = static_cast<int32_t>(id);
    if (State().Storages.ContainsKey(candidate)) continue;
    // The storage is built before Add runs, so a rejected capacity leaves the dictionary
    // unchanged.
    State().Storages.Add(candidate, GameItemStorage::CreateByCapacity(definitions_, capacity));
    return candidate;
  }
  return -1;
}

void StoragesModule::UnRegisterStorage(int32_t indx) {
  // Pushed after the removal, so a handler that looks the id up no longer finds it. A second call
  // with the same id pushes nothing.
  if (State().Storages.Remove(indx)) events_->PushEvent(StorageRemoveEvent{indx});
}

List<GameItemsStack> StoragesModule::GetAllElementsWithTutorialItem(int32_t storageIndex, const std::string& weaponId) {
  IStorage& storage = Resolve(storageIndex);
  List<GameItemsStack>& slots = storage.GetAllElements();
  // A weapon that is already there keeps its durability. The result is a copy of the slot list, so
  // changing it does not touch the storage.
  if (std::any_of(slots.begin(), slots.end(), [&](const GameItemsStack& s) { return HoldsItem(s, weaponId); }))
    return slots;
  if (slots.empty()) return slots;  // nowhere to put it
  if (AllSlotsEmpty(storage)) {
    storage.SetAt(0, weaponId, 1, 0, 0);
  } else {
    storage.Add(weaponId, 1, 0, 1.0f);
  }
  // Add does not tell which slot it used, so the weapon is searched for. None was present before
  // this call, so the first match is the one just placed; if Add found no room, nothing matches
  // and the list returns as it was.
  for (GameItemsStack& stack : storage.GetAllElements()) {
    if (HoldsItem(stack, weaponId)) {
      stack.DurabilityValue = 4;
      break;
    }
  }
  return storage.GetAllElements();
}

// The silence flag goes to the storage only; the change event is pushed either way.
void StoragesModule::RemoveAt(int32_t storageIndex, int32_t index, bool silence) {
  Resolve(storageIndex).RemoveAt(index, silence);
  Changed(storageIndex);
}

void StoragesModule::RemoveOneAt(int32_t storageIndex, int32_t index) {
  Resolve(storageIndex).RemoveOneAt(index);
  Changed(storageIndex);
}

int32_t StoragesModule::Add(int32_t storgeindex, const std::string& item, int32_t count, int32_t collectedCount,
                            float durabilityMult) {
  const int32_t added = Resolve(storgeindex).Add(item, count, collectedCount, durabilityMult);
  // Nothing accepted means nothing changed, so no event is pushed.
  if (added != 0) Changed(storgeindex);
  return added;
}

void StoragesModule::Remove(int32_t storageIndex, const std::string& id, int32_t count) {
  Resolve(storageIndex).Remove(id, count);
  Changed(storageIndex);
}

void StoragesModule::Separate(int32_t storageIndex, int32_t index) {
  Resolve(storageIndex).Separate(index);
  Changed(storageIndex);
}

// Two stacks of one item with a stack size other than 1 are merged: the units the target slot
// accepts leave the source slot. In the other cases the slots trade contents, including durability
// and item properties. Both events are pushed even when the merge moved nothing.
void StoragesModule::Swap(int32_t storageIndexFrom, int32_t storageIndexTo, int32_t from, int32_t to) {
  StoragesOperations::Swap(Resolve(storageIndexFrom), from, Resolve(storageIndexTo), to, *definitions_);
  Changed(storageIndexFrom);
  Changed(storageIndexTo);
}

void StoragesModule::AddFrom(int32_t fromIndex, int32_t toIndex, int32_t indexOfStack) {
  IStorage& source = Resolve(fromIndex);
  IStorage& target = Resolve(toIndex);
  const GameItemsStack& stack = source.GetAt(indexOfStack);
  if (stack.IsEmpty()) throw ArgumentOutOfRangeError("indexOfStack", "the slot holds no item to move");

  // Stackable items go through Add, which can spread them but receives neither the durability
  // value nor the item properties. Other items move by Swap, which carries both.
  if (StackSizeOf(stack) >= 2) {
    const int32_t added = target.Add(IdOf(stack), stack.Count, stack.CollectedCount, 1.0f);
    GameItemsStack& left = source.GetAt(indexOfStack);  // the add may have run event handlers
    // If 12 of 30 units were accepted, 18 stay in the source slot. Only an emptied slot goes
    // through RemoveAt, which lets the source apply its own removal rules.
    left.RemoveCount(added);
    if (left.Count == 0) source.RemoveAt(indexOfStack, false);
    if (added == 0) return;
  } else {
    const int32_t free = target.GetFreeStackIndex();
    if (free == -1) return;
    Swap(fromIndex, toIndex, indexOfStack, free);
  }
  Changed(fromIndex);
  Changed(toIndex);
  // Reached only after the item has been moved, since both branches return early when the target
  // has no room.
  if (fromIndex == EquipmentId || toIndex == EquipmentId) {
    events_->PushEvent(EquipmentChangeEvent{});
    events_->PushEvent(FastUsageSlotChangeEvent{});
  }
}

void StoragesModule::TakeAllFromStorageToStorage(int32_t storageFromIndex, int32_t storageToIndex) {
  // Within one storage a single item would hop between free slots, each hop would count as a move,
  // and the loop below would never end.
  if (storageFromIndex == storageToIndex) return;
  IStorage& source = Resolve(storageFromIndex);
  IStorage& target = Resolve(storageToIndex);
  // The source stacks change directly: the source's own removal rules and callbacks do not run.
  bool movedAny = true;
  // Passes repeat until one moves nothing. Each move takes units out of the source, so the loop
  // runs out of work.
  while (movedAny) {
    movedAny = false;
    const int32_t slots = WalkableSlots(source);
    for (int32_t i = 0; i < slots; ++i) {
      const GameItemsStack& stack = source.GetAt(i);
      if (stack.IsEmpty()) continue;
      const std::string id = IdOf(stack);
      if (StackSizeOf(stack) == 1) {
        const int32_t slot = target.GetFreeStackIndex();
        // Goes on instead of stopping: a target without free slots may still accept later
        // stackable items onto its existing stacks.
        if (slot == -1) continue;
        // Copied before the target is written, so the values no longer depend on the source slot.
        const GameItemsStack moved = stack;
        target.SetAt(slot, id, 1, moved.CollectedCount, moved.DurabilityValue);
        // SetAt has no parameter for the properties, so they are written once the slot is filled.
        // The source is cleared last.
        target.GetAt(slot).ItemProperties = moved.ItemProperties;
        source.GetAt(i).Clear();
        movedAny = true;
      } else {
        const int32_t added = target.Add(id, stack.Count, stack.CollectedCount, 1.0f);
        if (added < 1) continue;
        // If the target accepts 20 of 50 units, 30 remain and are offered again in the next pass.
        source.GetAt(i).RemoveCount(added);
        movedAny = true;
      }
    }
  }
  Changed(storageFromIndex);
  Changed(storageToIndex);
}

void StoragesModule::TakeAllFromToPlayerInventory(int32_t storgaindex) {
  TakeAllFromStorageToStorage(storgaindex, PlayerInventoryId);
}

void StoragesModule::PutAllFromPlayerInventory(int32_t storgaindex) {
  TakeAllFromStorageToStorage(PlayerInventoryId, storgaindex);
}

// Moves one stack by the same rules as the bulk move, in a single attempt. An empty slot is
// ignored here, while AddFrom fails on one.
void StoragesModule::TakeAllFromConcreteStackToPlayerInventory(int32_t storgaindex, int32_t stackIndex) {
  if (storgaindex == PlayerInventoryId) return;
  IStorage& source = Resolve(storgaindex);
  const GameItemsStack& stack = source.GetAt(stackIndex);
  if (stack.IsEmpty()) return;
  IStorage& inventory = Resolve(PlayerInventoryId);
  const std::string id = IdOf(stack);
  if (StackSizeOf(stack) == 1) {
    const int32_t slot = inventory.GetFreeStackIndex();
    if (slot != -1) {
      const GameItemsStack moved = stack;
      inventory.SetAt(slot, id, 1, moved.CollectedCount, moved.DurabilityValue);
      inventory.GetAt(slot).ItemProperties = moved.ItemProperties;
      source.GetAt(stackIndex).Clear();
    }
  } else {
    const int32_t added = inventory.Add(id, stack.Count, stack.CollectedCount, 1.0f);
    if (added > 0) source.GetAt(stackIndex).RemoveCount(added);
  }
  Changed(storgaindex);
}

void StoragesModule::Resize(int32_t storageIndex, int32_t newSize) { ResolveRegistered(storageIndex).Resize(newSize); }

const List<GameItemsStack>& StoragesModule::GetAllElements(int32_t storageIndex) const {
  return Resolve(storageIndex).GetAllElements();
}

const GameItemsStack& StoragesModule::GetAt(int32_t storgaeIndex, int32_t index) const {
  return Resolve(storgaeIndex).GetAt(index);
}

bool StoragesModule::CanTakeSomethingFromToPlayerInventory(int32_t storageIndex) const {
  if (storageIndex == PlayerInventoryId) return false;
  return Resolve(PlayerInventoryId).CanPlaceSomethingInInventory(GetStorageItems(storageIndex));
}

// The opposite direction: the player inventory's items are tested against the storage.
bool StoragesModule::CanTakeSomethingToFromPlayerInventory(int32_t storageIndex) const {
  if (storageIndex == PlayerInventoryId) return false;
  return Resolve(storageIndex).CanPlaceSomethingInInventory(GetStorageItems(PlayerInventoryId));
}

// Compares ids only and stops at the first match; an empty id list gives false.
bool StoragesModule::IsStorageContainsAnyItem(int32_t storageIndex, const List<std::string>& gameItemsIds) const {
  for (const GameItemsStack& stack : Resolve(storageIndex).GetAllElements()) {
    const auto id = stack.ItemId();
    if (id && std::find(gameItemsIds.begin(), gameItemsIds.end(), *id) != gameItemsIds.end()) return true;
  }
  return false;
}

int32_t StoragesModule::GetFreeStacksCount(int32_t storageIndex) const { return Resolve(storageIndex).GetFreeStacksCount(); }

int32_t StoragesModule::GetFreeStackIndex(int32_t storageIndex) const { return Resolve(storageIndex).GetFreeStackIndex(); }

int32_t StoragesModule::GetItemCountCanBeStoraged(int32_t storageId, const std::string& itemId) const {
  return Resolve(storageId).GetItemCountCanBeStoraged(itemId);
}

int32_t StoragesModule::Count(int32_t storageIndex, const std::string& id) const { return Resolve(storageIndex).Count(id); }

bool StoragesModule::Contains(int32_t storageIndex) const { return State().Storages.ContainsKey(storageIndex); }

// Uses GetById instead of Resolve, so a stale id gets an answer rather than a failure.
bool StoragesModule::IsStorageEmpty(int32_t storageId) const {
  const IStorage* storage = GetById(storageId);
  return storage == nullptr || AllSlotsEmpty(*storage);
}

// Reads the dictionary only, so 0 and 1 give true whatever they hold; IsStorageEmpty looks into
// those two.
bool StoragesModule::IsEmpty(int32_t inventoryId) const {
  const GameItemStorage* storage = State().Storages.Find(inventoryId);
  if (storage == nullptr) return true;
  for (const GameItemsStack& stack : storage->Stacks)
    if (!stack.IsEmpty()) return false;
  return true;
}

int32_t StoragesModule::AddOne(int32_t storageIndex, const std::string& item, ItemPropertyList properties,
                               float durabilityMult) {
  IStorage& storage = Resolve(storageIndex);
  const int32_t slot = storage.GetFreeStackIndex();
  const GameItemDef* definition = nullptr;
  // Both checks come before any write, so a refusal leaves the storage untouched and pushes no
  // event.
  if (slot == -1 || !definitions_->TryGetValue<GameItemDef>(item, definition)) return 0;
  storage.SetAt(slot, item, 1, 0, DurabilityFor(*definition, durabilityMult));
  storage.GetAt(slot).ItemProperties = std::move(properties);
  Changed(storageIndex);
  return 1;
}

int32_t StoragesModule::AddByMailStorageLogic(int32_t storageId, const std::string& item, int32_t count,
                                              float durability, ItemPropertyList properties) {
  // Tested before the item is looked up, so a count of 0 returns 0 even for an unknown id.
  if (count < 1) return 0;
  const GameItemDef* definition = definitions_->Get<GameItemDef>(item);
  if (definition == nullptr) throw ArgumentError("item", "item " + item);
  // With a stack size of 20 and a count of 50, n is 20; the return value lets the caller work out
  // what is left.
  const int32_t n = std::min(definition->StackSize, count);
  IStorage& storage = Resolve(storageId);
  const int32_t slot = storage.GetFreeStackIndex();
  // Without a free slot, an item of stack size 1 has nowhere to go, while others may still join
  // existing stacks through Add. The properties are not used on this path.
  if (slot == -1) {
    if (definition->StackSize == 1) return 0;
    Changed(storageId);
    return storage.Add(item, n, 0, durability);
  }
  // A free slot starts a new stack even if a partly filled one of the same item exists.
  storage.SetAt(slot, item, n, 0, DurabilityFor(*definition, durability));
  storage.GetAt(slot).ItemProperties = std::move(properties);
  Changed(storageId);
  return n;
}

void StoragesModule::ResizeAndFill(int32_t storageIndex, int32_t newSize, bool allowCapacityReduction) {
  GameItemStorage& storage = ResolveRegistered(storageIndex);
  if (newSize == storage.MaxCapacity) return;
  // Thrown before Resize, so a refused reduction changes nothing.
  if (newSize < storage.MaxCapacity && !allowCapacityReduction) throw std::runtime_error("can not reduce max capacity");
  storage.Resize(newSize);
  // Resize adds no slots. Growing from 10 to 15 leaves 10 in the list until this call adds the
  // other 5, and walks limited by the list would stop at 10.
  storage.FillForMaxCapacity();
}

void StoragesModule::Sort(int32_t storageId, const DefaultGameItemStackComparer& comparer) {
  IStorage* storage = GetById(storageId);
  if (storage == nullptr) return;
  List<GameItemsStack>& slots = storage->GetAllElements();
  // A stable sort: deterministic on every core, and equal kinds keep their order.
  std::stable_sort(slots.begin(), slots.end(), [&](const GameItemsStack& x, const GameItemsStack& y) {
    // Equal stacks must compare as 0, and the order must be consistent, as std::stable_sort
    // requires. Slot indices taken before the sort may now point at other items.
    return comparer.Compare(&x, &y) < 0;
  });
  Changed(storageId);
}

ItemCountList StoragesModule::GetStorageItems(int32_t storageIndex) const {
  const IStorage& storage = Resolve(storageIndex);
  ItemCountList items;
  const int32_t slots = WalkableSlots(storage);
  for (int32_t i = 0; i < slots; ++i) {
    const GameItemsStack& stack = storage.GetAt(i);
    // Stacks are not summed: two stacks of one item with 10 and 5 units give two entries.
    if (!stack.IsEmpty()) items.push_back({stack.ItemHash, stack.Count});
  }
  return items;
}

CAIRN_STATE_TYPE_ENTRY(StoragesModuleState);

}  // namespace cairn
