#pragma once
// The command facade's member for CommandsHistoryModule, held by logic/commands/commands.h; a file
// that uses a few members reaches them through logic/commands/commands_member.h instead.

#include <cstdint>

#include "logic/commands/command_facade.h"
#include "core/logic/commands_history_module.h"

namespace cairn {

CAIRN_FACADE_COMMANDS_BEGIN(CommandsHistoryModule)
  // The definitions version the saved state was last adapted to; no command runs.
  int32_t GetDefinitionsVersion() const { return Get().GetDefinitionsVersion(); }
CAIRN_FACADE_COMMANDS_END(CommandsHistoryModule);

}  // namespace cairn
