#pragma once
// The command facade's member for InHandCraftModule, held by logic/commands/commands.h; a file that
// uses a few members reaches them through logic/commands/commands_member.h instead.

#include "logic/commands/command_facade.h"
#include "logic/crafting/in_hand_craft_module.h"

namespace cairn {

CAIRN_FACADE_COMMANDS(InHandCraftModule, Craft);

}  // namespace cairn
