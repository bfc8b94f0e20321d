#pragma once
// The two events every storage shares.

#include <cstdint>
#include <string>

#include "core/events/event.h"

namespace cairn {

// The content of a storage changed: 0 the player inventory, 1 the equipment, 2 and up a
// registered storage.
struct StorageChangeEvent {
  int32_t InventoryId = 0;
  CAIRN_EVENT(StorageChangeEvent, "CommonModules");
};

// The player obtained Count new units of an item, which went into storage StorageId. Units are
// reported once: a unit counts as collected from then on, wherever it is moved.
struct OnGetItemEvent {
  std::string ItemId;
  int32_t Count = 0;
  int32_t StorageId = 0;
  CAIRN_EVENT(OnGetItemEvent, "CommonModules");
};

}  // namespace cairn
