#pragma once
// The command facade's member for PlayerAttackModule, held by logic/commands/commands.h; a file
// that uses a few members reaches them through logic/commands/commands_member.h instead.

#include "logic/commands/command_facade.h"
#include "logic/survival/player_attack_module.h"

namespace cairn {

CAIRN_FACADE_COMMANDS(PlayerAttackModule, CreateAttackForAttackInfo, ApplyAfterAttackEffect, CreateAttack,
                      CreateReverseAttack);

}  // namespace cairn
