/*
 * Adds the commerce modules to the game's registrations, five directly and the others through two
 * parts.
 */
#include "logic/commerce/commerce_library.h"

#include "logic/commerce/commerce_library_parts.h"
#include "logic/commerce/items_trade_module.h"
#include "logic/commerce/money_module.h"
#include "logic/commerce/premium_module.h"
#include "logic/commerce/reward_collect_module.h"
#include "logic/commerce/shop_module.h"

namespace cairn {

void RegisterCommerceModules(GameModules modules) {
  modules.Add<MoneyModule>()
      .Add<ItemsTradeModule>()
      .Add<RewardCollectModule>()
      .Add<PremiumModule>()
      .Add<ShopModule>();
  // The parts take this same object by reference, so their modules follow the five above.
  AddCommerceModulesPart1(modules);
  AddCommerceModulesPart2(modules);
}

}  // namespace cairn
