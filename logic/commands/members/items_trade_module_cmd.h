#pragma once
// The command facade's member for ItemsTradeModule, held by logic/commands/commands.h; a file that
// uses a few members reaches them through logic/commands/commands_member.h instead.

#include "logic/commands/command_facade.h"
#include "logic/commerce/items_trade_module.h"

namespace cairn {

CAIRN_FACADE_COMMANDS(ItemsTradeModule, UnRegisterTrade, CompleteTrade, AddItemsFromStorage, RegisterTrade);

}  // namespace cairn
