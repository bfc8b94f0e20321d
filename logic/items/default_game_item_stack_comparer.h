#pragma once
// The default order of a storage's slots: weapons, armour, consumables, resources, other items,
// then empty slots.

#include <cstdint>

#include "logic/items/game_items_stack.h"

namespace cairn {

class DefaultGameItemStackComparer {
 public:
  // -1 for no stack, 0 empty, then 5 weapon, 4 armour, 3 consumable, 2 resource, 1 any other
  // item (derived kinds count as their base kind).
  int32_t GetWeight(const GameItemsStack* stack) const;
  // Heavier first: below 0 when x goes before y.
  int32_t Compare(const GameItemsStack* x, const GameItemsStack* y) const;
};

}  // namespace cairn
