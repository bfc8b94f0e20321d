/*
 * Finds a kind's total by a linear search on its id, replaces or appends the entry, and then
 * announces the increase.
 */
#include "logic/progression/collectable_items_module.h"

#include <algorithm>

namespace cairn {

int32_t CollectableItemsModule::GetCount(const std::string& itemId) const {
  const auto& items = State().Items;
  const auto it = std::find_if(items.begin(), items.end(), [&](const CollectableCount& e) { return e.Key == itemId; });
  return it == items.end() ? 0 : it->Value;
}

void CollectableItemsModule::IncreaseCounter(const CollectableItemDefinition& def, int32_t count) {
  auto& items = State().Items;
  const auto it = std::find_if(items.begin(), items.end(), [&](const CollectableCount& e) { return e.Key == def.Id; });
  if (it != items.end())
    *it = CollectableCount{def.Id, it->Value + count};
  else
    items.push_back({def.Id, count});
  // The event carries the amount added and not the new total: going from 3 to 5 sends 2.
  events_->PushEvent(CollectableItemsUpdateEvent{def.Id, count});
}

CAIRN_STATE_TYPE_ENTRY(CollectableItemsModuleState);

}  // namespace cairn
