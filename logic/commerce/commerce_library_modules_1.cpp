// A part of the commerce modules' registration (commerce_library_parts.h says why).
#include "logic/commerce/commerce_library_parts.h"

namespace cairn {

void AddCommerceModulesPart1(GameModules& modules) {
  modules.Add<ShopRotationModule>()
      .Add<SpecialOfferModule>()
      .Add<SpecialOfferTriggersModule>()
      .Add<PurchaseModule>()
      .Add<ExternalOfferModule>()
      .Add<RevivalTraderModule>();
}

}  // namespace cairn
