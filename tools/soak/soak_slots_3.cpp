/*
 * Instantiates AddMember for the third batch of member types, pairing each type in
 * CAIRN_SOAK_MEMBERS_3 with the type whose name adds Cmd. The list macro takes another macro as
 * its argument and applies it to the entries, so the function body has no calls of its own to
 * read.
 */
#include "tools/soak/soak_slots.h"

#include "logic/commands/members/after_attack_process_module_cmd.h"
#include "logic/commands/members/building_module_cmd.h"
#include "logic/commands/members/commands_history_module_cmd.h"
#include "logic/commands/members/daily_quests_module_cmd.h"
#include "logic/commands/members/daily_rewards_module_cmd.h"
#include "logic/commands/members/default_stats_module_cmd.h"
#include "logic/commands/members/exp_boost_module_cmd.h"
#include "logic/commands/members/external_offer_module_cmd.h"
#include "logic/commands/members/island_maps_module_cmd.h"
#include "logic/commands/members/mail_storage_module_cmd.h"
#include "logic/commands/members/missing_items_check_module_cmd.h"
#include "logic/commands/members/player_stamina_module_cmd.h"
#include "logic/commands/members/premium_rewards_module_cmd.h"
#include "logic/commands/members/reward_for_online_module_cmd.h"
#include "logic/commands/members/shop_rotation_module_cmd.h"
#include "logic/commands/members/stats_tick_module_cmd.h"
#include "logic/commands/members/storages_names_module_cmd.h"
#include "logic/commands/members/temporary_stats_resolver_cmd.h"
#include "logic/commands/members/tick_modules_aggregator_cmd.h"
#include "logic/commands/members/unique_trade_module_cmd.h"
#include "logic/commands/members/wipe_check_module_cmd.h"

namespace cairn::soak {

void AddSlots3(std::vector<Slot>& out, std::vector<std::string>& names) {
// The ## operator glues Cmd to the entry's name, so an entry Foo would expand to AddMember<Foo,
// FooCmd>(out, names); and both types must be declared by then.
#define CAIRN_SOAK_ADD(M) AddMember<M, M##Cmd>(out, names);
  // No semicolon follows because the macro body already ends in one.
  CAIRN_SOAK_MEMBERS_3(CAIRN_SOAK_ADD)
#undef CAIRN_SOAK_ADD
}

}  // namespace cairn::soak
