#pragma once
// Events of the equipment (storage 1) that other item modules push or hear: the storages
// module announces moves in and out of the equipment (EquipmentChangeEvent,
// FastUsageSlotChangeEvent: data-less, so declared with the bus in core/events/logic_events.h),
// and the player inventory resizes its bag slots when the bag slot changes.

#include "core/events/event.h"
#include "core/events/logic_events.h"
#include "logic/items/game_items_stack.h"

namespace cairn {

// The bag slot changed: Stack is its new content, empty when the bag was taken off. (The name
// is the game's own.)
struct BugChangeEvent {
  GameItemsStack Stack;
  CAIRN_EVENT(BugChangeEvent, "CommonModules");
};

}  // namespace cairn
