/*
 * Makes the slots of part 1 by expanding its member list into one AddMember call per member, which
 * appends to the lists that TheCatalogue passes in.
 */
#include "tools/soak/soak_slots.h"

#include "logic/commands/members/banners_module_cmd.h"
#include "logic/commands/members/collectable_items_module_cmd.h"
#include "logic/commands/members/items_init_module_cmd.h"
#include "logic/commands/members/items_trade_module_cmd.h"
#include "logic/commands/members/items_using_module_cmd.h"
#include "logic/commands/members/location_resources_module_cmd.h"
#include "logic/commands/members/money_module_cmd.h"
#include "logic/commands/members/no_temporary_stats_resolver_cmd.h"
#include "logic/commands/members/not_controlled_drop_provider_cmd.h"
#include "logic/commands/members/player_attack_module_cmd.h"
#include "logic/commands/members/player_damage_receive_module_cmd.h"
#include "logic/commands/members/quest_module_cmd.h"
#include "logic/commands/members/recipes_module_cmd.h"
#include "logic/commands/members/resources_spend_module_cmd.h"
#include "logic/commands/members/revival_trader_module_cmd.h"
#include "logic/commands/members/special_offer_triggers_module_cmd.h"
#include "logic/commands/members/statistic_module_cmd.h"
#include "logic/commands/members/tutorial_quest_module_cmd.h"

namespace cairn::soak {

void AddSlots1(std::vector<Slot>& out, std::vector<std::string>& names) {
// X(QuestModule) becomes AddMember<QuestModule, QuestModuleCmd>(out, names). The Cmd type comes
// from the headers included above, so a member added to this part needs its header here as well.
#define CAIRN_SOAK_ADD(M) AddMember<M, M##Cmd>(out, names);
  CAIRN_SOAK_MEMBERS_1(CAIRN_SOAK_ADD)
#undef CAIRN_SOAK_ADD
}

}  // namespace cairn::soak
