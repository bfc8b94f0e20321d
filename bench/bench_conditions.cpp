// Offer conditions: compiling one when the configuration is applied, and evaluating it at each
// check. An evaluation must not allocate: the evaluation benchmark counts the allocations made
// on this thread during the timed loop and fails when there are any.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <exception>
#include <memory>
#include <span>
#include <string>

#include "allocation_counter.h"
#include "core/logging/logger.h"
#include "logic/commerce/conditions/condition_compiler.h"
#include "logic/commerce/conditions/condition_program_environment.h"

namespace cairn {
namespace {

using namespace conditions;

// Times two stages of one condition text: turning it into a program, and running that program
// against an environment of registered variables and functions. Both benchmarks share the text
// below, so their figures describe the same condition. The execution benchmark registers every
// name the text uses, compiles once outside the timing, and reuses that one program and
// environment in each iteration.
constexpr const char* kCondition =
    "{ if (playerLevel < 5 || !tutorialCompleted) { return false } "
    "return !IsOfferClaimed(\"starter_pack_for_new_players\") && (isPremium || packageName == \"com.cairn.game\") }";

class SilentLogger final : public ILogger {
 public:
  void Log(LogLevel, EventId, const std::exception*, const LogFormatter&) override {}
  bool IsEnabled(LogLevel) const override { return false; }
  IDisposable* BeginScope(IDisposable*) override { return nullptr; }
};

void BM_ConditionCompile(benchmark::State& state) {
  for (auto _ : state) {
    // The program is local to the iteration, so its destruction is timed along with the compile.
    CompiledConditionProgram program = ConditionCompiler::Compile(kCondition);
    benchmark::DoNotOptimize(program);
  }
}
BENCHMARK(BM_ConditionCompile);

void BM_ConditionExecute(benchmark::State& state) {
  ConditionProgramEnvironment env(std::make_shared<SilentLogger>());
  const std::string package = "com.cairn.game";
  // These values let the condition run to its end: 12 < 5 and !true both fail, so the early return
  // is skipped; the offer is unclaimed, and with isPremium false the result rests on the
  // packageName comparison.
  env.RegisterVariable("playerLevel", [] { return ConditionValue::FromNumber(12); });
  env.RegisterVariable("tutorialCompleted", [] { return ConditionValue::True; });
  env.RegisterVariable("isPremium", [] { return ConditionValue::False; });
  // The lambda holds a reference, so package must stay alive for every Execute call.
  env.RegisterVariable("packageName", [&package] { return ConditionValue::FromString(package); });
  env.RegisterFunction("IsOfferClaimed", 1, [](std::span<const ConditionValue, 8> a) {
    return ConditionValue::FromBool(a[0].StringValue == "claimed");
  });
  const CompiledConditionProgram program = ConditionCompiler::Compile(kCondition);
  // This untimed run proves the condition holds and keeps any first-run allocation out of the
  // count; an error here makes the timed loop run no iterations.
  if (!env.Execute(program)) state.SkipWithError("the condition does not hold");
  const std::size_t allocationsBefore = bench::AllocationsOnThisThread();
  for (auto _ : state) {
    benchmark::DoNotOptimize(env.Execute(program));
  }
  const std::size_t allocations = bench::AllocationsOnThisThread() - allocationsBefore;
  state.counters["allocations"] = static_cast<double>(allocations);
  if (allocations != 0) state.SkipWithError("an evaluation allocated");
}
BENCHMARK(BM_ConditionExecute);

}  // namespace
}  // namespace cairn
