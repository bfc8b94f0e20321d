/*
 * Builds a Commands facade over a core and its executor, and owns it.
 */
#include "tests/logic/commands/owned_facade.h"

#include "logic/commands/commands.h"

namespace cairn::testsupport {

OwnedFacade::OwnedFacade(di::IServiceProvider& core, CommandExecutorBase& executor)
    : _facade(std::make_unique<Commands>(core, executor)) {}

// Defined here, where Commands is a complete type, because unique_ptr needs that to delete it.
OwnedFacade::~OwnedFacade() = default;

}  // namespace cairn::testsupport
