#pragma once
// The game's command facade (logic/commands/command_facade.h has how a member is made). Members
// stand in descending order of their module's type hash, the order in which the core sorts its
// modules; each module's member is added here with the module.

#include "core/logic/commands_history_module.h"
#include "core/logic/definitions_changes_handler_module.h"
#include "logic/commands/command_facade.h"

namespace cairn {

class Commands final : public CommandFacadeBase {
 public:
  Commands(di::IServiceProvider& core, CommandExecutorBase& commandsExecutor)
      : CommandFacadeBase(core, commandsExecutor) {}

  // SharedLogic.CommandsHistoryModule, type hash 691995873.
  CAIRN_FACADE_MEMBER_BEGIN(CommandsHistoryModule)
  // The definitions version the saved state was last adapted to; no command runs.
  int32_t GetDefinitionsVersion() const { return Get().GetDefinitionsVersion(); }
  CAIRN_FACADE_MEMBER_END(CommandsHistoryModule);

  // SharedLogic.Core.Modules.DefinitionsChangesHandlerModule, type hash -1999830320: does all its
  // work when the core creates it; the member only holds it.
  CAIRN_FACADE_MEMBER(DefinitionsChangesHandlerModule);
};

}  // namespace cairn
