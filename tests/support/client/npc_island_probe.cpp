#include "tests/support/client/npc_island_probe.h"

#include "logic/commands/commands.h"
#include "logic/survival/stats.h"
#include "tests/support/client/character_island.h"

namespace cairn::testsupport {

float PlayerHealth(CharacterIsland& isle) {
  return isle.Game.Facade().PlayerStatModuleCommands->GetStatValue(Stats::Health);
}

bool ArmPlayer(CharacterIsland& isle, const char* item) {
  Commands& commands = isle.Game.Facade();
  commands.StoragesModuleCommands.Add(0, item, 1, 0, 1.0f);
  commands.EquipmentModuleCommands.EquipWeapon(0, commands.PlayerInventoryModuleCommands->GetIndexOf(item));
  const Weapon* held = commands.EquipmentModuleCommands->GetMainHandWeapon();
  return held != nullptr && held->Id == item;
}

void TallyCommands(CharacterIsland& isle, CommandTally& tally) {
  LocalGame& game = isle.Game;
  game.Facade().OnCommandEnd() += Action<>([&tally, &game] {
    ++tally.Commands;
    if (!game.CoresAgree()) ++tally.Disagreements;
  });
}

}  // namespace cairn::testsupport
