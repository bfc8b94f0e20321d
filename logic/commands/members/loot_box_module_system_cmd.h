#pragma once
// The command facade's member for LootBoxModuleSystem, held by logic/commands/commands.h; a file
// that uses a few members reaches them through logic/commands/commands_member.h instead.

#include "logic/commands/command_facade.h"
#include "logic/items/loot_box_module.h"

namespace cairn {

CAIRN_FACADE_COMMANDS(LootBoxModuleSystem, OpenFromMail, OpenFromStorage);

}  // namespace cairn
