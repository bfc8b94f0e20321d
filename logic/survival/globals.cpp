#include "logic/survival/globals.h"

namespace cairn {

bool Globals::IsPremium() const {
  // A core without a premium module (the game has none yet) can never be premium.
  const IPremiumStatus* premium = premium_.Value();
  return premium != nullptr && premium->IsActive();
}

void GlobalsInstaller::InstallServices(di::ServiceCollection& serviceCollection) {
  serviceCollection.AddSingleton<Globals>();
}

}  // namespace cairn
