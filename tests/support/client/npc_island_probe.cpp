#include "tests/support/client/npc_island_probe.h"

#include "logic/commands/commands.h"
#include "logic/survival/stats.h"
#include "tests/support/client/character_island.h"

namespace cairn::testsupport {

float PlayerHealth(CharacterIsland& isle) {
  return isle.Game.Facade().PlayerStatModuleCommands->GetStatValue(Stats::Health);
}

}  // namespace cairn::testsupport
