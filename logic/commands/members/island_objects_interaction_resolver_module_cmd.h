#pragma once
// The command facade's member for IslandObjectsInteractionResolverModule, held by
// logic/commands/commands.h; a file that uses a few members reaches them through
// logic/commands/commands_member.h instead.

#include "logic/commands/command_facade.h"
#include "logic/locations/island_objects_interaction_resolver_module.h"

namespace cairn {

CAIRN_FACADE_COMMANDS(IslandObjectsInteractionResolverModule, ProcessInteractWithNpc, ProcessInteractWithFactory);

}  // namespace cairn
