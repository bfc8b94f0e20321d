// A frame of fifty NPCs moving on the character test island: each one's movement handler
// updates its speed, its agent, its stuck time and its turn, and the navigation moves the
// agents (bench/moving_npcs.h). None of it may allocate once the paths have been found.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include "bench/allocation_counter.h"
#include "bench/engine_bench_world.h"
#include "bench/moving_npcs.h"
#include "engine/navigation/navigation.h"
#include "tests/support/client/character_island.h"

namespace cairn {
namespace {

void BM_FiftyNpcsMoving(benchmark::State& state) {
  constexpr float kDt = 1.0f / 60.0f;
  engine::bench::FramedWorld w;
  testsupport::CharacterIsland isle(w.world);
  bench::MovingNpcs npcs(w.world);
  engine::Navigation& navigation = engine::Navigation::Of(w.world);
  const auto frame = [&] {
    npcs.Update(kDt);
    navigation.Update(kDt);
  };
  for (int i = 0; i < 600; ++i) frame();

  float moving = 0.0f;
  const std::size_t allocationsBefore = bench::AllocationsOnThisThread();
  for (auto _ : state) {
    frame();
    moving += static_cast<float>(npcs.Moving());
    benchmark::DoNotOptimize(moving);
  }
  const std::size_t allocations = bench::AllocationsOnThisThread() - allocationsBefore;
  state.counters["allocations"] = static_cast<double>(allocations);
  state.counters["moving_per_frame"] =
      static_cast<double>(moving) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * bench::MovingNpcs::kCount);
  if (allocations != 0) state.SkipWithError("moving the NPCs allocated");
}
BENCHMARK(BM_FiftyNpcsMoving);

}  // namespace
}  // namespace cairn
