#pragma once
// The command facade's member for DefinitionsChangesHandlerModule, held by
// logic/commands/commands.h; a file that uses a few members reaches them through
// logic/commands/commands_member.h instead.

#include "logic/commands/command_facade.h"
#include "core/logic/definitions_changes_handler_module.h"

namespace cairn {

CAIRN_FACADE_COMMANDS(DefinitionsChangesHandlerModule);

}  // namespace cairn
