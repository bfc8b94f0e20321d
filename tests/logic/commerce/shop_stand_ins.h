#pragma once
// The stand-ins the shop cores add to the game's modules: the world the fakes answer from, and an
// experience source over it.

#include <cstdint>

#include "core/di/inject.h"
#include "core/di/service_collection_extensions.h"
#include "core/modules/module_declaration.h"
#include "tests/logic/commerce/shop_core.h"
#include "logic/survival/experience_access.h"

namespace cairn::shop_test {

class ShopWorldInstaller final : public IServiceInstaller {
 public:
  void InstallServices(di::ServiceCollection& services) override { services.AddSingleton<ShopWorld>(); }
};

class FakeShopSources final : public ISharedModule, public IExperienceModule {
 public:
  CAIRN_MODULE(FakeShopSources, "Tests.Shop.FakeShopSources");
  using CairnInterfaces = di::Interfaces<IExperienceModule>;
  using CairnInject = di::Inject<ShopWorld&>;
  explicit FakeShopSources(ShopWorld& w) : w_(&w) {}

  int32_t GetLvl() const override { return w_->Level; }

 private:
  ShopWorld* w_;
};

}  // namespace cairn::shop_test
