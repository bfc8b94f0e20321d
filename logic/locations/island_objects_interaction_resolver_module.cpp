/*
 * Turns interactions with island objects into inventory changes and events. Resource drops and
 * pets both go through AddToInventory, which stores what fits and announces both parts. Those item
 * events are pushed before the caller's finishing event. Nothing is remembered between calls.
 */
#include "logic/locations/island_objects_interaction_resolver_module.h"

#include <stdexcept>

#include "core/containers/dictionary.h"
#include "logic/crafting/broken_factories_module.h"
#include "logic/locations/island_object_defs.h"

namespace cairn {

void IslandObjectsInteractionResolverModule::ProcessInteractWithNpc(const std::string& configId) {
  events_->PushEvent(InteractNpcEvent{configId});
}

void IslandObjectsInteractionResolverModule::ProcessInteractWithFactory(int32_t factoryId,
                                                                        const std::string& configId) {
  // A missing module counts as not broken here, so the factory's own event is pushed instead of an
  // exception.
  BrokenFactoriesModule* broken = broken_.Value();
  if (broken != nullptr && broken->IsFabriqueBroken(factoryId)) {
    events_->PushEvent(InteractWithPrebuildEvent{configId});
  } else {
    events_->PushEvent(InteractWithFactoryEvent{configId});
  }
}

int32_t IslandObjectsInteractionResolverModule::AddToInventory(const std::string& itemId, int32_t count,
                                                               float durabilityMult) {
  const GameItemDef* item = nullptr;
  if (!definitions_->TryGetValue<GameItemDef>(itemId, item)) throw KeyNotFoundError("'" + itemId + "' is no item");
  // Storage 0 is the player inventory. The answer may be less than count, which is why both
  // branches below can run.
  const int32_t added = storages_->Add(0, itemId, count, 0, durabilityMult);
  // With count 5 and 3 added, the first pair of events carries 3 and the second 2. A full fit
  // skips the second pair, and no fit at all skips the first.
  if (added > 0) {
    events_->PushEvent(HarvestItemEvent{itemId, added});
    events_->PushEvent(PlacedDropToPlayerInventoryEvent{added, item});
  }
  if (added < count) {
    events_->PushEvent(NotHarvestItemEvent{itemId, count - added});
    events_->PushEvent(NotAddedDropToPlayerInventoryEvent{count - added, item});
  }
  return added;
}

void IslandObjectsInteractionResolverModule::ProcessInteractWithPet(const std::string& petId,
                                                                    const std::string& locationId,
                                                                    const std::string&) {
  const int32_t added = AddToInventory(petId, 1, 1.0f);
  // Pushed on failure too, with IsSuccessful false when the inventory had no room.
  events_->PushEvent(FinishInteractWithPetEvent{petId, locationId, added == 1});
}

void IslandObjectsInteractionResolverModule::OnFinishInteractWith(const std::string& id,
                                                                  const std::string& locationId,
                                                                  const std::string& variantId) {
  const IslandPrefabs* resource = nullptr;
  if (!definitions_->TryGetValue<IslandPrefabs>(id, resource))
    throw KeyNotFoundError("'" + id + "' is no resource object (IslandPrefabs)");
  // Rolled once, so the stored items and the announced list come from the same result.
  const DropResult drop = drops_->GetDrop(resource->DropId);
  for (const DropResultItem& item : drop.Items) AddToInventory(item.ID, item.Count, item.DurabilityMult);
  events_->PushEvent(InteractResourceEvent{id});
  // Carries the whole roll, not what fitted: if 5 were rolled and 3 stored, the event still lists
  // 5.
  events_->PushEvent(FinishInteractEvent{id, locationId, drop.Items, variantId});
}

int32_t IslandObjectsInteractionResolverModule::GetItemCountInDrop(const std::string& id,
                                                                   const std::string& itemId) const {
  const IslandPrefabs* resource = nullptr;
  if (!definitions_->TryGetValue<IslandPrefabs>(id, resource)) return 0;
  // The first matching entry answers, and counts are not summed: entries of 2 and 3 for one item
  // give 2.
  for (const DropModule::DropResult& possible : drops_->GetAllPossibleDrop(resource->DropId))
    if (possible.Id == itemId) return possible.Count;
  return 0;
}

}  // namespace cairn
