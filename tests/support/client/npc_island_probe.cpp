/*
 * Reads and drives the player's logic through the island's command facade, so that callers need
 * none of its headers. Changes go through the facade's command members, and results are read back
 * from the logic state afterwards.
 */
#include "tests/support/client/npc_island_probe.h"

#include "logic/commands/commands_member.h"
#include "logic/commands/members/equipment_module_cmd.h"
#include "logic/commands/members/player_inventory_module_cmd.h"
#include "logic/commands/members/player_stat_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/survival/stats.h"
#include "tests/support/client/character_island.h"

namespace cairn::testsupport {

float PlayerHealth(CharacterIsland& isle) {
  return MemberOf<PlayerStatModuleCmd>(isle.Game.Facade())->GetStatValue(Stats::Health);
}

bool ArmPlayer(CharacterIsland& isle, const char* item) {
  Commands& commands = isle.Game.Facade();
  MemberOf<StoragesModuleCmd>(commands).Add(0, item, 1, 0, 1.0f);
  // The index is looked up after the Add above, since the item has no place in the inventory to
  // find before it.
  MemberOf<EquipmentModuleCmd>(commands).EquipWeapon(0, MemberOf<PlayerInventoryModuleCmd>(commands)->GetIndexOf(item));
  const Weapon* held = MemberOf<EquipmentModuleCmd>(commands)->GetMainHandWeapon();
  return held != nullptr && held->Id == item;
}

void TallyCommands(CharacterIsland& isle, CommandTally& tally) {
  LocalGame& game = isle.Game;
  // Joins the handlers already subscribed. Both captures are references, and nothing here
  // unsubscribes.
  FacadeBase(game.Facade()).OnCommandEnd() += Action<>([&tally, &game] {
    ++tally.Commands;
    if (!game.CoresAgree()) ++tally.Disagreements;
  });
}

}  // namespace cairn::testsupport
