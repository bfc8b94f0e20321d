#include "tests/support/logic_core/fake_modules.h"

#include "core/logic/commands_history_module.h"
#include "tests/support/logic_core/test_formats.h"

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
    lib.AddStateBuilder<CounterStateBuilder>();
    lib.AddStateBuilder<BuffsStateBuilder>();
    lib.AddStateBuilder<PurchaseStateBuilder>();
    lib.AddServiceInstaller<FakeServiceInstaller>();
    InstallTestFormat<CounterState>();
    InstallTestFormat<BuffsState>();
    InstallTestFormat<PurchaseState>();
    InstallTestFormat<CommandsHistoryData>();
    return lib;
  }();
  return library;
}

}  // namespace cairn::testsupport

namespace cairn::formats {
template <>
Bytes Write<testsupport::CounterState>(const testsupport::CounterState& value) {
  return testsupport::WriteState<testsupport::CounterState>(value);
}
template <>
testsupport::CounterState Read<testsupport::CounterState>(std::span<const std::byte> data) {
  auto state = testsupport::ReadState<testsupport::CounterState>(data);
  testsupport::CounterState out;
  out.Value = static_cast<const testsupport::CounterState&>(*state).Value;
  out.Calls = static_cast<const testsupport::CounterState&>(*state).Calls;
  return out;
}
}  // namespace cairn::formats
