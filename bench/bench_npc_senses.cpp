// A frame of fifty enemies sensing the player on the character test island: each one's player
// tracker measures the distance and tests its cone, its hearing and the walls between. The
// trackers look the player up every time; none of it may allocate.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/allocation_counter.h"
#include "bench/engine_bench_world.h"
#include "client/ai/npc/player_tracker.h"
#include "client/ai/senses/senses_block.h"
#include "engine/math/quaternion.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "tests/support/client/bot_body_doubles.h"
#include "tests/support/client/character_island.h"

namespace cairn {
namespace {

using engine::Vector3;

// Rings the player with twenty wall segments 7 units out and fifty sensing bodies 3 to 15 units
// out, then times one Update of every body's PlayerTracker per iteration. The walls take part
// through the block interface, handing back a stored line or the same line with its ends swapped.
// The world is stepped only during setup, so the measured loop runs the trackers alone over a
// still scene. Walls, bodies and those settling frames must come before the allocation counter is
// read, because an allocation counted after it fails the run.
class BenchWall final : public SensesBlock {
 public:
  SenseBlockLine Line{};
  SenseBlockLine GetBlock() const override { return Line; }
  SenseBlockLine GetReversed() const override { return {Line.second, Line.first}; }
  bool HasReversed() const override { return true; }
};

void BM_FiftyBodiesSensingThePlayer(benchmark::State& state) {
  constexpr int kBodies = 50;
  engine::bench::FramedWorld w;
  testsupport::CharacterIsland isle(w.world);
  engine::GameObject& player = isle.MakeControlledPlayer(testsupport::CharacterIsland::kStart);
  const Vector3 centre = player.GetTransform().Position();
  for (int i = 0; i < 20; ++i) {
    auto& object = w.world.CreateObject("Wall");
    const float a = static_cast<float>(i) * 0.31f;
    const Vector3 at = centre + Vector3{std::sin(a) * 7.0f, 0.0f, std::cos(a) * 7.0f};
    object.GetTransform().SetPosition(at);
    auto& wall = object.AddComponent<BenchWall>();
    wall.Line = {at, at + Vector3{1.0f, 0.0f, 0.5f}};
    wall.SetBlocks(i % 2 == 0, true, false);
  }
  std::vector<std::unique_ptr<PlayerTracker>> trackers;
  for (int i = 0; i < kBodies; ++i) {
    auto& object = w.world.CreateObject("Crab");
    const float a = static_cast<float>(i) * 0.37f;
    // The remainder cycles the distance through 3, 6, 9, 12 and 15, so body 7 stands at 9. The two
    // near rings lie within the hearing radius of 6, and the last sits at the edge of the vision
    // radius of 15.
    const float r = 3.0f + static_cast<float>(i % 5) * 3.0f;
    object.GetTransform().SetPosition(centre + Vector3{std::sin(a) * r, 0.0f, std::cos(a) * r});
    // 47 shares no factor with 360, so the fifty headings all differ; body 8 gets 376 % 360 = 16
    // degrees.
    object.GetTransform().SetRotation(engine::Quaternion::Euler(0.0f, static_cast<float>(i * 47 % 360), 0.0f));
    auto& body = object.AddComponent<testsupport::SensingBot>();
    body.HearingRadius = 6.0f;
    body.VisionAngle = 120.0f;
    body.VisionRadius = 15.0f;
    body.Stats.Range = 1.5f;
    trackers.push_back(std::make_unique<PlayerTracker>(body, body));
  }
  for (int i = 0; i < 5; ++i) w.Step();

  int sensed = 0;
  const std::size_t allocationsBefore = bench::AllocationsOnThisThread();
  for (auto _ : state) {
    for (const auto& tracker : trackers) {
      tracker->Update(1.0f / 60.0f);
      // The comparison adds 1 for a tracker whose lost time is exactly zero after this update.
      sensed += tracker->PlayerLostTime() == 0.0f;
    }
    benchmark::DoNotOptimize(sensed);
  }
  const std::size_t allocations = bench::AllocationsOnThisThread() - allocationsBefore;
  state.counters["allocations"] = static_cast<double>(allocations);
  state.counters["sensed_per_frame"] =
      static_cast<double>(sensed) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kBodies);
  if (allocations != 0) state.SkipWithError("sensing the player allocated");
}
BENCHMARK(BM_FiftyBodiesSensingThePlayer);

}  // namespace
}  // namespace cairn
