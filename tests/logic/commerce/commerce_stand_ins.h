#pragma once
// The stand-ins the commerce cores add to the game's modules: the log of what they heard, and an
// owner of item trades whose contracts the test sets.

#include <cstdint>

#include "core/di/inject.h"
#include "core/di/service_collection_extensions.h"
#include "core/modules/module_declaration.h"
#include "tests/logic/commerce/commerce_core.h"
#include "logic/commerce/items_trade_module.h"

namespace cairn::commerce_test {

class StandInLogInstaller final : public IServiceInstaller {
 public:
  void InstallServices(di::ServiceCollection& services) override { services.AddSingleton<StandInLog>(); }
};

// Holds trades by contract, as unique trades and repair contracts do, and lets go of a trade
// when it is unregistered.
class FakeTradeOwner final : public ISharedModule, public IItemsTradeOwner {
 public:
  CAIRN_MODULE(FakeTradeOwner, "Tests.Commerce.FakeTradeOwner");
  using CairnInterfaces = di::Interfaces<IItemsTradeOwner>;
  using CairnInject = di::Inject<StandInLog&>;
  explicit FakeTradeOwner(StandInLog& log) : log_(&log) {}

  bool HoldsOpenTrade(int32_t tradeId) const override { return log_->OpenContracts.contains(tradeId); }
  void OnTradeUnregistered(int32_t tradeId) override {
    log_->Unregistered.push_back(tradeId);
    log_->OpenContracts.erase(tradeId);
  }

 private:
  StandInLog* log_;
};

}  // namespace cairn::commerce_test
