/*
 * Covers the sixth batch of member types by expanding CAIRN_SOAK_MEMBERS_6 into AddMember calls
 * that share the same out and names vectors.
 */
#include "tools/soak/soak_slots.h"

#include "logic/commands/members/attack_post_process_module_cmd.h"
#include "logic/commands/members/broken_factories_module_cmd.h"
#include "logic/commands/members/customization_module_cmd.h"
#include "logic/commands/members/damage_pre_processor_module_cmd.h"
#include "logic/commands/members/death_module_cmd.h"
#include "logic/commands/members/decor_abilities_module_cmd.h"
#include "logic/commands/members/definitions_changes_handler_module_cmd.h"
#include "logic/commands/members/dialogue_module_cmd.h"
#include "logic/commands/members/diary_module_cmd.h"
#include "logic/commands/members/equipment_module_cmd.h"
#include "logic/commands/members/experience_module_cmd.h"
#include "logic/commands/members/false_random_module_cmd.h"
#include "logic/commands/members/global_map_travel_module_cmd.h"
#include "logic/commands/members/motor_bike_trade_fixer_module_cmd.h"
#include "logic/commands/members/player_permanent_buffs_stats_tracker_module_cmd.h"
#include "logic/commands/members/quest_items_module_cmd.h"
#include "logic/commands/members/special_offer_module_cmd.h"
#include "logic/commands/members/work_benches_module_cmd.h"

namespace cairn::soak {

void AddSlots6(std::vector<Slot>& out, std::vector<std::string>& names) {
// The macro is defined just before its use and undefined right after, so the short name can be
// defined again elsewhere, even if several of these sources are compiled as one unit.
#define CAIRN_SOAK_ADD(M) AddMember<M, M##Cmd>(out, names);
  // A new entry in this list needs its own type and its Cmd type visible here, usually through
  // another include above; otherwise the expanded template arguments name unknown types and the
  // build stops.
  CAIRN_SOAK_MEMBERS_6(CAIRN_SOAK_ADD)
#undef CAIRN_SOAK_ADD
}

}  // namespace cairn::soak
