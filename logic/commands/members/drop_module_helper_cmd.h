#pragma once
// The command facade's member for DropModuleHelper, held by logic/commands/commands.h; a file that
// uses a few members reaches them through logic/commands/commands_member.h instead.

#include "logic/commands/command_facade.h"
#include "logic/items/drop_module_helper.h"

namespace cairn {

CAIRN_FACADE_COMMANDS(DropModuleHelper);

}  // namespace cairn
