/*
 * Gathers the construction, destruction, upcasts and container registration of Commands behind
 * plain functions, in one place where the class is complete.
 */
#include "logic/commands/commands.h"

#include <utility>

#include "core/di/service_collection.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/commands_service.h"

namespace cairn {

// The base is built first, because each member's constructor then takes its module and serializer
// through it and throws when the module is absent.
Commands::Commands(di::IServiceProvider& core, CommandExecutorBase& commandsExecutor)
    : CommandFacadeBase(core, commandsExecutor) {}

Commands::~Commands() = default;

CommandFacadeBase& FacadeBase(Commands& commands) noexcept { return commands; }
const CommandFacadeBase& FacadeBase(const Commands& commands) noexcept { return commands; }

void CommandsDeleter::operator()(Commands* commands) const noexcept { delete commands; }

OwnedCommands MakeCommands(di::IServiceProvider& core, CommandExecutorBase& executor) {
  return OwnedCommands(new Commands(core, executor));
}

di::ServiceKey CommandsServiceKey() { return di::ServiceKey(typeid(Commands)); }
std::string CommandsServiceName() { return di::TypeDisplayName(typeid(Commands)); }

void AddFacadeInstance(di::ServiceCollection& services, std::shared_ptr<Commands> facade) {
  services.AddSingletonInstance<Commands>(std::move(facade));
}

std::shared_ptr<CommandFacadeBase> FacadeBasePtr(const std::shared_ptr<Commands>& facade) { return facade; }

// The temporary shared pointer is gone on return, so the reference stays valid only while another
// owner, such as the container, keeps the facade.
Commands& RequiredCommands(di::IServiceProvider& services) {
  return *services.GetRequiredService<Commands>();
}

}  // namespace cairn
