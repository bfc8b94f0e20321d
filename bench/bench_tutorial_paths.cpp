// A frame of a tutorial path step's search on the test island: one navigation path per target
// still to reach, the nearest by path length chosen, for a few dozen targets spread over the
// island on both sides of its wall.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/engine_bench_world.h"
#include "client/tutorial/path_tutorials.h"
#include "engine/scene/world.h"
#include "tests/support/engine/test_island.h"

namespace cairn {
namespace {

void BM_TutorialPathSearchFrame(benchmark::State& state) {
  engine::World world(engine::bench::QuietWorldSettings());
  engine::test::TestIsland island(world);
  island.BuildNavMesh();
  const int targets = static_cast<int>(state.range(0));
  std::vector<client::PathTutorial::Candidate> candidates;
  for (int i = 0; i < targets; ++i) {
    const engine::Vector3 at{-16.0f + static_cast<float>((i * 7) % 32), 0.0f, -16.0f + static_cast<float>((i * 11) % 32)};
    candidates.push_back({client::PathTutorial::SampledOrInfinite(world, at, 1.0f), at, false});
  }
  engine::Vector3 end;
  for (auto _ : state) {
    benchmark::DoNotOptimize(client::PathTutorial::FindNearest(world, {0.0f, 0.0f, -2.0f}, candidates, end));
  }
  state.SetItemsProcessed(state.iterations() * targets);
}
BENCHMARK(BM_TutorialPathSearchFrame)->Arg(12)->Arg(24)->Arg(48);

}  // namespace
}  // namespace cairn
