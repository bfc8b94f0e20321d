/*
 * Expands the fifth batch, CAIRN_SOAK_MEMBERS_5, into one AddMember call per application of the
 * local macro. Types are fixed at compile time as template arguments, so a changed entry takes
 * effect only after a rebuild.
 */
#include "tools/soak/soak_slots.h"

#include "logic/commands/members/achievement_module_cmd.h"
#include "logic/commands/members/add_mob_module_cmd.h"
#include "logic/commands/members/ads_npc_module_cmd.h"
#include "logic/commands/members/attack_pre_process_module_cmd.h"
#include "logic/commands/members/death_trade_invitation_module_cmd.h"
#include "logic/commands/members/energy_module_cmd.h"
#include "logic/commands/members/fake_interaction_module_cmd.h"
#include "logic/commands/members/first_purchase_reward_module_cmd.h"
#include "logic/commands/members/hunger_and_thirst_module_cmd.h"
#include "logic/commands/members/items_abilities_module_cmd.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/commands/members/period_buff_container_cmd.h"
#include "logic/commands/members/phrases_module_cmd.h"
#include "logic/commands/members/premium_module_cmd.h"
#include "logic/commands/members/quest_trader_module_cmd.h"
#include "logic/commands/members/recipe_categories_module_cmd.h"
#include "logic/commands/members/reward_collect_module_cmd.h"
#include "logic/commands/members/session_start_system_module_cmd.h"
#include "logic/commands/members/shop_module_cmd.h"
#include "logic/commands/members/spawn_trigger_module_cmd.h"

namespace cairn::soak {

void AddSlots5(std::vector<Slot>& out, std::vector<std::string>& names) {
// An entry has to end in a plain identifier for the paste to work: Foo gives FooCmd, whereas
// Foo<int> would try to join > with Cmd and fail to compile. This definition must also precede the
// list's use below.
#define CAIRN_SOAK_ADD(M) AddMember<M, M##Cmd>(out, names);
  CAIRN_SOAK_MEMBERS_5(CAIRN_SOAK_ADD)
#undef CAIRN_SOAK_ADD
}

}  // namespace cairn::soak
