// Costs of the primitives every command pays for: ids are string hashes, and commands draw
// from a freshly reseeded generator.

#include <benchmark/benchmark.h>

#include <string>

#include "core/hashing/string_hash.h"
#include "core/random/shared_logic_random.h"

namespace cairn {
namespace {

void BM_StringHash64Utf8(benchmark::State& state) {
  const std::string text = "CommonModules.StoragesModule.Swap/0123456789abcdefghijklmnopqrst";
  for (auto _ : state) {
    benchmark::DoNotOptimize(StringHash(std::string_view(text)));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 64);
}
BENCHMARK(BM_StringHash64Utf8);

void BM_StringHash64Utf16(benchmark::State& state) {
  const std::u16string text = u"CommonModules.StoragesModule.Swap/0123456789abcdefghijklmnopqrst";
  for (auto _ : state) {
    benchmark::DoNotOptimize(StringHash(std::u16string_view(text)));
  }
}
BENCHMARK(BM_StringHash64Utf16);

// A reseed as before every command, then 1,000 draws.
void BM_Next1000AfterReseed(benchmark::State& state) {
  SharedLogicRandom random;
  std::int32_t seed = 0;
  for (auto _ : state) {
    random.ResetBySeed(++seed);
    for (int i = 0; i < 1000; ++i) benchmark::DoNotOptimize(random.Next());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 1000);
}
BENCHMARK(BM_Next1000AfterReseed);

}  // namespace
}  // namespace cairn
