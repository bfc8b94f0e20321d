#pragma once
// The facade as a container's service, for a file that holds the facade without its header: the
// key is the facade's type, which only a file with the complete facade can name.

#include <string>

#include "core/di/service_provider.h"

namespace cairn {

class Commands;

// The facade's key in a container, and its name in errors.
di::ServiceKey CommandsServiceKey();
std::string CommandsServiceName();
// The container's facade; di::ServiceNotRegisteredError when it has none.
Commands& RequiredCommands(di::IServiceProvider& services);

}  // namespace cairn
