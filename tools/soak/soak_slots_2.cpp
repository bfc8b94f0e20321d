/*
 * Makes the slots of part 2, which TheCatalogue appends straight after those of part 1.
 */
#include "tools/soak/soak_slots.h"

#include "logic/commands/members/drop_module_cmd.h"
#include "logic/commands/members/global_map_region_module_cmd.h"
#include "logic/commands/members/island_objects_interaction_resolver_module_cmd.h"
#include "logic/commands/members/location_objects_module_cmd.h"
#include "logic/commands/members/motorcycle_module_cmd.h"
#include "logic/commands/members/player_health_module_cmd.h"
#include "logic/commands/members/player_stat_module_cmd.h"
#include "logic/commands/members/resources_trader_module_cmd.h"
#include "logic/commands/members/stat_bonus_module_cmd.h"
#include "logic/commands/members/storages_sorting_module_cmd.h"
#include "logic/commands/members/weekly_quests_module_cmd.h"

namespace cairn::soak {

void AddSlots2(std::vector<Slot>& out, std::vector<std::string>& names) {
// Pasting Cmd onto the name pairs each module with its facade member: DropModule goes with
// DropModuleCmd. A name without such a type does not compile.
#define CAIRN_SOAK_ADD(M) AddMember<M, M##Cmd>(out, names);
  CAIRN_SOAK_MEMBERS_2(CAIRN_SOAK_ADD)
#undef CAIRN_SOAK_ADD
}

}  // namespace cairn::soak
