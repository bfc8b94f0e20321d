#pragma once
// The command facade's member for BuffsModule, held by logic/commands/commands.h; a file that uses
// a few members reaches them through logic/commands/commands_member.h instead.

#include <cstdint>

#include "logic/commands/command_facade.h"
#include "logic/survival/buffs_module.h"

namespace cairn {

CAIRN_FACADE_COMMANDS_BEGIN(BuffsModule, AddBuffForPlayer, RemoveBuffForPlayer, Tick)
  int32_t CreateContainerForBot() const { return MutableModule().CreateContainerForBot(); }
  void RemoveContainerForBot(int32_t containerId) const { MutableModule().RemoveContainerForBot(containerId); }
  bool AddBuffForBot(WithIdItemHashName buffId, int32_t containerId) const {
    return MutableModule().AddBuffForBot(buffId, containerId);
  }
  void RemoveBuffForBot(WithIdItemHashName buffId, int32_t containerId) const {
    MutableModule().RemoveBuffForBot(buffId, containerId);
  }
  void TickBot() const { MutableModule().TickBot(); }
CAIRN_FACADE_COMMANDS_END(BuffsModule);

}  // namespace cairn
