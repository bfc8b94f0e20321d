#pragma once
// The command facade's member for DailyQuestsModule, held by logic/commands/commands.h; a file that
// uses a few members reaches them through logic/commands/commands_member.h instead.

#include "logic/commands/command_facade.h"
#include "logic/progression/daily_quests_module.h"

namespace cairn {

CAIRN_FACADE_COMMANDS(DailyQuestsModule, ClearAdsMark, CompleteQuest, ResetSkipPoints, Validate, TryTakeRewards,
                      TryResetQuest, FullReset);

}  // namespace cairn
