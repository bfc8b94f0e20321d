/*
 * Counts and spends items across the storages the player can reach. Counting, spending and the
 * slot search all start from GetAllStoragesOnCurrentLocation, so they share one order, and the
 * list is rebuilt on each call to follow the player's location. The locations and building modules
 * are looked up lazily and may be absent, in which case the queries fall back to the inventory or
 * to zero.
 */
#include "logic/items/resources_spend_module.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "logic/items/player_inventory_module.h"

namespace cairn {

IStorage* ResourcesSpendModule::Resolve(int32_t id) const {
  IStorage* storage = storages_->GetById(id);
  // Throwing here spares the callers a null test on each pointer.
  if (storage == nullptr) throw std::out_of_range("no storage is registered under the box id " + std::to_string(id));
  return storage;
}

List<int32_t> ResourcesSpendModule::GetAllStoragesOnCurrentLocation() const {
  List<int32_t> ids{PlayerInventoryModule::PlayerInventoryId};
  const LocationsGeneratorModule* locations = locations_.Value();
  const IBuildingCounts* building = building_.Value();
  // Boxes join only when both modules exist and the player is at home; otherwise the inventory is
  // the whole list.
  if (locations != nullptr && building != nullptr && locations->IsOnHomeLocation())
    for (int32_t id : building->GetAllBoxContainersOnCurrentLocation()) ids.push_back(id);
  return ids;
}

List<IStorage*> ResourcesSpendModule::GetAllPlayerStoragesOnCurrentLocation() const {
  List<IStorage*> storages;
  for (int32_t id : GetAllStoragesOnCurrentLocation()) storages.push_back(Resolve(id));
  return storages;
}

int32_t ResourcesSpendModule::GetCountInPlayerStorages(const std::string& reqimentID) const {
  int32_t sum = 0;
  for (const IStorage* storage : GetAllPlayerStoragesOnCurrentLocation()) sum += storage->Count(reqimentID);
  return sum;
}

bool ResourcesSpendModule::HaveAllResources(const Dictionary<std::string, int32_t>& requirements) const {
  // Needs can be tested one by one because the ids are unique map keys, so no two needs claim the
  // same units.
  for (const auto& [id, count] : requirements)
    if (GetCountInPlayerStorages(id) < count) return false;
  return true;
}

bool ResourcesSpendModule::TrySpendResources(const Dictionary<std::string, int32_t>& requirements) {
  struct Take {
    // Points at a key of requirements, which outlives the plan.
    const std::string* Id;
    IStorage* Storage;
    int32_t Count;
  };
  const List<IStorage*> storages = GetAllPlayerStoragesOnCurrentLocation();
  // Every count is read before anything is removed; each id occurs once, so the plan holds.
  std::vector<Take> plan;
  for (const auto& [id, count] : requirements) {
    int32_t need = count;
    for (IStorage* storage : storages) {
      // A need of 10 with 6 in the inventory and 8 in the first box plans 6, then 4, and later
      // boxes are not asked. A storage without the item gets an entry of 0, so Remove must accept
      // that count.
      const int32_t take = std::min(storage->Count(id), need);
      plan.push_back({&id, storage, take});
      need -= take;
      if (need <= 0) break;
    }
    // Leaving here discards the plan, including the entries of needs that were already covered.
    if (need > 0) return false;
  }
  // Removal goes through IStorage, so each storage applies its own rules and reports.
  for (const Take& take : plan) take.Storage->Remove(*take.Id, take.Count);
  return true;
}

bool ResourcesSpendModule::AnyExistsInPlayerStoragesOnHome(const List<std::string>& reqimentIDs) const {
  if (storages_->IsStorageContainsAnyItem(PlayerInventoryModule::PlayerInventoryId, reqimentIDs)) return true;
  const IBuildingCounts* building = building_.Value();
  if (building == nullptr) return false;
  // These are the boxes of the home location wherever the player is now, unlike the list used for
  // counting and spending.
  for (int32_t id : building->GetAllBoxContainersOnHomeLocation())
    if (storages_->IsStorageContainsAnyItem(id, reqimentIDs)) return true;
  return false;
}

std::optional<std::pair<IStorage*, int32_t>> ResourcesSpendModule::GetStorageWithItem(const std::string& id) const {
  for (IStorage* storage : GetAllPlayerStoragesOnCurrentLocation()) {
    const List<GameItemsStack>& stacks = storage->GetAllElements();
    for (size_t slot = 0; slot < stacks.size(); ++slot) {
      const GameItemsStack& stack = stacks[slot];
      // An absent id compares unequal to the text, so it needs no test of its own. The returned
      // index is valid only within the storage returned with it.
      if (!stack.IsEmpty() && stack.ItemId() == std::string_view(id) && stack.Count != 0)
        return std::make_pair(storage, static_cast<int32_t>(slot));
    }
  }
  return std::nullopt;
}

List<IStorage*> ResourcesSpendModule::GetAllStoragesOnHomeLocation() const {
  List<IStorage*> storages{Resolve(PlayerInventoryModule::PlayerInventoryId)};
  if (const IBuildingCounts* building = building_.Value())
    for (int32_t id : building->GetAllBoxContainersOnCurrentLocation()) storages.push_back(Resolve(id));
  return storages;
}

int32_t ResourcesSpendModule::GetOwnLimit(const std::string& configID) const {
  const IBuildingCounts* building = building_.Value();
  return building == nullptr ? 0 : building->GetOwnLimit(configID);
}

int32_t ResourcesSpendModule::GetFullOwnCount(const std::string& configID) const {
  const IBuildingCounts* building = building_.Value();
  // Adds held and built units: 2 in reachable storages and 3 built give 5. Without a building
  // module only the held units count.
  return GetCountInPlayerStorages(configID) +
         (building == nullptr ? 0 : building->GetBuiltCount(configID, false, false));
}

}  // namespace cairn
