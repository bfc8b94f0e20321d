#pragma once
// The command facade's member for TickModulesAggregator, held by logic/commands/commands.h; a file
// that uses a few members reaches them through logic/commands/commands_member.h instead.

#include <cstdint>
#include <functional>

#include "logic/commands/command_facade.h"
#include "logic/survival/driver_modules.h"

namespace cairn {

CAIRN_FACADE_COMMANDS_BEGIN(TickModulesAggregator, Tick)
  // Which tickables want a tick now, as the list Tick takes; changes no saved state (the list is
  // the module's own, overwritten by the next call).
  const List<int32_t>& NeedTick(const std::function<bool(cairn::TickMode)>& modeChecker,
                                const std::function<bool()>& isPlayerAliveOnScene) const {
    return MutableModule().NeedTick(modeChecker, isPlayerAliveOnScene);
  }
CAIRN_FACADE_COMMANDS_END(TickModulesAggregator);

}  // namespace cairn
