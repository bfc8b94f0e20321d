// A redraw of the pets window's storages once their slot views and locked slots are grown: the
// lists only grow and their views are reused, so the redraw allocates nothing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "bench/allocation_counter.h"
#include "bench/engine_bench_world.h"
#include "client/ui/pets/pets_install.h"
#include "client/ui/pets/pets_main_ui.h"
#include "client/ui/ui_windows_manager.h"
#include "engine/ui/canvas.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/building_module_cmd.h"
#include "logic/commands/members/pets_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "tests/support/client/local_game.h"

namespace cairn::ui {
namespace {

// Times Redraw of the pets window's enclosure view with three pets created, and fails the run if a
// redraw allocates. The game state is prepared through the command members first: the enclosure
// item is added, built on a foundation, and only then are the pets created. The window is shown
// over that state and stepped for ten frames. One redraw runs before the allocation counter is
// read, so that first growth stays out of the measured loop.
void BM_PetsStoragesRedraw(benchmark::State& state) {
  engine::bench::FramedWorld w;
  testsupport::LocalGame game(w.world);
  engine::ui::CreateCanvas(w.world);
  InstallPetsScreens(w.world);
  MemberOf<StoragesModuleCmd>(game.Facade()).Add(0, "pet_enclosure_lvl_1", 1, 0, 1.0f);
  MemberOf<BuildingModuleCmd>(game.Facade()).SpendAndApplyOnFoundationBuild("location_home_opened_region",
                                                                           "pet_enclosure_lvl_1", 0, 10, 8);
  for (const char* pet : {"lion_adult", "lion_cub", "lion_adult"}) MemberOf<PetsModuleCmd>(game.Facade()).CreatePet(GameItemHashName(pet));
  PetsMainUI& window = UiWindowsManager::Instance(w.world).Show<PetsMainUI>();
  for (int i = 0; i < 10; ++i) w.Step();
  PetsEnclosureView& storages = *window._enclosureView;
  storages.Redraw();  // grown
  const std::size_t allocationsBefore = cairn::bench::AllocationsOnThisThread();
  for (auto _ : state) storages.Redraw();
  // The division is done in floating point so that rare allocations still show: 3 over 1000
  // redraws give 0.003, which is above zero and fails the run below.
  const double perRedraw = static_cast<double>(cairn::bench::AllocationsOnThisThread() - allocationsBefore) /
                           static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
  state.counters["redraw_allocations"] = perRedraw;
  if (perRedraw > 0.0) state.SkipWithError("a redraw of grown storages allocated");
}
BENCHMARK(BM_PetsStoragesRedraw);

}  // namespace
}  // namespace cairn::ui
