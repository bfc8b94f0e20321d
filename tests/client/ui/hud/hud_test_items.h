#pragma once
// The HUD tests' items: given into the player's inventory, and what a slot of the equipment holds.

#include <cstdint>
#include <string>

#include "logic/commands/commands.h"

namespace cairn::ui::test {

// Count units of the item into the inventory; the slot they lie in.
inline int32_t Give(Commands& commands, const char* item, int count = 1) {
  commands.StoragesModuleCommands.Add(0, item, count, 0, 1.0f);
  return commands.PlayerInventoryModuleCommands->GetIndexOf(item);
}

// The item id in the equipment slot, "(none)" for an empty one.
inline std::string Equipped(Commands& commands, EquipType slot) {
  const auto id = commands.EquipmentModuleCommands->GetEquip(slot).ItemId();
  return id ? std::string(*id) : "(none)";
}

}  // namespace cairn::ui::test
