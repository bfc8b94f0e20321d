// A steady frame of an open inventory of 35 cells (the pockets and a big bag, on the panels'
// shipped template) on a game played locally: every cell redraws its cooldown overlay late in
// the frame, a third of them over potions that cool down for the first 30 s of frames. Such a
// frame must allocate nothing of its own once
// warm: the seconds come from the shared number texts and the cooldown colours are parsed once.
// The frame loop and the game allocate a few blocks a frame by themselves, so the same world's
// frames are measured first without the panels, and the panels may add nothing to them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "bench/allocation_counter.h"
#include "bench/engine_bench_world.h"
#include "client/core/game_core.h"
#include "client/ui/items/inventory_storage.h"
#include "client/ui/items/pocket_bag_panels.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/items_using_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "tests/support/client/local_game.h"

namespace cairn::ui {
namespace {

void BM_InventoryCellsSteadyFrame(benchmark::State& state) {
  constexpr int kBaselineFrames = 600;
  static constexpr int kSlots = 35;
  engine::bench::FramedWorld w;
  testsupport::LocalGame game(w.world);
  engine::Canvas& canvas = engine::ui::CreateCanvas(w.world);
  InstallPocketAndBagPanels(w.world);
  Commands& cmd = game.Facade();
  MemberOf<StoragesModuleCmd>(cmd).Add(0, "potion_regeneration", 3, 0, 1.0f);
  MemberOf<StoragesModuleCmd>(cmd).Add(0, "wood", 20, 0, 1.0f);
  MemberOf<StoragesModuleCmd>(cmd).Add(0, "stone_axe", 1, 0, 1.0f);
  MemberOf<ItemsUsingModuleCmd>(cmd).UseItem(0, 0);  // the potions cool down
  for (int i = 0; i < 10; ++i) w.Step();
  const std::size_t baselineBefore = cairn::bench::AllocationsOnThisThread();
  for (int i = 0; i < kBaselineFrames; ++i) w.Step();
  const double baseline =
      static_cast<double>(cairn::bench::AllocationsOnThisThread() - baselineBefore) / kBaselineFrames;

  engine::GameObject* made = w.world.App().Resources().Load<engine::GameObject>("UI/CharacterTradeInventoryUI");
  auto& panels = *w.world.Instantiate(*made, &canvas.GetTransform()).GetComponent<CharacterTradeInventoryUI>();
  w.Step();
  // A big bag's 25 slots: the pockets' three stacks over and over, each a cell of its own.
  engine::World& world = w.world;
  auto bag = std::make_shared<InventoryStorage>(world, 0, 10, [&world] {
    const List<GameItemsStack> pockets =
        MemberOf<StoragesModuleCmd>(GameCore::Instance(world)->SharedLogicCommands())->GetAllElements(0);
    List<GameItemsStack> slots;
    for (int i = 0; i < kSlots - 10; ++i) slots.push_back(pockets[static_cast<std::size_t>(i % 3)]);
    return slots;
  });
  panels.BagViews()[1]->Initialize("Bag", bag, &panels, panels._scrollRect.Get(), -1, 1.0f);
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
