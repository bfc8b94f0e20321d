#pragma once
// The HUD tests' items: given into the player's inventory, and what a slot of the equipment holds.

#include <cstdint>
#include <string>

#include "logic/items/item_types.h"

namespace cairn {
class Commands;
}

namespace cairn::ui::test {

// Count units of the item into the inventory; the slot they lie in.
int32_t Give(Commands& commands, const char* item, int count = 1);

// The item id in the equipment slot, "(none)" for an empty one.
std::string Equipped(Commands& commands, EquipType slot);

}  // namespace cairn::ui::test
