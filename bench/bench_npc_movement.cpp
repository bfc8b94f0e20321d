// A frame of fifty NPCs moving on the character test island: each one's movement handler
// updates its speed, its agent, its stuck time and its turn, and the navigation moves the
// agents. Each NPC follows a marker circling near it, so the handlers keep re-setting their
// destinations; those by the pen chase points inside it, on partial paths. None of it may
// allocate once the paths have been found.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/allocation_counter.h"
#include "bench/engine_bench_world.h"
#include "client/ai/npc/movement_handler.h"
#include "client/ai/npc/npc_tracker.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/navigation.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "tests/support/client/character_island.h"
#include "tests/support/client/npc_doubles.h"

namespace cairn {
namespace {

using engine::Vector3;

struct MovingNpc {
  Vector3 Centre;
  float Phase = 0.0f;
  engine::Transform* Marker = nullptr;
  std::unique_ptr<NpcTracker> Tracker;
  std::unique_ptr<MovementHandler> Movement;
};

void BM_FiftyNpcsMoving(benchmark::State& state) {
  constexpr int kNpcs = 50;
  constexpr float kDt = 1.0f / 60.0f;
  engine::bench::FramedWorld w;
  testsupport::CharacterIsland isle(w.world);
  testsupport::TestAITimer timer;
  std::vector<MovingNpc> npcs(kNpcs);
  // Five rows of ten south of the wall; the last column's two southern ones circle by the pen.
  for (int i = 0; i < kNpcs; ++i) {
    MovingNpc& npc = npcs[static_cast<std::size_t>(i)];
    npc.Centre = Vector3{-16.0f + static_cast<float>(i % 10) * 3.0f, 0.0f, -1.0f - static_cast<float>(i / 10) * 3.0f};
    npc.Phase = static_cast<float>(i) * 0.7f;
    auto& marker = w.world.CreateObject("Marker");
    marker.GetTransform().SetPosition(npc.Centre);
    npc.Marker = &marker.GetTransform();
    auto& object = w.world.CreateObject("Npc");
    object.GetTransform().SetPosition(npc.Centre + Vector3{1.0f, 0.0f, 0.0f});
    auto& agent = object.AddComponent<engine::NavMeshAgent>();
    agent.SetStoppingDistance(0.3f);
    testsupport::TestNpcBody& body = object.AddComponent<testsupport::TestNpcBody>();
    body.MoveSpeed = body.BaseMoveSpeed = 3.0f;
    npc.Tracker = std::make_unique<NpcTracker>(body, timer, nullptr, nullptr);
    npc.Movement = std::make_unique<MovementHandler>(object.GetTransform(), agent, *npc.Tracker);
    npc.Movement->Activate();
    npc.Movement->SetTarget(*npc.Marker);
    npc.Movement->EnableMove();
  }
  engine::Navigation& navigation = engine::Navigation::Of(w.world);
  float t = 0.0f;
  const auto frame = [&] {
    t += kDt;
    for (MovingNpc& npc : npcs) {
      const float a = t * 0.8f + npc.Phase;
      npc.Marker->SetPosition(npc.Centre + Vector3{std::sin(a) * 1.2f, 0.0f, std::cos(a) * 1.2f});
      npc.Movement->Update(kDt);
    }
    navigation.Update(kDt);
  };
  for (int i = 0; i < 600; ++i) frame();

  float moving = 0.0f;
  const std::size_t allocationsBefore = bench::AllocationsOnThisThread();
  for (auto _ : state) {
    frame();
    for (const MovingNpc& npc : npcs) moving += npc.Movement->Velocity().SqrMagnitude() > 0.01f ? 1.0f : 0.0f;
    benchmark::DoNotOptimize(moving);
  }
  const std::size_t allocations = bench::AllocationsOnThisThread() - allocationsBefore;
  state.counters["allocations"] = static_cast<double>(allocations);
  state.counters["moving_per_frame"] =
      static_cast<double>(moving) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kNpcs);
  if (allocations != 0) state.SkipWithError("moving the NPCs allocated");

}
BENCHMARK(BM_FiftyNpcsMoving);

}  // namespace
}  // namespace cairn
