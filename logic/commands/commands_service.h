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
// The container's facade; di::ServiceNotRegisteredError when it has none.
Commands& RequiredCommands(di::IServiceProvider& services);

}  // namespace cairn
