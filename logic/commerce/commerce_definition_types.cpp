/*
 * Enters the commerce record classes in the definition catalogue, one Register call per class.
 */
#include "logic/commerce/commerce_definition_types.h"

#include "core/defs/definition_registration.h"
#include "logic/commerce/commerce_item_defs.h"
#include "logic/commerce/shop_defs.h"
#include "logic/commerce/trader_defs.h"

namespace cairn {

// Fills the caller's catalogue in place and returns nothing. Each class is passed as a template
// argument, so its definition has to be included here, while the header gets by with a forward
// declaration of the catalogue.
void RegisterCommerceDefinitionTypes(DefinitionCatalogue& catalogue) {
  // CoinsDef comes from commerce_item_defs.h, the header for item kinds that other modules tell
  // apart by class.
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
  catalogue.Register<RevivalTraderConstants>();
  catalogue.Register<ResourcesTraderConstants>();
  catalogue.Register<ResourcesTraderType>();
  catalogue.Register<ResourcesTrader>();
  catalogue.Register<ResourcesTradersGoods>();
  catalogue.Register<ResourcesTraderGoodVariant>();
  catalogue.Register<ResourcesTraderConversionRate>();
  catalogue.Register<RewardForOnline>();
  catalogue.Register<UniqueTrade>();
  catalogue.Register<FirstPurchaseRewardDefinition>();
  catalogue.Register<RewardForOnlineConditions>();
}

}  // namespace cairn
