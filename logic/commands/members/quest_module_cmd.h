#pragma once
// The command facade's member for QuestModule, held by logic/commands/commands.h; a file that uses
// a few members reaches them through logic/commands/commands_member.h instead.

#include <vector>

#include "logic/commands/command_facade.h"
#include "logic/progression/quest_module.h"

namespace cairn {

CAIRN_FACADE_COMMANDS_BEGIN(QuestModule, CheckQuestsTakeRequirements, CollectReward, TakeQuest, SetQuestState,
                            CheckActiveQuestsComplete, RenewQuest, SetCompleted)
  // The module's one list, refilled by every call: a list obtained earlier changes with it. It
  // holds no saved state.
  const std::vector<const QuestConfig*>& GetActiveQuests() const { return MutableModule().GetActiveQuests(); }
CAIRN_FACADE_COMMANDS_END(QuestModule);

}  // namespace cairn
