#include "logic/commands/commands.h"

#include "logic/commands/commands_member.h"

namespace cairn {

Commands::Commands(di::IServiceProvider& core, CommandExecutorBase& commandsExecutor)
    : CommandFacadeBase(core, commandsExecutor) {}

Commands::~Commands() = default;

CommandFacadeBase& FacadeBase(Commands& commands) noexcept { return commands; }
const CommandFacadeBase& FacadeBase(const Commands& commands) noexcept { return commands; }

}  // namespace cairn
