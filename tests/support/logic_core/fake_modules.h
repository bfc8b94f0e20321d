#pragma once
// Fake logic modules for the logic-core tests, declared and registered exactly as real modules
// are: a stateful module with commands, a stateless one under three interfaces, one whose state
// comes through an intermediate generic base, one with an explicitly set command id, a purchase
// module, and definitions-change handlers that record the order they are called in.

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/di/inject.h"
#include "core/di/service_collection_extensions.h"
#include "core/logic/definitions_change_handler.h"
#include "core/logic/purchase_module.h"
#include "core/modules/module_declaration.h"
#include "core/modules/shared_module.h"
#include "core/modules/state_builder.h"
#include "core/random/shared_logic_random.h"
#include "core/time/shared_logic_time.h"

namespace cairn::testsupport {

// What the fakes report back; a test service installer registers one per core.
struct FakeLog {
  std::vector<std::string> DefsChanges;  // modules in the order their HandleDefsChange ran
  int32_t PingCalls = 0;
  int64_t LastClock = 0;    // the logic clock as the last Clock command saw it
  int32_t LastDraw = 0;     // the random draw the last Clock command made
  bool ThrowOnDefsChange = false;
};

class FakeServiceInstaller final : public IServiceInstaller {
 public:
  void InstallServices(di::ServiceCollection& services) override;
};

struct CounterState final : ModuleState<CounterState> {
  int32_t Value = 0;
  int32_t Calls = 0;
  CAIRN_RECORD(CounterState, "Tests.Fakes.CounterState", Class, (0, Value), (1, Calls));
};

class CounterStateBuilder final : public StateBuilder<CounterState> {
 protected:
  std::shared_ptr<CounterState> GetDefaultState() override {
    auto s = std::make_shared<CounterState>();
    s->Value = 5;
    return s;
  }
};

class CounterModule final : public SerializableModuleBase<CounterState>, public IDefinitionsChangeHandler {
 public:
  CAIRN_MODULE(CounterModule, "Tests.Fakes.CounterModule");
  using CairnStateBuilder = CounterStateBuilder;
  using CairnInterfaces = di::Interfaces<IDefinitionsChangeHandler>;
  using CairnInject = di::Inject<std::shared_ptr<CounterState>, SharedLogicTime&, SharedLogicRandom&, FakeLog&>;
  CAIRN_COMMANDS(CAIRN_COMMAND(Add), CAIRN_COMMAND(AddAndGet), CAIRN_COMMAND(Get), CAIRN_COMMAND(AddTwo),
                 CAIRN_COMMAND(Fail), CAIRN_COMMAND(Clock), CAIRN_COMMAND(Label));

  CounterModule(std::shared_ptr<CounterState> state, SharedLogicTime& time, SharedLogicRandom& random, FakeLog& log)
      : SerializableModuleBase(std::move(state)), time_(&time), random_(&random), log_(&log) {}

  CounterState& Counter() const { return State(); }

  void Add(int32_t by) {
    ++State().Calls;
    State().Value += by;
  }
  int32_t AddAndGet(int32_t by) {
    Add(by);
    return State().Value;
  }
  int32_t Get() const { return State().Value; }
  void AddTwo(int32_t a, int32_t b) {
    ++State().Calls;
    State().Value += a * 10 + b;
  }
  // Changes the state, then fails.
  void Fail() {
    ++State().Calls;
    throw std::runtime_error("counter failure");
  }
  // Records what the logic clock and the random generator give during the command.
  void Clock() {
    log_->LastClock = time_->GetTimeStamp().Value;
    log_->LastDraw = random_->Next();
  }
  std::string Label(std::string prefix, bool loud) const {
    return prefix + (loud ? "!" : "") + std::to_string(State().Value);
  }

  void HandleDefsChange() override {
    if (log_->ThrowOnDefsChange) throw std::runtime_error("defs change failure");
    log_->DefsChanges.push_back(std::string(CairnTypeName));
  }

 private:
  SharedLogicTime* time_;
  SharedLogicRandom* random_;
  FakeLog* log_;
};

struct IPingA {
  virtual ~IPingA() = default;
};
struct IPingB {
  virtual ~IPingB() = default;
};
struct IPingC : IPingB {};

// A module without state under three interfaces.
class PingModule final : public ISharedModule, public IPingA, public IPingC {
 public:
  CAIRN_MODULE(PingModule, "Tests.Fakes.PingModule");
  using CairnInterfaces = di::Interfaces<IPingA, IPingB, IPingC>;
  using CairnInject = di::Inject<FakeLog&>;
  CAIRN_COMMANDS(CAIRN_COMMAND(Ping), CAIRN_COMMAND(PingBack));

  explicit PingModule(FakeLog& log) : log_(&log) {}
  void Ping() { ++log_->PingCalls; }
  int32_t PingBack(int32_t value) {
    ++log_->PingCalls;
    return value + 1;
  }

 private:
  FakeLog* log_;
};

struct BuffsState final : ModuleState<BuffsState> {
  int32_t Stacks = 0;
  CAIRN_RECORD(BuffsState, "Tests.Fakes.BuffsState", Class, (0, Stacks));
};

// An intermediate generic base between the module and SerializableModuleBase.
template <class TState>
class BuffsContainerBase : public SerializableModuleBase<TState> {
 protected:
  using SerializableModuleBase<TState>::SerializableModuleBase;
};

class BuffsModule final : public BuffsContainerBase<BuffsState>, public IDefinitionsChangeHandler {
 public:
  CAIRN_MODULE(BuffsModule, "Tests.Fakes.BuffsModule");
  using CairnInterfaces = di::Interfaces<IDefinitionsChangeHandler>;
  using CairnInject = di::Inject<std::shared_ptr<BuffsState>, FakeLog&>;
  CAIRN_COMMANDS(CAIRN_COMMAND(Stack));

  BuffsModule(std::shared_ptr<BuffsState> state, FakeLog& log) : BuffsContainerBase(std::move(state)), log_(&log) {}
  BuffsState& Buffs() const { return State(); }
  void Stack() { ++State().Stacks; }
  void HandleDefsChange() override { log_->DefsChanges.push_back(std::string(CairnTypeName)); }

 private:
  FakeLog* log_;
};

// A stateless module one of whose commands carries an explicit id.
class ExplicitIdModule final : public ISharedModule {
 public:
  static constexpr int32_t SetId = 0x0BADF00D;
  CAIRN_MODULE(ExplicitIdModule, "Tests.Fakes.ExplicitIdModule");
  CAIRN_COMMANDS(CAIRN_COMMAND_ID(Set, SetId), CAIRN_COMMAND(Reset), CAIRN_COMMAND(Zero));

  void Set(int32_t value) { Value = value; }
  void Reset() { Value = -1; }
  void Zero() { Value = 0; }
  // Not a command: not listed.
  void Unlisted() { Value = 99; }

  int32_t Value = 0;
};

struct PurchaseState final : ModuleState<PurchaseState> {
  int32_t Granted = 0;
  CAIRN_RECORD(PurchaseState, "Tests.Fakes.PurchaseState", Class, (0, Granted));
};

// Grants "gems" (one more granted), fails on "broken" after granting, knows nothing else.
// "clock" records the logic clock and a random draw during the grant.
class FakePurchaseModule final : public SerializableModuleBase<PurchaseState>, public IPurchaseModule {
 public:
  CAIRN_MODULE(FakePurchaseModule, "Tests.Fakes.FakePurchaseModule");
  using CairnInterfaces = di::Interfaces<IPurchaseModule>;
  using CairnInject = di::Inject<std::shared_ptr<PurchaseState>, SharedLogicTime&, SharedLogicRandom&, FakeLog&>;

  FakePurchaseModule(std::shared_ptr<PurchaseState> state, SharedLogicTime& time, SharedLogicRandom& random,
                     FakeLog& log)
      : SerializableModuleBase(std::move(state)), time_(&time), random_(&random), log_(&log) {}

  PurchaseState& Purchases() const { return State(); }

  bool Purchase(const std::string& iapId) override {
    if (iapId == "gems" || iapId == "clock") {
      ++State().Granted;
      if (iapId == "clock") {
        log_->LastClock = time_->GetTimeStamp().Value;
        log_->LastDraw = random_->Next();
      }
      return true;
    }
    if (iapId == "broken") {
      ++State().Granted;
      throw std::runtime_error("grant failure");
    }
    return false;
  }

 private:
  SharedLogicTime* time_;
  SharedLogicRandom* random_;
  FakeLog* log_;
};

// The fakes' library, registered the way a game library is: one central list.
const CodeLibrary& FakeLibrary();

// A library of the modules M beside the counter module and the fakes' services:
// for a test whose own module needs a core around it.
template <class... M>
CodeLibrary CounterLibraryWith(std::string name) {
  CodeLibrary lib(std::move(name));
  (lib.AddModule<M>(), ...);
  lib.AddModule<CounterModule>();
  lib.AddServiceInstaller<FakeServiceInstaller>();
  return lib;
}

// The core's serializer in the tests: the game's byte formats.
class TestSerializer final : public SerializerBase {};

}  // namespace cairn::testsupport
