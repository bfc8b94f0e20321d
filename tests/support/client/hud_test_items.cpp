/*
 * Puts items into storage 0 through the game's commands and reads slots back, so that a HUD test
 * can set up and check an inventory.
 */
#include "tests/support/client/hud_test_items.h"

#include "logic/commands/commands_member.h"
#include "logic/commands/members/equipment_module_cmd.h"
#include "logic/commands/members/player_inventory_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"

namespace cairn::ui::test {

int32_t Give(Commands& commands, const char* item, int count) {
  MemberOf<StoragesModuleCmd>(commands).Add(0, item, count, 0, 1.0f);
  // Looked up by item id after the add, not taken from the add itself.
  return MemberOf<PlayerInventoryModuleCmd>(commands)->GetIndexOf(item);
}

std::string Equipped(Commands& commands, EquipType slot) {
  const auto id = MemberOf<EquipmentModuleCmd>(commands)->GetEquip(slot).ItemId();
  return id ? std::string(*id) : "(none)";
}

}  // namespace cairn::ui::test
