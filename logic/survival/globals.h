#pragma once
// A small service for modules that only need the premium flag (energy refresh, traders,
// quests), so that they need not depend on the premium module itself.

#include <memory>

#include "core/di/inject.h"
#include "core/di/lazy_dependency.h"
#include "core/di/service_collection.h"
#include "core/modules/module_declaration.h"
#include "logic/commerce/premium_status.h"

namespace cairn {

class Globals {
 public:
  using CairnInject = di::Inject<di::LazyDependency<IPremiumStatus>>;
  explicit Globals(di::LazyDependency<IPremiumStatus> premium) : premium_(std::move(premium)) {}

  // Whether premium is active now; never in a core without a premium module.
  bool IsPremium() const;

 private:
  di::LazyDependency<IPremiumStatus> premium_;
};

// Registers Globals as a singleton of every core.
class GlobalsInstaller final : public IServiceInstaller {
 public:
  void InstallServices(di::ServiceCollection& serviceCollection) override;
};

}  // namespace cairn
