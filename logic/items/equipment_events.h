#pragma once
// Events of the equipment (storage 1) that other item modules push or hear: the storages
// module announces moves in and out of the equipment, and the player inventory resizes its bag
// slots when the bag slot changes.

#include "core/events/event.h"
#include "logic/items/game_items_stack.h"

namespace cairn {

// The equipment changed; its bonuses are already recalculated.
struct EquipmentChangeEvent {
  CAIRN_EVENT(EquipmentChangeEvent, "CommonModules");
};

// A quick-use slot changed.
struct FastUsageSlotChangeEvent {
  CAIRN_EVENT(FastUsageSlotChangeEvent, "CommonModules");
};

// The bag slot changed: Stack is its new content, empty when the bag was taken off. (The name
// is the game's own.)
struct BugChangeEvent {
  GameItemsStack Stack;
  CAIRN_EVENT(BugChangeEvent, "CommonModules");
};

}  // namespace cairn
