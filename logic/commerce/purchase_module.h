#pragma once
// The grant of a store purchase: the core's purchase processor hands in the bought product id at
// the purchase's time, and this module finds the premium entry or shop entry sold under it,
// announces the purchase and grants the entry. A premium entry wins over a shop entry of the
// same product id. It keeps no state.

#include <string>

#include "core/defs/definitions.h"
#include "core/di/inject.h"
#include "core/events/event.h"
#include "core/events/event_manager.h"
#include "core/logic/purchase_module.h"
#include "core/logic/typed_logger.h"
#include "core/modules/module_declaration.h"
#include "core/modules/shared_module.h"
#include "logic/commerce/premium_module.h"
#include "logic/commerce/shop_module.h"

namespace cairn {

// Pushed once per granted store purchase, before the grant.
struct PurchaseEvent {
  std::string InappId;
  CAIRN_EVENT(PurchaseEvent, "CommonModules");
};

class PurchaseModule final : public ISharedModule, public IPurchaseModule {
 public:
  CAIRN_MODULE(PurchaseModule, "CommonModules.PurchaseModule");
  using CairnInterfaces = di::Interfaces<IPurchaseModule>;
  using CairnInject = di::Inject<const IDefinitions&, EventManager&, Logger<PurchaseModule>, ShopModule&, PremiumModule&>;

  PurchaseModule(const IDefinitions& definitions, EventManager& events, Logger<PurchaseModule> logger,
                 ShopModule& shop, PremiumModule& premium)
      : definitions_(&definitions), events_(&events), logger_(std::move(logger)), shop_(&shop), premium_(&premium) {}

  // True when the product names an entry and it was granted; an unknown product is logged.
  bool Purchase(const std::string& iapId) override;
  bool PurchaseForIOS(const std::string& iapId) { return Purchase(iapId); }

 private:
  const IDefinitions* definitions_;
  EventManager* events_;
  Logger<PurchaseModule> logger_;
  ShopModule* shop_;
  PremiumModule* premium_;
};

}  // namespace cairn
