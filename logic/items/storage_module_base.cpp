/*
 * Gives a module the IStorage interface over a GameItemStorage that its state owns.
 * StorageForwarder passes every call straight on and holds just a pointer to the storage.
 * CollectingStorageForwarder overrides the three placing operations: each checks the counts, hands
 * the units to the storage with all of them marked as collected, and credits the ones that were
 * not collected before through OnGetItemEvent.
 */
#include "logic/items/storage_module_base.h"

#include <algorithm>

#include "core/random/argument_errors.h"
#include "logic/items/storage_events.h"

namespace cairn {

StorageForwarder::StorageForwarder(GameItemStorage& storage, const IDefinitions& definitions) : storage_(&storage) {
  // The storage gets the definitions first, then each filled stack has its item looked up by id.
  storage.SetDefs(&definitions);
  for (GameItemsStack& stack : storage.Stacks) {
    // The emptiness test must stay ahead of the lookup, which dereferences the optional id.
    if (!stack.IsEmpty()) stack.SetItem(definitions.Get<GameItemDef>(*stack.ItemId()));
  }
}

void StorageForwarder::SetAt(int32_t index, const std::string& item, int32_t count, int32_t collectedCount,
                             int32_t durability) {
  storage_->SetAt(index, item, count, collectedCount, durability);
}

int32_t StorageForwarder::Count(const std::string& id) const { return storage_->Count(id); }

// This is the live list, not a copy: a write through it skips the checks, the credit and the
// events of the placing operations.
List<GameItemsStack>& StorageForwarder::GetAllElements() { return storage_->Stacks; }

const List<GameItemsStack>& StorageForwarder::GetAllElements() const { return storage_->Stacks; }

GameItemsStack& StorageForwarder::GetAt(int32_t index) { return storage_->GetAt(index); }

const GameItemsStack& StorageForwarder::GetAt(int32_t index) const {
  // storage_ points to a non-const storage even in a const method, so the cast is what selects the
  // const GetAt.
  return static_cast<const GameItemStorage&>(*storage_).GetAt(index);
}

void StorageForwarder::RemoveAt(int32_t index, bool silence) { storage_->RemoveAt(index, silence); }

void StorageForwarder::RemoveOneAt(int32_t index) { storage_->RemoveOneAt(index); }

int32_t StorageForwarder::GetFreeStacksCount() const { return storage_->GetFreeStacksCount(); }

int32_t StorageForwarder::Add(const std::string& item, int32_t count, int32_t collectedCount,
                              float durabilityMultiplier) {
  return storage_->Add(item, count, collectedCount, durabilityMultiplier);
}

void StorageForwarder::Separate(int32_t index) { storage_->Separate(index); }

void StorageForwarder::Remove(const std::string& id, int32_t count) { storage_->Remove(id, count); }

int32_t StorageForwarder::GetMaxCapacity() const { return storage_->GetMaxCapacity(); }

int32_t StorageForwarder::GetFreeStackIndex() const { return storage_->GetFreeStackIndex(); }

int32_t StorageForwarder::GetItemCountCanBeStoraged(const std::string& id) const {
  return storage_->GetItemCountCanBeStoraged(id);
}

// Not part of IStorage, so it can be called only on a forwarder or a class derived from it.
int32_t StorageForwarder::GetItemCountCanBeStoraged(int32_t idHash) const {
  return storage_->GetItemCountCanBeStoraged(idHash);
}

bool StorageForwarder::CanPlaceInInventory(const ItemCountList& items) const {
  return storage_->CanPlaceInInventory(items);
}

bool StorageForwarder::CanPlaceSomethingInInventory(const ItemCountList& items) const {
  return storage_->CanPlaceSomethingInInventory(items);
}

int32_t StorageForwarder::TrySetAt(int32_t index, const std::string& item, int32_t count, int32_t collectedCount,
                                   int32_t durability) {
  return storage_->TrySetAt(index, item, count, collectedCount, durability);
}

// The definitions are kept here as well because SetAt needs the item's stack size; storageId only
// labels the credit events.
CollectingStorageForwarder::CollectingStorageForwarder(GameItemStorage& storage, const IDefinitions& definitions,
                                                       EventManager& events, int32_t storageId)
    : StorageForwarder(storage, definitions), definitions_(&definitions), events_(&events), storageId_(storageId) {}

// Equal counts pass and mean that nothing is new. The placing operations call this before they
// touch the storage, so a refused call changes nothing.
void CollectingStorageForwarder::CheckCollected(int32_t count, int32_t collectedCount) const {
  if (collectedCount > count) throw ArgumentOutOfRangeError("collectedCount", "more collected units than units");
}

// A collected count below zero (a malformed command's) counts no unit as collected, as the
// storage's own stacks count it, and never overflows the credit.
int32_t CollectingStorageForwarder::Collected(int32_t collectedCount) { return std::max(collectedCount, 0); }

void CollectingStorageForwarder::Credit(const std::string& item, int32_t count) {
  // Callers may pass zero or less, when all placed units were collected already or fewer fitted
  // than were collected; no event is pushed then.
  if (count > 0) events_->PushEvent(OnGetItemEvent{item, count, storageId_});
}

void CollectingStorageForwarder::SetAt(int32_t index, const std::string& item, int32_t count, int32_t collectedCount,
                                       int32_t durability) {
  const GameItemDef* definition = definitions_->Get<GameItemDef>(item);
  if (definition == nullptr) throw ArgumentError("item", "item " + item);
  // The limit applies to the units passed in, without regard to what the slot already holds.
  if (count > definition->StackSize) throw ArgumentOutOfRangeError("item", "more units than the stack size");
  CheckCollected(count, collectedCount);
  // With count 8, a collectedCount of 3 credits 5, and one of -2 credits all 8.
  Credit(item, count - Collected(collectedCount));
  // No add callback runs for a slot written whole, so no add event follows.
  OwnStorage().SetAt(index, item, count, count, durability);
}

int32_t CollectingStorageForwarder::TrySetAt(int32_t index, const std::string& item, int32_t count,
                                             int32_t collectedCount, int32_t durability) {
  CheckCollected(count, collectedCount);
  // The second count stands in the place of collectedCount, which marks every unit as collected
  // inside this storage.
  const int32_t result = OwnStorage().TrySetAt(index, item, count, count, durability);
  // The credit follows what was placed, not what was asked for; a result of 0 credits nothing.
  Credit(item, result - Collected(collectedCount));
  return result;
}

int32_t CollectingStorageForwarder::Add(const std::string& item, int32_t count, int32_t collectedCount,
                                        float durabilityMultiplier) {
  CheckCollected(count, collectedCount);
  const int32_t result = OwnStorage().Add(item, count, count, durabilityMultiplier);
  // Collected units are taken to be placed first. Of 10 units with 4 collected, 7 fitting credits
  // 3; if only 3 fit, the difference is -1 and Credit ignores it.
  Credit(item, result - Collected(collectedCount));
  // Returns all units placed, collected ones included, so a caller moving items knows how many to
  // take from the source.
  return result;
}

}  // namespace cairn
