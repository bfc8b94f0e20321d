// A steady frame of an open inventory of 35 cells (pockets and a bag, as the panels ship) on a
// game played locally: every cell redraws its cooldown overlay late in the frame, a third of
// them over potions that are cooling down. Such a frame must allocate nothing of its own once
// warm: the seconds come from the shared number texts and the cooldown colours are parsed once.
// The frame loop and the game allocate a few blocks a frame by themselves, so the same world's
// frames are measured first without the panels, and the panels may add nothing to them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "bench/allocation_counter.h"
#include "bench/engine_bench_world.h"
#include "client/ui/items/pocket_bag_panels.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/items_using_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "tests/support/client/local_game.h"

namespace cairn::ui {
namespace {

void BM_InventoryCellsSteadyFrame(benchmark::State& state) {
  constexpr int kBaselineFrames = 600;
  constexpr int kSlots = 35;
  engine::bench::FramedWorld w;
  testsupport::LocalGame game(w.world);
  engine::Canvas& canvas = engine::ui::CreateCanvas(w.world);
  InstallPocketAndBagPanels(w.world);
  Commands& cmd = game.Facade();
  MemberOf<StoragesModuleCmd>(cmd).Resize(0, kSlots);
  for (int i = 0; i < kSlots; ++i) {
    const char* item = i % 3 == 0 ? "potion_regeneration" : i % 3 == 1 ? "wood" : "stone_axe";
    MemberOf<StoragesModuleCmd>(cmd).Add(0, item, i % 3 == 1 ? 20 : 1, 0, 1.0f);
  }
  MemberOf<ItemsUsingModuleCmd>(cmd).UseItem(0, 0);  // every potion cools down
  for (int i = 0; i < 10; ++i) w.Step();
  const std::size_t baselineBefore = cairn::bench::AllocationsOnThisThread();
  for (int i = 0; i < kBaselineFrames; ++i) w.Step();
  const double baseline =
      static_cast<double>(cairn::bench::AllocationsOnThisThread() - baselineBefore) / kBaselineFrames;

  engine::GameObject* panels = w.world.App().Resources().Load<engine::GameObject>("UI/CharacterTradeInventoryUI");
  w.world.Instantiate(*panels, &canvas.GetTransform());
  // The first frames build the cells, make the texts they show and run the layout.
  for (int i = 0; i < 10; ++i) w.Step();
  const std::size_t allocationsBefore = cairn::bench::AllocationsOnThisThread();
  for (auto _ : state) w.Step();
  const double perFrame = static_cast<double>(cairn::bench::AllocationsOnThisThread() - allocationsBefore) /
                          static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
  state.counters["frame_allocations_without_panels"] = baseline;
  state.counters["frame_allocations"] = perFrame;
  if (perFrame > baseline + 0.01) state.SkipWithError("the inventory's cells allocated in a steady frame");
}
BENCHMARK(BM_InventoryCellsSteadyFrame);

}  // namespace
}  // namespace cairn::ui
