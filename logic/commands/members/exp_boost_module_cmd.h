#pragma once
// The command facade's member for ExpBoostModule, held by logic/commands/commands.h; a file that
// uses a few members reaches them through logic/commands/commands_member.h instead.

#include "logic/commands/command_facade.h"
#include "logic/survival/exp_boost_module.h"

namespace cairn {

CAIRN_FACADE_COMMANDS(ExpBoostModule, InitCurrentState, ResetExpBoostData, Activate, TickLogic, SetCurrentBoost,
                      OnDefsChanged);

}  // namespace cairn
