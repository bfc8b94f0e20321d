/*
 * Builds the library of fake modules once, on the first call, and shares that instance with later
 * callers.
 */
#include "tests/support/logic_core/fake_modules.h"

#include "core/logic/commands_history_module.h"

namespace cairn::testsupport {

void FakeServiceInstaller::InstallServices(di::ServiceCollection& services) { services.AddSingleton<FakeLog>(); }

const CodeLibrary& FakeLibrary() {
  static const CodeLibrary library = [] {
    CodeLibrary lib("Tests.Fakes");
    lib.AddModule<CounterModule>();
    lib.AddModule<PingModule>();
    lib.AddModule<BuffsModule>();
    lib.AddModule<ExplicitIdModule>();
    lib.AddModule<FakePurchaseModule>();
    // Four of the modules above take a FakeLog& by injection, which this installer registers.
    lib.AddServiceInstaller<FakeServiceInstaller>();
    return lib;
  }();
  return library;
}

}  // namespace cairn::testsupport
