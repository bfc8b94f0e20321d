// Costs of the engine layer's frame: a frame over many live behaviours, instantiating a
// template tree, and reading weak handles.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/async/main_loop.h"
#include "engine/loop/frame_loop.h"
#include "bench/engine_bench_world.h"
#include "engine/scene/world.h"
#include "engine/time/clock.h"

namespace cairn::engine {
namespace {

class Spinner : public Behaviour {
 public:
  float angle = 0;

 protected:
  void Update() override { angle += GetWorld().Time().DeltaTime(); }
  void LateUpdate() override { angle *= 0.5f; }
};

class Linked : public Behaviour {
 public:
  Ref<Transform> target;
};

WorldSettings Quiet() { return bench::QuietWorldSettings(); }

// One frame (with its physics step) over a world of N objects, each with a behaviour.
void BM_FrameOverBehaviours(benchmark::State& state) {
  bench::FramedWorld w;
  for (int i = 0; i < state.range(0); ++i) w.world.CreateObject("o").AddComponent<Spinner>();
  for (auto _ : state) w.Step();
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_FrameOverBehaviours)->Arg(100)->Arg(10000);

// Instantiating a template of 1 + 4 x 4 objects whose behaviours hold handles into the tree,
// then destroying the copy.
void BM_InstantiateTree(benchmark::State& state) {
  World world(Quiet());
  GameObject& root = world.CreateTemplate("root");
  for (int i = 0; i < 4; ++i) {
    GameObject& limb = world.CreateObject("limb", &root.GetTransform());
    for (int j = 0; j < 4; ++j) {
      GameObject& part = world.CreateObject("part", &limb.GetTransform());
      part.AddComponent<Linked>().target = &limb.GetTransform();
    }
  }
  for (auto _ : state) {
    GameObject& copy = world.Instantiate(root);
    world.DestroyImmediate(copy);
  }
}
BENCHMARK(BM_InstantiateTree);

void BM_HandleGet(benchmark::State& state) {
  World world(Quiet());
  std::vector<Ref<Transform>> handles;
  for (int i = 0; i < 1000; ++i) handles.emplace_back(&world.CreateObject("o").GetTransform());
  for (auto _ : state) {
    for (const auto& h : handles) benchmark::DoNotOptimize(h.Get());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 1000);
}
BENCHMARK(BM_HandleGet);

}  // namespace
}  // namespace cairn::engine
