// A part of the commerce modules' registration (commerce_library_parts.h says why).
#include "logic/commerce/commerce_library_parts.h"

namespace cairn {

void AddCommerceModulesPart2(GameModules& modules) {
  modules.Add<ResourcesTraderModule>()
      .Add<RewardForOnlineModule>()
      .Add<UniqueTradeModule>()
      .Add<FirstPurchaseRewardModule>();
}

}  // namespace cairn
