#pragma once
// The command facade's member for StatsTickModule, held by logic/commands/commands.h; a file that
// uses a few members reaches them through logic/commands/commands_member.h instead.

#include "logic/commands/command_facade.h"
#include "logic/survival/stamina_and_stat_ticks.h"

namespace cairn {

CAIRN_FACADE_COMMANDS(StatsTickModule, ProcessTicks);

}  // namespace cairn
