#include "logic/commerce/commerce_library.h"

#include "logic/commerce/commerce_library_parts.h"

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
