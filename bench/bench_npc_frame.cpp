// A whole frame of a fight's AI load on the character test island: fifty NPCs moving
// (bench/moving_npcs.h) while twenty enemy projectiles fly and are relaunched as they land
// (bench/projectile_flights.h), through the world's own frame (navigation, physics and the
// projectiles' updates). Once the paths are found and the pool has its most in flight, what a
// frame allocates beyond the frame loop's own is only the spawn requests' reference records.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include "bench/allocation_counter.h"
#include "bench/engine_bench_world.h"
#include "bench/moving_npcs.h"
#include "bench/projectile_flights.h"
#include "client/ai/projectiles/projectile_controller.h"
#include "client/ai/projectiles/projectile_templates.h"
#include "client/core/game_core.h"
#include "tests/support/client/character_island.h"
#include "tests/support/client/local_game.h"

namespace cairn {
namespace {

void BM_FiftyNpcsAndTwentyProjectiles(benchmark::State& state) {
  constexpr float kDt = 0.02f;  // the framed world's frame
  engine::bench::FramedWorld w;
  testsupport::CharacterIsland isle(w.world);
  InstallProjectileContent(w.world);
  ProjectileController& controller = ProjectileController::Instance(w.world);
  // South of the NPCs' rows, flying north across them.
  bench::ProjectileFlights flights(controller, isle.Game.Root().GameEvents(), w.world, {-4.0f, 1.0f, -30.0f});
  for (int i = 0; i < 10; ++i) w.Step();
  constexpr int kBaselineFrames = 200;
  const std::size_t baselineBefore = bench::AllocationsOnThisThread();
  for (int i = 0; i < kBaselineFrames; ++i) w.Step();
  const double baseline = static_cast<double>(bench::AllocationsOnThisThread() - baselineBefore) / kBaselineFrames;

  bench::MovingNpcs npcs(w.world);
  const auto frame = [&] {
    flights.TopUp();
    npcs.Update(kDt);
    w.Step();
  };
  // The paths are found and every kind of flight has landed and been relaunched.
  for (int i = 0; i < 600; ++i) frame();
  const std::size_t pooled = controller.Pool().size();
  flights.SpawnRequests = flights.RunRequests = 0;
  double moving = 0.0;
  const std::size_t allocationsBefore = bench::AllocationsOnThisThread();
  for (auto _ : state) {
    frame();
    moving += npcs.Moving();
  }
  const auto frames = static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
  const double perFrame = static_cast<double>(bench::AllocationsOnThisThread() - allocationsBefore) / frames;
  state.counters["frame_allocations_without_fight"] = baseline;
  state.counters["frame_allocations"] = perFrame;
  state.counters["relaunches_per_frame"] = static_cast<double>(flights.SpawnRequests + flights.RunRequests) / frames;
  state.counters["spawn_requests_per_frame"] = static_cast<double>(flights.SpawnRequests) / frames;
  const double spawns = static_cast<double>(flights.SpawnRequests) / frames;
  state.counters["allocations_per_spawn_request"] = spawns > 0 ? (perFrame - baseline) / spawns : 0.0;
  state.counters["moving_per_frame"] = moving / frames;
  state.counters["pooled"] = static_cast<double>(controller.Pool().size());
  benchmark::DoNotOptimize(flights.Processor->Landings);
  if (controller.Pool().size() != pooled) state.SkipWithError("the pool grew in a steady frame");
}
BENCHMARK(BM_FiftyNpcsAndTwentyProjectiles);

}  // namespace
}  // namespace cairn
