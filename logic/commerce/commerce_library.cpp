#include "logic/commerce/commerce_library.h"

#include "logic/commerce/commerce_library_parts.h"

// The command delegates made here read their arguments through the formats; the headers are the
// library's whole list, as a module's registration needs the modules it is given complete.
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

void RegisterCommerceModules(GameModules modules) {
  modules.Add<MoneyModule>()
      .Add<ItemsTradeModule>()
      .Add<RewardCollectModule>()
      .Add<PremiumModule>()
      .Add<ShopModule>();
  AddCommerceModulesPart1(modules);
  AddCommerceModulesPart2(modules);
}

}  // namespace cairn
