// Costs of the UI's frame work on a screen the size of an inventory: a grid of 60 cells with an
// icon and a count each inside a scrolling column, laid out again at once; a ray cast through it;
// and a frame with a finger dragging over it (ray casts, enter and exit, drags), in which nothing
// changes, so the layout phase has nothing to fit or lay out again.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/engine_bench_world.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphics.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"

namespace cairn::engine {
namespace {

RectTransform& BuildInventory(World& world) {
  Canvas& canvas = ui::CreateCanvas(world);
  RectTransform& column = ui::CreateElement(canvas.Rect(), "Column");
  column.SetSizeDelta({1000, 1800});
  column.GetGameObject().AddComponent<VerticalLayoutGroup>();
  RectTransform& grid = ui::CreateElement(column, "Grid");
  auto& cells = grid.GetGameObject().AddComponent<GridLayoutGroup>();
  cells.SetCellSize({150, 150});
  cells.SetSpacing({10, 10});
  for (int i = 0; i < 60; ++i) {
    RectTransform& cell = ui::CreateElement(grid, "Cell");
    cell.GetGameObject().AddComponent<Image>();
    ui::CreateElement(cell, "Icon").GetGameObject().AddComponent<Image>();
    Text& count = ui::CreateElement(cell, "Count").GetGameObject().AddComponent<Text>();
    count.SetText(std::to_string(i));
    count.SetRaycastTarget(false);
  }
  return column;
}

void BM_UiLayoutRebuild(benchmark::State& state) {
  bench::FramedWorld w;
  RectTransform& root = BuildInventory(w.world);
  for (auto _ : state) LayoutRebuilder::ForceRebuildLayoutImmediate(root);
}
BENCHMARK(BM_UiLayoutRebuild);

void BM_UiRaycast(benchmark::State& state) {
  bench::FramedWorld w;
  BuildInventory(w.world);
  w.Step();
  EventSystem& events = EventSystem::Of(w.world);
  for (auto _ : state) benchmark::DoNotOptimize(events.RaycastAll({300, 1200}));
}
BENCHMARK(BM_UiRaycast);

void BM_UiDragFrame(benchmark::State& state) {
  bench::FramedWorld w;
  BuildInventory(w.world);
  EventSystem::Of(w.world);
  Input& input = Input::Of(w.world);
  input.Post(TouchEvent{0, TouchPhase::Began, {100, 1700}});
  w.Step();
  float y = 1700;
  for (auto _ : state) {
    y = y < 200 ? 1700 : y - 7;
    input.Post(TouchEvent{0, TouchPhase::Moved, {100, y}});
    w.Step();
  }
}
BENCHMARK(BM_UiDragFrame);

}  // namespace
}  // namespace cairn::engine
