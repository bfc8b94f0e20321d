#pragma once
// Fake modules for the executor, save and facade tests: a tally module whose commands cover
// every argument and result shape, a second stateful module so that mismatch reports can list
// one class and not another, and a purchase module. Hooks let a test make the two cores of a
// double executor differ (the call counter tells the first core's run from the second's), or
// issue commands from inside a running one.

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/di/inject.h"
#include "core/formats/formats.h"
#include "core/logic/commands_history_module.h"
#include "core/logic/purchase_module.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/modules/state_builder.h"
#include "tests/support/logic_core/core_kit.h"
#include "tests/support/logic_core/fake_modules.h"

namespace cairn::exectest {

struct MarkState final : ModuleState<MarkState> {
  int32_t Marks = 0;
  CAIRN_RECORD(MarkState, "Tests.Executors.MarkState", Class, (0, Marks));
};

struct TallyState final : ModuleState<TallyState> {
  int32_t X = 0;
  int32_t Y = 0;
  CAIRN_RECORD(TallyState, "Tests.Executors.TallyState", Class, (0, X), (1, Y));
};

struct WalletState final : ModuleState<WalletState> {
  int32_t Gems = 0;
  CAIRN_RECORD(WalletState, "Tests.Executors.WalletState", Class, (0, Gems));
};

// Set by tests; every test resets them (Reset()).
struct Hooks {
  // Replaces Set's plain assignment; call counts Set calls from 1 over all cores.
  static inline std::function<void(TallyState&, MarkState&, int32_t x, int32_t y, int call)> OnSet;
  // Runs inside the Poke command.
  static inline std::function<void()> OnPoke;
  // Answers a grant of "gems" (call counts grants from 1 over all cores); grants when unset.
  static inline std::function<bool(int call)> Grant;
  static inline int SetCalls = 0;
  static inline int GrantCalls = 0;
  static inline int PokeCalls = 0;

  static void Reset() {
    OnSet = nullptr;
    OnPoke = nullptr;
    Grant = nullptr;
    SetCalls = GrantCalls = PokeCalls = 0;
  }
};

class MarkModule final : public SerializableModuleBase<MarkState> {
 public:
  CAIRN_MODULE(MarkModule, "Tests.Executors.MarkModule");
  using CairnInject = di::Inject<std::shared_ptr<MarkState>>;
  CAIRN_COMMANDS(CAIRN_COMMAND(Mark));

  explicit MarkModule(std::shared_ptr<MarkState> state) : SerializableModuleBase(std::move(state)) {}
  MarkState& Marks() const { return State(); }
  void Mark() { ++State().Marks; }
};

class TallyModule final : public SerializableModuleBase<TallyState> {
 public:
  CAIRN_MODULE(TallyModule, "Tests.Executors.TallyModule");
  using CairnInject = di::Inject<std::shared_ptr<TallyState>, MarkModule&>;
  CAIRN_COMMANDS(CAIRN_COMMAND(Add), CAIRN_COMMAND(Set), CAIRN_COMMAND(Bump), CAIRN_COMMAND(Fail),
                 CAIRN_COMMAND(Poke), CAIRN_COMMAND(Describe), CAIRN_COMMAND(IsOdd), CAIRN_COMMAND(Note));

  TallyModule(std::shared_ptr<TallyState> state, MarkModule& marks)
      : SerializableModuleBase(std::move(state)), marks_(&marks) {}

  TallyState& Tally() const { return State(); }

  int32_t Add(int32_t by) {
    State().X += by;
    return State().X;
  }
  void Set(int32_t x, int32_t y) {
    const int call = ++Hooks::SetCalls;
    if (Hooks::OnSet) {
      Hooks::OnSet(State(), marks_->Marks(), x, y, call);
      return;
    }
    State().X = x;
    State().Y = y;
  }
  void Bump() { ++State().Y; }
  // Changes the state, then fails.
  void Fail() {
    ++State().X;
    throw std::runtime_error("tally failure");
  }
  void Poke() {
    ++Hooks::PokeCalls;
    if (Hooks::OnPoke) Hooks::OnPoke();
  }
  std::string Describe(std::string prefix, bool loud, int64_t times) const {
    return prefix + (loud ? "!" : "") + std::to_string(times * State().X);
  }
  bool IsOdd() const { return State().X % 2 != 0; }
  // Y becomes the text's length, or -1 for none.
  void Note(Nullable<std::string> text) { State().Y = text ? static_cast<int32_t>(text->size()) : -1; }

  // Direct reads (not commands).
  int32_t Peek() const { return State().X; }
  int32_t PeekSum(int32_t extra) const { return State().X + State().Y + extra; }

 private:
  MarkModule* marks_;
};

class WalletModule final : public SerializableModuleBase<WalletState>, public IPurchaseModule {
 public:
  CAIRN_MODULE(WalletModule, "Tests.Executors.WalletModule");
  using CairnInterfaces = di::Interfaces<IPurchaseModule>;
  using CairnInject = di::Inject<std::shared_ptr<WalletState>>;

  explicit WalletModule(std::shared_ptr<WalletState> state) : SerializableModuleBase(std::move(state)) {}
  WalletState& Wallet() const { return State(); }

  bool Purchase(const std::string& iapId) override {
    if (iapId != "gems") return false;
    const int call = ++Hooks::GrantCalls;
    if (Hooks::Grant && !Hooks::Grant(call)) return false;
    State().Gems += 10;
    return true;
  }
};

// The three modules above, made once (in the test-support library).
const CodeLibrary& ExecutorLibrary();

inline int32_t TallyId(std::string_view method) {
  return testsupport::CommandId(TallyModule::CairnTypeName, method);
}

template <class... A>
CommandParams::value_type Args(const A&... args) {
  const SerializerBase s;
  return CommandParams::value_type{s.Serialize<A>(args)...};
}

// A saved game whose history holds lastId as the last command's number at time lastTime.
inline ModuleStateList SaveWithHistory(int8_t lastId, int64_t lastTime) {
  auto history = std::make_shared<CommandsHistoryData>();
  history->LastCommandId = lastId;
  history->LastCommandTimeStamp = SharedLogicTimeStamp(lastTime);
  history->DefinitionsVersion = 0;
  return ModuleStateList{history};
}

}  // namespace cairn::exectest
