// A part of the commerce modules' registration (commerce_library_parts.h says why).
#include "logic/commerce/commerce_library_parts.h"
#include "logic/commerce/external_offer_module.h"
#include "logic/commerce/purchase_module.h"
#include "logic/commerce/revival_trader_module.h"
#include "logic/commerce/shop_rotation_module.h"
#include "logic/commerce/special_offer_module.h"

namespace cairn {

// RegisterCommerceModules calls this after adding its own five modules and before part 2, so the
// six modules here stand between those two groups. Moving a line changes the order of
// registration.
void AddCommerceModulesPart1(GameModules& modules) {
  modules.Add<ShopRotationModule>()
      .Add<SpecialOfferModule>()
      .Add<SpecialOfferTriggersModule>()
      .Add<PurchaseModule>()
      .Add<ExternalOfferModule>()
      .Add<RevivalTraderModule>();
}

}  // namespace cairn
