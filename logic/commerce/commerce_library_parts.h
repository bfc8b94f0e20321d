#pragma once
// The commerce modules' registration is split over a few files: every module's Add builds its
// commands' delegates and its state's binary and JSON forms, and one file with all of them was
// among the slowest units of the build. commerce_library.cpp adds the first modules itself, the
// parts the rest, in the list's order. The delegates read their arguments through the formats, and
// a module's registration needs the modules it is given complete, so this header includes the
// formats and the library's whole list; only the library's own files include it.

#include "logic/game_modules.h"
#include "core/formats/formats.h"
#include "logic/commerce/external_offer_module.h"
#include "logic/commerce/first_purchase_reward_module.h"
#include "logic/commerce/items_trade_module.h"
#include "logic/commerce/money_module.h"
#include "logic/commerce/premium_module.h"
#include "logic/commerce/purchase_module.h"
#include "logic/commerce/resources_trader_module.h"
#include "logic/commerce/revival_trader_module.h"
#include "logic/commerce/reward_collect_module.h"
#include "logic/commerce/reward_for_online_module.h"
#include "logic/commerce/shop_module.h"
#include "logic/commerce/shop_rotation_module.h"
#include "logic/commerce/special_offer_module.h"
#include "logic/commerce/unique_trade_module.h"

namespace cairn {

void AddCommerceModulesPart1(GameModules& modules);
void AddCommerceModulesPart2(GameModules& modules);

}  // namespace cairn
