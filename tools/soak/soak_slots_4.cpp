/*
 * Runs the fourth batch of member types through AddMember, handing the caller's two vectors by
 * reference to each expanded call. The batch comes from CAIRN_SOAK_MEMBERS_4, and the includes
 * bring in the command headers its entries rely on.
 */
#include "tools/soak/soak_slots.h"

#include "logic/commands/members/buffs_module_cmd.h"
#include "logic/commands/members/controlled_drop_provider_cmd.h"
#include "logic/commands/members/damage_post_processor_module_cmd.h"
#include "logic/commands/members/decor_abilities_module_buff_handler_cmd.h"
#include "logic/commands/members/drop_module_helper_cmd.h"
#include "logic/commands/members/history_data_provider_module_cmd.h"
#include "logic/commands/members/in_hand_craft_module_cmd.h"
#include "logic/commands/members/items_abilities_handler_cmd.h"
#include "logic/commands/members/items_cooldown_module_cmd.h"
#include "logic/commands/members/level_up_module_cmd.h"
#include "logic/commands/members/loader_tips_module_cmd.h"
#include "logic/commands/members/loot_box_module_system_cmd.h"
#include "logic/commands/members/permanent_buffs_container_cmd.h"
#include "logic/commands/members/pets_abilities_modifiers_module_cmd.h"
#include "logic/commands/members/pets_module_cmd.h"
#include "logic/commands/members/player_inventory_module_cmd.h"
#include "logic/commands/members/rate_us_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/commands/members/system_news_module_cmd.h"
#include "logic/commands/members/time_of_day_module_cmd.h"
#include "logic/commands/members/trigger_check_module_cmd.h"

namespace cairn::soak {

// Neither vector is cleared or resized in this body itself; both go straight on to AddMember, so
// the caller keeps ownership and must keep them alive for the call.
void AddSlots4(std::vector<Slot>& out, std::vector<std::string>& names) {
#define CAIRN_SOAK_ADD(M) AddMember<M, M##Cmd>(out, names);
  // The calls expand as consecutive statements, so they run in the order of the list; reordering
  // entries reorders the AddMember calls.
  CAIRN_SOAK_MEMBERS_4(CAIRN_SOAK_ADD)
#undef CAIRN_SOAK_ADD
}

}  // namespace cairn::soak
