// A redraw of the abilities catalogue's grid of active abilities once its tiles are grown: the
// list only grows and its tiles are reused, so the redraw allocates nothing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "bench/allocation_counter.h"
#include "bench/engine_bench_world.h"
#include "client/ui/pets/pet_abilities_views.h"
#include "client/ui/pets/pets_install.h"
#include "client/ui/ui_windows_manager.h"
#include "engine/ui/canvas.h"
#include "tests/support/client/local_game.h"

namespace cairn::ui {
namespace {

void BM_ActiveAbilitiesRedraw(benchmark::State& state) {
  engine::bench::FramedWorld w;
  testsupport::LocalGame game(w.world);
  engine::ui::CreateCanvas(w.world);
  InstallPetsScreens(w.world);
  PetsAbilitiesPopUp& popUp = UiWindowsManager::Instance(w.world).GetOrCreate<PetsAbilitiesPopUp>();
  popUp.Show();
  for (int i = 0; i < 10; ++i) w.Step();
  ActiveAbilitiesView& active = *popUp._activeAbilitiesView;
  active.Redraw();  // grown
  const std::size_t allocationsBefore = cairn::bench::AllocationsOnThisThread();
  for (auto _ : state) active.Redraw();
  const double perRedraw = static_cast<double>(cairn::bench::AllocationsOnThisThread() - allocationsBefore) /
                           static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
  state.counters["redraw_allocations"] = perRedraw;
  if (perRedraw > 0.0) state.SkipWithError("a redraw of grown ability tiles allocated");
}
BENCHMARK(BM_ActiveAbilitiesRedraw);

}  // namespace
}  // namespace cairn::ui
