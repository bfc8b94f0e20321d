#pragma once
// What the achievement trackers need of a module not built yet: the event of the collectable
// items.

#include <cstdint>
#include <string>

#include "core/events/event.h"

namespace cairn {

// A collectable item was added to the collection.
struct CollectableItemsUpdateEvent {
  std::string AddedItem;
  int32_t AddedCount = 0;
  CAIRN_EVENT(CollectableItemsUpdateEvent, "CommonModules");
};

}  // namespace cairn
