/*
 * Orders storage slots by turning each stack into a weight through a chain of casts, then
 * comparing the two weights in reverse.
 */
#include "logic/items/default_game_item_stack_comparer.h"

#include "logic/building/resource_game_item.h"
#include "logic/items/equipment_defs.h"
#include "logic/survival/consumables.h"

namespace cairn {

int32_t DefaultGameItemStackComparer::GetWeight(const GameItemsStack* stack) const {
  if (stack == nullptr) return -1;
  if (stack->IsEmpty()) return 0;
  const GameItemDef* item = stack->Item();
  if (dynamic_cast<const Weapon*>(item) != nullptr) return 5;
  if (dynamic_cast<const ArmorDef*>(item) != nullptr) return 4;
  if (dynamic_cast<const Consumables*>(item) != nullptr) return 3;
  if (dynamic_cast<const ResourceGameItem*>(item) != nullptr) return 2;
  return 1;
}

int32_t DefaultGameItemStackComparer::Compare(const GameItemsStack* x, const GameItemsStack* y) const {
  const int32_t wx = GetWeight(x);
  const int32_t wy = GetWeight(y);
  // A weapon (5) against an empty slot (0) gives -1 and goes first; two weapons give 0, whatever
  // their counts.
  return wy < wx ? -1 : (wy > wx ? 1 : 0);
}

}  // namespace cairn
