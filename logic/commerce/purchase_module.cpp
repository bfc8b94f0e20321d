/*
 * Looks a product id up among the premium entries, then the shop entries, and hands the first
 * match to the module that grants it.
 */
#include "logic/commerce/purchase_module.h"

namespace cairn {

bool PurchaseModule::Purchase(const std::string& iapId) {
  for (const PremiumShopResource* entry : AllOrNone<PremiumShopResource>(*definitions_)) {
    if (entry->InappID != iapId) continue;
    events_->PushEvent(PurchaseEvent{iapId});
    // The first match decides: a false answer here does not fall through to the shop entries.
    return premium_->ProcessPurchase(entry);
  }
  for (const ShopResource* entry : AllOrNone<ShopResource>(*definitions_)) {
    if (entry->InappID != iapId) continue;
    events_->PushEvent(PurchaseEvent{iapId});
    return shop_->ProcessPurchase(entry);
  }
  logger_.Error("InApp -" + iapId + "- not exist in defs");
  return false;
}

}  // namespace cairn
