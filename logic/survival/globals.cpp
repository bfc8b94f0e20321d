#include "logic/survival/globals.h"

#include <stdexcept>

namespace cairn {

bool Globals::IsPremium() const {
  const IPremiumStatus* premium = premium_.Value();
  if (premium == nullptr) throw std::logic_error("the premium status is asked of a core without a premium module");
  return premium->IsActive();
}

void GlobalsInstaller::InstallServices(di::ServiceCollection& serviceCollection) {
  serviceCollection.AddSingleton<Globals>();
}

}  // namespace cairn
