#pragma once
// The command facade's member for MailStorageModule, held by logic/commands/commands.h; a file that
// uses a few members reaches them through logic/commands/commands_member.h instead.

#include "logic/commands/command_facade.h"
#include "logic/items/mail_storage_module.h"

namespace cairn {

CAIRN_FACADE_COMMANDS(MailStorageModule, CheckAllItems, SetAsSeen, AddItem, RemoveMailItem, TakeMailItem, SetIsSeen,
                      AddItemForceNewStack);

}  // namespace cairn
