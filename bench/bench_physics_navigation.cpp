// Costs of the engine's physics and navigation: a ray cast among many colliders (each query
// first syncs every transform), a path query round a wall, and an agent crowd's frame.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/loop/frame_loop.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_build.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "bench/engine_bench_world.h"
#include "engine/scene/world.h"
#include "engine/time/clock.h"

namespace cairn::engine {
namespace {

WorldSettings Quiet() { return bench::QuietWorldSettings(); }

void Box(World& world, Vector3 center, Vector3 size) {
  GameObject& o = world.CreateObject("Box");
  o.GetTransform().SetPosition(center);
  o.AddComponent<BoxCollider>().SetSize(size);
}

// Ground, a wall, and N small crates in rows.
void Scene(World& world, int crates) {
  Box(world, {0, -0.5f, 0}, {60, 1, 60});
  Box(world, {0, 1.5f, 5}, {20, 3, 1});
  for (int i = 0; i < crates; ++i) {
    Box(world, {-25.0f + static_cast<float>(i % 50), 0.5f, -25.0f + static_cast<float>(i / 50)}, {0.5f, 0.5f, 0.5f});
  }
}

void BM_RaycastAmongColliders(benchmark::State& state) {
  World world(Quiet());
  Scene(world, static_cast<int>(state.range(0)));
  PhysicsWorld& physics = PhysicsWorld::Of(world);
  for (auto _ : state) {
    benchmark::DoNotOptimize(physics.Raycast({0, 1, -30}, Vector3::Forward(), 100.0f));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RaycastAmongColliders)->Arg(10)->Arg(100)->Arg(1000)->Complexity();

void BM_CalculatePathRoundAWall(benchmark::State& state) {
  World world(Quiet());
  Scene(world, 0);
  Navigation& nav = Navigation::Of(world);
  nav.BuildNavMesh({}, CollectSources(world));
  NavMeshPath path;
  for (auto _ : state) {
    benchmark::DoNotOptimize(nav.CalculatePath({0, 0, 0}, {0, 0, 10}, kAllAreas, path));
  }
}
BENCHMARK(BM_CalculatePathRoundAWall);

void BM_BuildNavMesh(benchmark::State& state) {
  World world(Quiet());
  Scene(world, 0);
  Navigation& nav = Navigation::Of(world);
  const auto sources = CollectSources(world);
  for (auto _ : state) nav.BuildNavMesh({}, sources);
}
BENCHMARK(BM_BuildNavMesh)->Unit(benchmark::kMillisecond);

// One navigation update of N agents walking across the ground.
void BM_AgentsFrame(benchmark::State& state) {
  World world(Quiet());
  Scene(world, 0);
  Navigation& nav = Navigation::Of(world);
  nav.BuildNavMesh({}, CollectSources(world));
  const int agents = static_cast<int>(state.range(0));
  std::vector<NavMeshAgent*> all;
  for (int i = 0; i < agents; ++i) {
    GameObject& o = world.CreateObject("Agent");
    o.GetTransform().SetPosition({-20.0f + static_cast<float>(i % 10) * 2.0f, 0, -20.0f + static_cast<float>(i / 10) * 2.0f});
    auto& agent = o.AddComponent<NavMeshAgent>();
    agent.SetDestination({20, 0, 20});
    all.push_back(&agent);
  }
  int frame = 0;
  for (auto _ : state) {
    nav.Update(1.0f / 60.0f);
    if (++frame % 600 == 0) {
      for (NavMeshAgent* a : all) a->SetDestination(a->GetTransform().Position().x > 0 ? Vector3(-20, 0, -20) : Vector3(20, 0, 20));
    }
  }
}
BENCHMARK(BM_AgentsFrame)->Arg(10)->Arg(50);

}  // namespace
}  // namespace cairn::engine
