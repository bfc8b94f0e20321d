#include "tests/support/client/hud_test_items.h"

#include "logic/commands/commands.h"

namespace cairn::ui::test {

int32_t Give(Commands& commands, const char* item, int count) {
  commands.StoragesModuleCommands.Add(0, item, count, 0, 1.0f);
  return commands.PlayerInventoryModuleCommands->GetIndexOf(item);
}

std::string Equipped(Commands& commands, EquipType slot) {
  const auto id = commands.EquipmentModuleCommands->GetEquip(slot).ItemId();
  return id ? std::string(*id) : "(none)";
}

}  // namespace cairn::ui::test
