// Frames with twenty enemy projectiles in flight. While they fly (bombs, straight shots, area
// throws) a frame allocates nothing beyond the frame loop's own. In the steady state where each
// one that lands (a bomb after burning and exploding) is relaunched through the event bridge,
// the pool no longer grows; what a relaunch allocates is shown (a spawn request is a reference
// record its caller makes; switching a projectile's object on and off costs the engine nothing
// once its lists have grown).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/allocation_counter.h"
#include "bench/engine_bench_world.h"
#include "bench/projectile_flights.h"
#include "client/ai/projectiles/projectile.h"
#include "client/ai/projectiles/projectile_controller.h"
#include "client/ai/projectiles/projectile_templates.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/events/player_controller_events.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "tests/support/client/local_game.h"

namespace cairn {
namespace {

using engine::Vector3;

// A game with the pool and a target standing `ahead` units along z.
struct ProjectileBench {
  explicit ProjectileBench(float ahead)
      : game(w.world),
        controller((InstallProjectileContent(w.world), ProjectileController::Instance(w.world))),
        events(game.Root().GameEvents()),
        target(w.world.CreateObject("Target").GetTransform()) {
    target.SetPosition({0.0f, 0.0f, ahead});
  }
  engine::bench::FramedWorld w;
  testsupport::LocalGame game;
  ProjectileController& controller;
  InGameEventManager& events;
  engine::Transform& target;
  std::shared_ptr<bench::CountingProcessor> processor = std::make_shared<bench::CountingProcessor>();
};

// Twenty long flights, none of which ends within the measured frames.
void BM_TwentyProjectilesFlying(benchmark::State& state) {
  ProjectileBench b(90.0f);
  engine::bench::FramedWorld& w = b.w;
  ProjectileController& controller = b.controller;
  InGameEventManager& events = b.events;
  engine::Transform& target = b.target;
  const std::shared_ptr<bench::CountingProcessor>& processor = b.processor;
  for (int i = 0; i < 10; ++i) w.Step();
  const std::size_t baselineBefore = bench::AllocationsOnThisThread();
  for (int i = 0; i < 100; ++i) w.Step();
  const double baseline = static_cast<double>(bench::AllocationsOnThisThread() - baselineBefore) / 100.0;
  for (int i = 0; i < 8; ++i) {
    auto e = std::make_shared<SpawnProjectileEvent>();
    e->Type = ProjectileType::BomberBomb;
    e->SpawnPosition = {static_cast<float>(i), 0.0f, 0.0f};
    e->Target = &target;
    events.PushEvent(*e);
  }
  for (int i = 0; i < 12; ++i) {
    const Vector3 from{static_cast<float>(i), 0.0f, 0.0f};
    events.PushEvent(RunProjectileEvent{i % 2 == 0 ? ProjectileType::Arrow : ProjectileType::Remains, 2.0f, from,
                                        from + Vector3{0.0f, 0.0f, 30.0f}, processor, std::nullopt});
  }
  for (int i = 0; i < 10; ++i) w.Step();
  const std::size_t allocationsBefore = bench::AllocationsOnThisThread();
  for (auto _ : state) w.Step();
  const auto frames = static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
  const double perFrame = static_cast<double>(bench::AllocationsOnThisThread() - allocationsBefore) / frames;
  int flying = 0;
  for (const auto& pooled : controller.Pool()) flying += pooled->ProjectileTransform().GetGameObject().ActiveSelf();
  state.counters["frame_allocations_without_projectiles"] = baseline;
  state.counters["frame_allocations"] = perFrame;
  state.counters["flying"] = flying;
  if (perFrame > baseline + 0.01) state.SkipWithError("the projectiles allocated in a frame of flight");
  if (flying != 20) state.SkipWithError("a flight ended within the measured frames");
  if (processor->Landings != 0) state.SkipWithError("a run-path flight landed within the measured frames");
}
// At most 8 s of frames: the bombs' 10 s and the others' 15 s are not reached.
BENCHMARK(BM_TwentyProjectilesFlying)->Iterations(400);

void BM_TwentyProjectilesInFlight(benchmark::State& state) {
  ProjectileBench b(30.0f);
  engine::bench::FramedWorld& w = b.w;
  ProjectileController& controller = b.controller;
  bench::ProjectileFlights flights(controller, b.events, w.world);

  for (int i = 0; i < 10; ++i) w.Step();
  constexpr int kBaselineFrames = 200;
  const std::size_t baselineBefore = bench::AllocationsOnThisThread();
  for (int i = 0; i < kBaselineFrames; ++i) w.Step();
  const double baseline = static_cast<double>(bench::AllocationsOnThisThread() - baselineBefore) / kBaselineFrames;

  // Long enough for every kind to land and be relaunched: the pool has its most in flight.
  for (int i = 0; i < 300; ++i) {
    flights.TopUp();
    w.Step();
  }
  const std::size_t pooled = controller.Pool().size();
  // What the engine itself spends to switch a projectile's object on and off again, which every
  // relaunch pays: nothing once the lists it gathers the behaviours in have grown.
  std::size_t toggleAllocations = 0;
  {
    const engine::GameObject* arrow = w.world.App().Resources().Load<engine::GameObject>("Projectiles/Arrow");
    engine::GameObject& copy = w.world.Instantiate(*arrow);
    copy.SetActive(true);  // its first wake
    copy.SetActive(false);
    const std::size_t before = bench::AllocationsOnThisThread();
    copy.SetActive(true);
    copy.SetActive(false);
    toggleAllocations = bench::AllocationsOnThisThread() - before;
    w.world.DestroyImmediate(copy);
  }
  flights.SpawnRequests = flights.RunRequests = 0;
  const std::size_t allocationsBefore = bench::AllocationsOnThisThread();
  for (auto _ : state) {
    flights.TopUp();
    w.Step();
  }
  const auto frames = static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
  const double perFrame = static_cast<double>(bench::AllocationsOnThisThread() - allocationsBefore) / frames;
  state.counters["frame_allocations_without_projectiles"] = baseline;
  state.counters["frame_allocations"] = perFrame;
  state.counters["spawn_requests_per_frame"] = static_cast<double>(flights.SpawnRequests) / frames;
  state.counters["run_requests_per_frame"] = static_cast<double>(flights.RunRequests) / frames;
  state.counters["pooled"] = static_cast<double>(controller.Pool().size());
  benchmark::DoNotOptimize(flights.Processor->Landings);
  const double relaunches = static_cast<double>(flights.SpawnRequests + flights.RunRequests) / frames;
  state.counters["relaunches_per_frame"] = relaunches;
  state.counters["engine_allocations_per_on_off"] = static_cast<double>(toggleAllocations);
  state.counters["allocations_per_relaunch"] = relaunches > 0 ? (perFrame - baseline) / relaunches : 0.0;
  if (controller.Pool().size() != pooled) state.SkipWithError("the pool grew in a steady frame");
}
BENCHMARK(BM_TwentyProjectilesInFlight);

}  // namespace
}  // namespace cairn
