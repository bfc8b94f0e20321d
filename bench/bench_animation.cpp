// Costs of the animator: a frame over many animators playing a locomotion controller, and the
// parameter writes a character's sync context fans out to its models several times a frame.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "allocation_counter.h"
#include "bench/engine_bench_world.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller_json.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "client/character/animation/animator_hashes.h"
#include "client/character/animation/animator_sync_context.h"

namespace cairn::engine {
namespace {

constexpr const char* kLocomotion = R"({"name": "Locomotion",
  "parameters": [{"name": "Speed", "type": "float"}, {"name": "Attack", "type": "trigger"}],
  "clips": [{"name": "Idle", "length": 2}, {"name": "Run", "length": 0.5, "events": [{"time": 0.25, "function": "Step"}]},
            {"name": "Attack", "length": 0.6}],
  "layers": [{"name": "Base", "machine": {"defaultState": "Idle", "states": [
    {"name": "Idle", "clip": "Idle", "loop": true, "transitions": [
      {"to": "Run", "duration": 0.1, "conditions": [{"parameter": "Speed", "mode": "greater", "threshold": 0.5}]},
      {"to": "Attack", "conditions": [{"parameter": "Attack", "mode": "if"}]}]},
    {"name": "Run", "clip": "Run", "loop": true, "transitions": [
      {"to": "Idle", "duration": 0.1, "conditions": [{"parameter": "Speed", "mode": "less", "threshold": 0.5}]}]},
    {"name": "Attack", "clip": "Attack", "transitions": [{"to": "Idle", "exitTime": 1}]}]}}]})";

// One frame over N animators whose speed swings between idle and run every second.
void BM_FrameOverAnimators(benchmark::State& state) {
  bench::FramedWorld w;
  World& world = w.world;
  const auto controller = ReadAnimatorController(kLocomotion, {});
  std::vector<Animator*> animators;
  for (int i = 0; i < state.range(0); ++i) {
    Animator& a = world.CreateObject("o").AddComponent<Animator>();
    a.SetController(controller);
    animators.push_back(&a);
  }
  int frame = 0;
  for (auto _ : state) {
    const float speed = (frame++ / 50) % 2 == 0 ? 1.0f : 0.0f;
    for (Animator* a : animators) a->SetFloat("Speed", speed, 0.1f, 0.02f);
    w.Step();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_FrameOverAnimators)->Arg(10)->Arg(1000);

// Three damped float writes by hash to each of three animators, as a mover does each frame.
void BM_FanOutDampedWrites(benchmark::State& state) {
  World world(bench::QuietWorldSettings());
  const auto controller = ReadAnimatorController(kLocomotion, {});
  std::vector<Animator*> animators;
  for (int i = 0; i < 3; ++i) {
    Animator& a = world.CreateObject("o").AddComponent<Animator>();
    a.SetController(controller);
    animators.push_back(&a);
  }
  const std::int32_t speed = Animator::StringToHash("Speed");
  float target = 0.0f;
  const std::size_t allocationsBefore = cairn::bench::AllocationsOnThisThread();
  for (auto _ : state) {
    target = 1.0f - target;
    for (int k = 0; k < 3; ++k) {
      for (Animator* a : animators) a->SetFloat(speed, target, 1.0f / 7.0f, 0.016f);
    }
  }
  const std::size_t allocations = cairn::bench::AllocationsOnThisThread() - allocationsBefore;
  state.counters["allocations"] = static_cast<double>(allocations);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 9);
  // The writes run many times a frame; they must not allocate.
  if (allocations != 0) state.SkipWithError("a parameter write allocated");
}
BENCHMARK(BM_FanOutDampedWrites);

// A model of a rig for the sync context: its own animator, nothing to rebuild.
class BenchSwitcher final : public Behaviour, public IAnimationSwitcher {
 public:
  Animator* GetAnimator() override { return GetComponent<Animator>(); }
  void UpdateAnimationsByPreset(std::int32_t) override {}
  void ChangeIdleAnimations(std::int32_t) override {}
  void ChangeWeaponHandler(std::int32_t) override {}
};

// A mover's frame through a character's sync context: three damped float writes, each fanned out
// to the body and two attached models.
void BM_SyncContextFanOut(benchmark::State& state) {
  World world(bench::QuietWorldSettings());
  const auto controller = ReadAnimatorController(R"({"name": "Mover",
    "parameters": [{"name": "Hor", "type": "float"}, {"name": "Vert", "type": "float"},
                   {"name": "MoveSpeed", "type": "float"}],
    "layers": [{"name": "Base", "machine": {"defaultState": "Idle", "states": [{"name": "Idle", "loop": true}]}}]})",
                                                 {});
  GameObject& root = world.CreateObject("Player");
  AnimatorSyncContext* context = nullptr;
  for (int i = 0; i < 3; ++i) {
    GameObject& o = i == 0 ? root : world.CreateObject("Model");
    o.AddComponent<Animator>().SetController(controller);
    BenchSwitcher& s = o.AddComponent<BenchSwitcher>();
    if (i == 0) {
      context = &o.AddComponent<MotorcycleAnimatorSyncContext>();
    } else {
      context->Bind(s);
    }
  }
  float target = 0.0f;
  const std::size_t allocationsBefore = cairn::bench::AllocationsOnThisThread();
  for (auto _ : state) {
    target = 1.0f - target;
    context->ExecuteSetFloat(AnimatorHashes::Hor, target, 0.1f, 0.016f);
    context->ExecuteSetFloat(AnimatorHashes::Vert, target, 0.1f, 0.016f);
    context->ExecuteSetFloat(AnimatorHashes::MoveSpeed, target, 0.1f, 0.016f);
  }
  const std::size_t allocations = cairn::bench::AllocationsOnThisThread() - allocationsBefore;
  state.counters["allocations"] = static_cast<double>(allocations);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 9);
  // The fan-out runs many times a frame; it must not allocate.
  if (allocations != 0) state.SkipWithError("a fan-out write allocated");
}
BENCHMARK(BM_SyncContextFanOut);

}  // namespace
}  // namespace cairn::engine
