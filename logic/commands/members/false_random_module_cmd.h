#pragma once
// The command facade's member for FalseRandomModule, held by logic/commands/commands.h; a file that
// uses a few members reaches them through logic/commands/commands_member.h instead.

#include <string>

#include "logic/commands/command_facade.h"
#include "logic/progression/false_random_module.h"

namespace cairn {

CAIRN_FACADE_COMMANDS_BEGIN(FalseRandomModule)
  // One roll of the named random. It draws from the logic random generator and changes the
  // module's memory, neither of which is saved, hashed or replayed; the processor reseeds the
  // generator at every command, so nothing a later command computes changes.
  bool GetRandomTemporary(const std::string& randomId, float startValue) const {
    return MutableModule().GetRandomTemporary(randomId, startValue);
  }
CAIRN_FACADE_COMMANDS_END(FalseRandomModule);

}  // namespace cairn
