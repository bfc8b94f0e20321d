// A frame of crabs of the basic NPC states fighting the player on the character test island
// (none, one and twenty, so that the cost of one NPC shows): each crab's state controller runs
// its clock, its AI components and its transitions, the attack state swings on the model's
// events, and the navigation moves the crabs. "allocations" counts those of the measured frames,
// the island's own (its game's saves) included.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/allocation_counter.h"
#include "bench/engine_bench_world.h"
#include "client/ai/npc/any_state.h"
#include "client/ai/npc/attack_handler.h"
#include "client/ai/npc/basic_npc_states.h"
#include "client/ai/npc/npc_decisions.h"
#include "client/ai/npc/npc_transition.h"
#include "client/ai/npc/state_controller.h"
#include "client/ai/npc/state_controller_components.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "tests/support/client/character_island.h"
#include "tests/support/client/npc_state_rig.h"

namespace cairn {
namespace {

using engine::Vector3;

// Idle until the player is found, then attack; death on the body's death.
AuthoredStates FightingCrab() {
  auto any = std::make_shared<AnyState>();
  auto idle = std::make_shared<IdleState>();
  auto attack = std::make_shared<AttackState>();
  auto death = std::make_shared<DeathState>();
  auto swing = std::make_shared<AttackStateConfig>();
  swing->EnterActionTrigger = "Attack";
  attack->SetConfig(swing);
  idle->AddTransition(std::make_unique<FSMTransition>(idle.get(), attack.get(), std::make_unique<FindPlayerDecision>()));
  any->AddTransition(std::make_unique<FSMTransition>(any.get(), death.get(), std::make_unique<IsDeadDecision>()));
  return {any, {attack, death, idle}};
}

void BM_TwentyNpcsFighting(benchmark::State& state) {
  const int kNpcs = static_cast<int>(state.range(0));
  engine::bench::FramedWorld w;
  testsupport::CharacterIsland isle(w.world);
  testsupport::InstallNpcStateRigTemplates(w.world);
  engine::GameObject& player = isle.MakeControlledPlayer(testsupport::CharacterIsland::kStart);
  for (int i = 0; i < 3; ++i) w.Step();
  const Vector3 centre = player.GetTransform().Position();
  std::vector<testsupport::NpcStateRig> crabs;
  for (int i = 0; i < kNpcs; ++i) {
    const float a = static_cast<float>(i) * 6.2831853f / static_cast<float>(kNpcs);
    const Vector3 at = centre + Vector3{std::sin(a) * 4.0f, 0.0f, std::cos(a) * 4.0f};
    crabs.push_back(testsupport::PlaceNpcWithStates(w.world, at, FightingCrab));
  }
  // Noticed, closed in and swinging.
  for (int i = 0; i < 300; ++i) w.Step();

  std::int64_t attacking = 0;
  const std::size_t allocationsBefore = bench::AllocationsOnThisThread();
  for (auto _ : state) {
    w.Step();
    for (const testsupport::NpcStateRig& crab : crabs) attacking += crab.Components().AttackHandler->InBattle() ? 1 : 0;
    benchmark::DoNotOptimize(attacking);
  }
  const std::size_t allocations = bench::AllocationsOnThisThread() - allocationsBefore;
  state.counters["allocations"] = static_cast<double>(allocations);
  state.counters["fighting_per_frame"] =
      static_cast<double>(attacking) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kNpcs);
}
BENCHMARK(BM_TwentyNpcsFighting)->Arg(0)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cairn
