// Costs of the senses every creature runs every frame: its view cone and the sense-blocking walls
// between it and the player, and the path helpers that read the shared corner buffer. None of
// them may allocate.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "allocation_counter.h"
#include "bench/engine_bench_world.h"
#include "client/ai/senses/in_fov.h"
#include "client/ai/senses/in_sense_block.h"
#include "client/ai/senses/nav_mesh_utils.h"
#include "client/ai/senses/senses_block.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn {
namespace {

using engine::Vector3;

class BenchWall : public SensesBlock {
 public:
  SenseBlockLine Line{};
  SenseBlockLine GetBlock() const override { return Line; }
  SenseBlockLine GetReversed() const override { return {Line.second, Line.first}; }
  bool HasReversed() const override { return true; }
};

// One frame of N creatures in a ring round the player, each looking at the centre or away,
// testing its cone, then its sight and hearing through 30 walls of which few stand in the way.
void BM_CreatureSensesFrame(benchmark::State& state) {
  engine::World world(engine::bench::QuietWorldSettings());
  for (int i = 0; i < 30; ++i) {
    auto& object = world.CreateObject("Wall");
    const float x = -30.0f + static_cast<float>(i) * 2.0f;
    object.GetTransform().SetPosition({x, 0.0f, 12.0f});
    auto& wall = object.AddComponent<BenchWall>();
    wall.Line = {{x, 0.0f, 12.0f}, {x + 1.0f, 0.0f, 13.0f}};
    wall.SetBlocks(true, true, i % 3 == 0);
  }
  const int creatures = static_cast<int>(state.range(0));
  std::vector<engine::Transform*> bodies;
  for (int i = 0; i < creatures; ++i) {
    auto& t = world.CreateObject("Creature").GetTransform();
    const float a = static_cast<float>(i) * 0.37f;
    t.SetPosition({std::sin(a) * 15.0f, 0.0f, std::cos(a) * 15.0f});
    t.SetRotation(engine::Quaternion::Euler({0.0f, static_cast<float>(i * 47 % 360), 0.0f}));
    bodies.push_back(&t);
  }
  auto& player = world.CreateObject("Player").GetTransform();
  const Vector3 target = player.Position();
  int seen = 0;
  const std::size_t allocationsBefore = bench::AllocationsOnThisThread();
  for (auto _ : state) {
    for (engine::Transform* body : bodies) {
      const Vector3 origin = body->Position();
      const bool inCone = InFOV::IsInFOV(origin, body->Forward(), target, 120.0f, 20.0f);
      const bool inAngles = InFOV::AngleBetween(*body, player) <= 90.0f;
      const bool sightBlocked = InSenseBlock::IsInSightBlock(world, origin, target);
      const bool hearingBlocked = InSenseBlock::IsInHearingBlock(world, origin, target);
      seen += (inCone && !sightBlocked) + (inAngles && !hearingBlocked);
    }
    benchmark::DoNotOptimize(seen);
  }
  const std::size_t allocations = bench::AllocationsOnThisThread() - allocationsBefore;
  state.counters["allocations"] = static_cast<double>(allocations);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * creatures);
  if (allocations != 0) state.SkipWithError("a sense test allocated");
}
BENCHMARK(BM_CreatureSensesFrame)->Arg(10)->Arg(200);

// A mover's reads of its own path each frame: its length and last corner, a point along it.
void BM_PathReads(benchmark::State& state) {
  engine::World world(engine::bench::QuietWorldSettings());
  auto& ground = world.CreateObject("Ground");
  ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
  ground.AddComponent<engine::BoxCollider>().SetSize({60.0f, 1.0f, 60.0f});
  auto& wall = world.CreateObject("Wall");
  wall.GetTransform().SetPosition({0.0f, 1.5f, 5.0f});
  wall.AddComponent<engine::BoxCollider>().SetSize({20.0f, 3.0f, 1.0f});
  engine::Navigation& nav = engine::Navigation::Of(world);
  nav.BuildNavMesh({}, engine::CollectSources(world));
  engine::NavMeshPath path;
  nav.CalculatePath({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 10.0f}, engine::kAllAreas, path);
  NavMeshUtils::GetDistance(world, path);  // the shared buffer is made on first use
  float t = 0.0f;
  const std::size_t allocationsBefore = bench::AllocationsOnThisThread();
  for (auto _ : state) {
    Vector3 last;
    Vector3 dir;
    benchmark::DoNotOptimize(NavMeshUtils::GetDistance(world, path, last));
    benchmark::DoNotOptimize(NavMeshUtils::PathLerp(world, path, t, dir));
    benchmark::DoNotOptimize(NavMeshUtils::NextPoint(path));
    t = t >= 1.0f ? 0.0f : t + 0.01f;
  }
  const std::size_t allocations = bench::AllocationsOnThisThread() - allocationsBefore;
  state.counters["allocations"] = static_cast<double>(allocations);
  if (allocations != 0) state.SkipWithError("a path read allocated");
}
BENCHMARK(BM_PathReads);

}  // namespace
}  // namespace cairn
