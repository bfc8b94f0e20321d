// The JSON save, which the local executor rewrites after every command: writing and reading a
// module-state list of about 200 KB of indented JSON.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/containers/dictionary.h"
#include "core/defs/hashed_id.h"
#include "core/hashing/crc32c.h"
#include "core/modules/module_state.h"
#include "core/modules/state_type_registry.h"
#include "serialization/json/json_save_file_utility.h"
#include "serialization/json/json_state_format.h"

namespace cairn::jsonbench {

// A sample stack whose label is set on only some stacks, so both forms of a nullable field pass
// through the format.
struct BenchStack {
  GameItemHashName Item;
  int32_t Count = 0;
  int32_t Durability = 0;
  Nullable<std::string> Label;
  CAIRN_RECORD(BenchStack, "CommonModules.BenchJsonStack", Class, (0, Item), (1, Count), (2, Durability), (3, Label));
};

struct BenchStoragesState final : ModuleState<BenchStoragesState> {
  List<List<BenchStack>> Storages;
  CAIRN_RECORD(BenchStoragesState, "CommonModules.BenchJsonStoragesState", Class, (0, Storages));
};

// Covers what the storages state lacks: dictionaries keyed by hashed names, 64-bit integers, a
// double and a float.
struct BenchTradersState final : ModuleState<BenchTradersState> {
  Dictionary<WithIdItemHashName, List<int64_t>> Cooldowns;
  Dictionary<GameItemHashName, int32_t> Prices;
  double Multiplier = 1.0;
  float Discount = 0.0f;
  CAIRN_RECORD(BenchTradersState, "CommonModules.BenchJsonTradersState", Class, (0, Cooldowns), (1, Prices),
               (2, Multiplier), (3, Discount));
};

// Builds equal data on every call: 25 storages of 40 stacks, and 300 traders with as many prices.
ModuleStateList MakeStates() {
  // The static initialiser runs once per process, so the benchmarks that call this register each
  // state type a single time, before a state is written or read.
  static const bool registered = [] {
    StateTypeRegistry::Instance().Register(json::InstallJsonStateFormat<BenchStoragesState>());
    StateTypeRegistry::Instance().Register(json::InstallJsonStateFormat<BenchTradersState>());
    return true;
  }();
  (void)registered;
  auto storages = std::make_shared<BenchStoragesState>();
  for (int s = 0; s < 25; ++s) {
    auto& storage = storages->Storages.emplace_back();
    for (int i = 0; i < 40; ++i) {
      BenchStack stack;
      // Numbering runs on across storages, so all 1,000 names differ: storage 2, slot 5 gives
      // item_85.
      stack.Item = GameItemHashName("item_" + std::to_string(s * 40 + i));
      stack.Count = i * 3 + 1;
      stack.Durability = 1000 - i;
      // Ten stacks of each storage (i = 0, 4, ... 36) get a label, and its inner quotes make the
      // JSON code handle escapes.
      if (i % 4 == 0) stack.Label = "crafted by player \"" + std::to_string(i) + "\"";
      storage.push_back(stack);
    }
  }
  auto traders = std::make_shared<BenchTradersState>();
  for (int t = 0; t < 300; ++t) {
    traders->Cooldowns.Add(WithIdItemHashName("trader_" + std::to_string(t)),
                           List<int64_t>{1700000000000 + t, 1700000360000 + t});
    traders->Prices.Add(GameItemHashName("good_" + std::to_string(t)), t * 17);
  }
  // Neither 1.1 nor 0.15f has an exact binary value, so number formatting meets real fractions.
  traders->Multiplier = 1.1;
  traders->Discount = 0.15f;
  return {storages, traders};
}

void BM_JsonSaveWrite(benchmark::State& state) {
  const ModuleStateList states = MakeStates();
  std::string out;
  for (auto _ : state) {
    // The string outlives the loop: later iterations can reuse its grown buffer, and its final
    // size is that of one document, which the byte count below multiplies by the iterations.
    out.clear();
    json::JsonSaveFileUtility::WriteModuleStates(states, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * out.size()));
  state.counters["json_bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_JsonSaveWrite);

void BM_JsonSaveRead(benchmark::State& state) {
  const std::string text = json::JsonSaveFileUtility::WriteModuleStates(MakeStates());
  for (auto _ : state) {
    // The states die at the end of each iteration, so freeing them is part of the measured time.
    auto states = json::JsonSaveFileUtility::ReadModuleStates(text);
    benchmark::DoNotOptimize(states.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  state.counters["json_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_JsonSaveRead);

// The checksum the save file carries, taken of every command's save text.
void BM_JsonSaveChecksum(benchmark::State& state) {
  // The text is made once, outside the loop, so only the checksum is timed.
  const std::string text = json::JsonSaveFileUtility::WriteModuleStates(MakeStates());
  for (auto _ : state) benchmark::DoNotOptimize(Crc32c(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_JsonSaveChecksum);

}  // namespace cairn::jsonbench
