// The cost of one command through the command processor with hash checking: after every such
// command each module state is hashed in full and the hashes folded, so the cost grows with the
// number and the size of the states, not with what the command changed.
//
// Arguments: number of stateful modules, items per state (a list of that many integers).

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string_view>
#include <utility>

#include "core/hash_helper.h"
#include "core/logging/logger.h"
#include "core/logic/shared_logic_core.h"
#include "core/modules/module_declaration.h"

namespace cairn {
namespace {

int g_itemsPerState = 0;

template <int I>
struct BenchName {
  static constexpr auto Make(std::string_view prefix, std::string_view suffix) {
    std::array<char, 64> out{};
    size_t n = 0;
    for (char c : prefix) out[n++] = c;
    out[n++] = static_cast<char>('0' + (I / 100) % 10);
    out[n++] = static_cast<char>('0' + (I / 10) % 10);
    out[n++] = static_cast<char>('0' + I % 10);
    for (char c : suffix) out[n++] = c;
    return std::pair{out, n};
  }
  static constexpr auto StateText = Make("Bench.Module", "State");
  static constexpr auto ModuleText = Make("Bench.Module", "");
  static constexpr std::string_view State{StateText.first.data(), StateText.second};
  static constexpr std::string_view Module{ModuleText.first.data(), ModuleText.second};
};

template <int I>
struct BenchState final : ModuleState<BenchState<I>> {
  int32_t Value = 0;
  List<int32_t> Items;
  CAIRN_RECORD(BenchState, BenchName<I>::State, Class, (0, Value), (1, Items));
};

template <int I>
class BenchBuilder final : public StateBuilder<BenchState<I>> {
 protected:
  std::shared_ptr<BenchState<I>> GetDefaultState() override {
    auto s = std::make_shared<BenchState<I>>();
    for (int k = 0; k < g_itemsPerState; ++k) s->Items.push_back(k * 7 + I);
    return s;
  }
};

template <int I>
class BenchModule final : public SerializableModuleBase<BenchState<I>> {
 public:
  using CairnModuleSelf = BenchModule;
  static constexpr std::string_view CairnTypeName = BenchName<I>::Module;
  using CairnInject = di::Inject<std::shared_ptr<BenchState<I>>>;
  using CairnStateBuilder = BenchBuilder<I>;
  CAIRN_COMMANDS(CAIRN_COMMAND(Increment));
  explicit BenchModule(std::shared_ptr<BenchState<I>> s) : SerializableModuleBase<BenchState<I>>(std::move(s)) {}
  void Increment() { ++this->State().Value; }
};

template <int... I>
CodeLibrary MakeLibrary(int modules, std::integer_sequence<int, I...>) {
  CodeLibrary lib("Bench");
  ((I < modules ? (lib.AddModule<BenchModule<I>>(), 0) : 0), ...);
  return lib;
}

class FarFutureTimer final : public SystemTimer {
 public:
  SharedLogicTimeStamp GetTimeStamp() override { return int64_t{4'000'000'000'000}; }
};

class NullAnalytics final : public IAnalyticsEventHandler {
 public:
  void TrackEvent(const std::string&, const std::vector<std::pair<std::string, std::string>>&,
                  std::chrono::system_clock::time_point) override {}
};

void BM_CommandWithHashCheck(benchmark::State& state) {
  const int modules = static_cast<int>(state.range(0));
  g_itemsPerState = static_cast<int>(state.range(1));
  const CodeLibrary library = MakeLibrary(modules, std::make_integer_sequence<int, 100>{});
  auto settings = std::make_shared<SharedLogicSettings>(
      std::make_shared<SerializerBase>(), std::make_shared<NullLoggerFactory>(), nullptr,
      std::make_shared<SharedLogicHashMaps>(library), std::make_shared<NullAnalytics>(), std::nullopt,
      std::make_shared<FarFutureTimer>());
  SharedLogicCore core(settings);
  const int32_t id = HashHelper::ComputeMethodHash(BenchName<0>::Module, "Increment");
  int8_t number = 0;
  for (auto _ : state) {
    number = static_cast<int8_t>(number + 1);
    auto r = core.ProcessCommand<CommandResult<TVoid>, TVoid>(CommandData::Create(1000, number, id));
    if (r.ResultCode != CommandResultCode::Success) state.SkipWithError("command refused");
    benchmark::DoNotOptimize(r.Hash);
  }
  state.counters["states"] = modules + 1;  // plus the command history
  state.counters["items"] = g_itemsPerState;
}

BENCHMARK(BM_CommandWithHashCheck)
    ->Args({1, 0})
    ->Args({10, 0})
    ->Args({30, 0})
    ->Args({100, 0})
    ->Args({30, 16})
    ->Args({30, 256})
    ->Args({30, 4096});

}  // namespace
}  // namespace cairn
