#include "logic/commerce/commerce_definition_types.h"

#include "logic/commerce/commerce_item_defs.h"
#include "logic/commerce/shop_defs.h"

namespace cairn {

void RegisterCommerceDefinitionTypes(DefinitionCatalogue& catalogue) {
  catalogue.Register<CoinsDef>();
  catalogue.Register<ShopResource>();
  catalogue.Register<PremiumShopResource>();
  catalogue.Register<PremiumTypeItem>();
  catalogue.Register<PremiumReward>();
  catalogue.Register<PremiumConstants>();
  catalogue.Register<ShopResourceConditionConfig>();
  catalogue.Register<CumulativeBoxSlot>();
  catalogue.Register<ShopResourcesRotationPool>();
  catalogue.Register<SpecialOfferTriggersConfig>();
  catalogue.Register<SpecialOfferConfig>();
}

}  // namespace cairn
