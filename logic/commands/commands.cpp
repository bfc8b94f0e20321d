#include "logic/commands/commands.h"

namespace cairn {

Commands::Commands(di::IServiceProvider& core, CommandExecutorBase& commandsExecutor)
    : CommandFacadeBase(core, commandsExecutor) {}

Commands::~Commands() = default;

}  // namespace cairn
