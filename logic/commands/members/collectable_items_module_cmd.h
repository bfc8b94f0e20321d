#pragma once
// The command facade's member for CollectableItemsModule, held by logic/commands/commands.h; a file
// that uses a few members reaches them through logic/commands/commands_member.h instead.

#include "logic/commands/command_facade.h"
#include "logic/progression/collectable_items_module.h"

namespace cairn {

CAIRN_FACADE_COMMANDS(CollectableItemsModule);

}  // namespace cairn
