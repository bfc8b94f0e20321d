// A part of the commerce modules' registration (commerce_library_parts.h says why).
#include "logic/commerce/commerce_library_parts.h"
#include "logic/commerce/first_purchase_reward_module.h"
#include "logic/commerce/resources_trader_module.h"
#include "logic/commerce/reward_for_online_module.h"
#include "logic/commerce/unique_trade_module.h"

namespace cairn {

void AddCommerceModulesPart2(GameModules& modules) {
  modules.Add<ResourcesTraderModule>()
      .Add<RewardForOnlineModule>()
      .Add<UniqueTradeModule>()
      .Add<FirstPurchaseRewardModule>();
}

}  // namespace cairn
