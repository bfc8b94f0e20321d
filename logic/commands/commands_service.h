#pragma once
// The facade for a file that holds it without its header: made and destroyed, and as a
// container's service (the key is the facade's type, which only a file with the complete facade
// can name).

#include <memory>
#include <string>

#include "core/di/service_provider.h"

namespace cairn {

class Commands;
class CommandExecutorBase;
class CommandFacadeBase;
namespace di {
class ServiceCollection;
}  // namespace di

// Destroys a facade where it is complete.
struct CommandsDeleter {
  void operator()(Commands* commands) const noexcept;
};
using OwnedCommands = std::unique_ptr<Commands, CommandsDeleter>;
// A new facade over a core and its executor (as the Commands constructor).
OwnedCommands MakeCommands(di::IServiceProvider& core, CommandExecutorBase& executor);

// The facade's key in a container, and its name in errors.
di::ServiceKey CommandsServiceKey();
std::string CommandsServiceName();
// The facade as a collection's singleton under its own type (absent: std::invalid_argument), and
// the facade as its base sharing its ownership (absent: null); the start-up's chain finds these
// by the facade's type (client/boot/facade_service.h).
void AddFacadeInstance(di::ServiceCollection& services, std::shared_ptr<Commands> facade);
std::shared_ptr<CommandFacadeBase> FacadeBasePtr(const std::shared_ptr<Commands>& facade);
// The container's facade; di::ServiceNotRegisteredError when it has none.
Commands& RequiredCommands(di::IServiceProvider& services);

}  // namespace cairn
