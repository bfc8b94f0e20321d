/*
 * Works out how much of each item a location can yield at best and picks a location to send the
 * player to for a given resource. The figures build up in three steps: the largest count per drop
 * table, the sum over the spawnables of a variant, and the largest sum over the variants of a
 * location. Each step keeps its tables in a cache and hands out references into it.
 */
#include "logic/locations/location_resources_module.h"

#include <algorithm>

#include "core/logging/logger.h"
#include "logic/locations/island_maps.h"
#include "logic/locations/island_object_defs.h"

namespace cairn {

const Dictionary<std::string, int32_t>& LocationResourcesModule::GetMaxDropValues(const std::string& dropId) const {
  if (const auto* cached = maxDrops_.Find(dropId)) return *cached;
  Dictionary<std::string, int32_t> table;
  for (const DropModule::DropResult& entry : drops_->GetAllPossibleDrop(dropId)) {
    int32_t& count = table[entry.Id];
    // Keeps the largest single result: wood 2, wood 5 and stone 1 give wood 5 and stone 1.
    count = std::max(count, entry.Count);
  }
  maxDrops_.Add(dropId, std::move(table));
  // Returns the cached copy, since the local table has been moved from and ends with the call.
  return maxDrops_.At(dropId);
}

const Dictionary<std::string, int32_t>& LocationResourcesModule::GetVariantResources(const std::string& variant) const {
  const LocationResourcesVariantDef* def = nullptr;
  // Looked up before the cache, so an unknown variant throws even if a table for it was cached
  // earlier.
  if (!definitions_->TryGetValue<LocationResourcesVariantDef>(variant, def))
    throw KeyNotFoundError("no LocationResourcesVariantDef has the id '" + variant + "'");
  if (const auto* cached = variants_.Find(variant)) return *cached;
  Dictionary<std::string, int32_t> table;
  for (const auto& [spawnableId, placement] : def->ResourcesPool) {
    const IWithIdItemDefinition* record = nullptr;
    if (!definitions_->TryGetValue<IWithIdItemDefinition>(spawnableId, record))
      throw KeyNotFoundError("no IslandSpawnable has the id '" + spawnableId + "'");
    std::string dropId;
    if (const auto* mob = dynamic_cast<const EnemyConfig*>(record)) {
      // A mob without drops adds nothing; for the others only the first drop table counts.
      if (mob->DropId.empty()) continue;
      dropId = mob->DropId.front();
    } else if (const auto* resource = dynamic_cast<const IslandPrefabs*>(record)) {
      dropId = resource->DropId;
    } else if (const auto* chest = dynamic_cast<const IslandChests*>(record)) {
      dropId = chest->DropTableID;
    } else {
      // Other kinds of spawnable have no drop table to read and are skipped.
      continue;
    }
    // Spawnables of one variant stand together, so their maxima add up: a tree with wood 5 and a
    // chest with wood 3 give wood 8.
    for (const auto& [item, count] : GetMaxDropValues(dropId)) table[item] += count;
  }
  variants_.Add(variant, std::move(table));
  return variants_.At(variant);
}

const Dictionary<std::string, int32_t>& LocationResourcesModule::GetLocationResources(const std::string& locationId) const {
  if (const auto* cached = locations_.Find(locationId)) return *cached;
  const Location* location = nullptr;
  if (!definitions_->TryGetValue<Location>(locationId, location))
    throw KeyNotFoundError("no Location has the id '" + locationId + "'");
  Dictionary<std::string, int32_t> table;
  for (const auto& [variant, weight] : location->ResourcesVariants) {
    for (const auto& [item, count] : GetVariantResources(variant)) {
      int32_t& kept = table[item];
      // An island gets one variant, so variants compete instead of adding up: wood 8 in one and 3
      // in another give 8. The weight plays no part, so a rare variant counts fully.
      kept = std::max(kept, count);
    }
  }
  locations_.Add(locationId, std::move(table));
  return locations_.At(locationId);
}

std::string LocationResourcesModule::GetLocationIdWithResource(const std::string& resourceId,
                                                               const std::vector<const Location*>& locations) const {
  std::string bestId;
  int32_t bestCount = 0;
  int32_t bestOrder = -1;
  for (const Location* location : locations) {
    const int32_t* count = GetLocationResources(location->Id).Find(resourceId);
    if (count == nullptr) continue;
    LogInformation(logger_.Get(), "location " + location->Id + " with order " +
                                      std::to_string(location->AsResourceSourceOrder) + " has " +
                                      std::to_string(*count) + " " + resourceId);
    // The first location with a positive count is taken whatever its order. A later one must have
    // strictly more and an order no higher: after count 5 at order 2, count 6 at order 2 wins,
    // while count 9 at order 3 and count 3 at order 1 do not. The sequence of the input therefore
    // matters.
    if (*count > bestCount && (location->AsResourceSourceOrder <= bestOrder || bestId.empty())) {
      bestId = location->Id;
      bestCount = *count;
      bestOrder = location->AsResourceSourceOrder;
    }
  }
  LogInformation(logger_.Get(), "result : " + resourceId + "/" + std::to_string(bestCount) + "/" + bestId + "/" +
                                    std::to_string(bestOrder));
  // Empty when no location yields the resource.
  return bestId;
}

}  // namespace cairn
