// The cost of one command through the command processor with hash checking: after every such
// command each module state is hashed in full and the hashes folded, so the cost grows with the
// number and the size of the states, not with what the command changed.
//
// Arguments: number of stateful modules, items per state (a list of that many integers).

#include <benchmark/benchmark.h>

#include <memory>
#include <string_view>
#include <utility>

#include "bench/bench_logic_core_modules.h"
#include "bench/logic_core_doubles.h"
#include "core/hash_helper.h"
#include "core/logging/logger.h"
#include "core/logic/shared_logic_core.h"
#include "core/modules/module_declaration.h"

namespace cairn {
namespace {

using bench_logic_core::BenchName;
using bench_logic_core::g_itemsPerState;

// The first modules of the hundred, in order.
CodeLibrary MakeLibrary(int modules) {
  CodeLibrary lib("Bench");
  bench_logic_core::AddModules1(lib, modules);
  bench_logic_core::AddModules2(lib, modules);
  bench_logic_core::AddModules3(lib, modules);
  bench_logic_core::AddModules4(lib, modules);
  bench_logic_core::AddModules5(lib, modules);
  bench_logic_core::AddModules6(lib, modules);
  bench_logic_core::AddModules7(lib, modules);
  bench_logic_core::AddModules8(lib, modules);
  bench_logic_core::AddModules9(lib, modules);
  bench_logic_core::AddModules10(lib, modules);
  return lib;
}

void BM_CommandWithHashCheck(benchmark::State& state) {
  const int modules = static_cast<int>(state.range(0));
  g_itemsPerState = static_cast<int>(state.range(1));
  const CodeLibrary library = MakeLibrary(modules);
  auto settings = std::make_shared<SharedLogicSettings>(
      std::make_shared<SerializerBase>(), std::make_shared<NullLoggerFactory>(), nullptr,
      std::make_shared<SharedLogicHashMaps>(library), std::make_shared<bench::QuietAnalytics>(), std::nullopt,
      std::make_shared<bench::FixedTimer>(int64_t{4'000'000'000'000}));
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
