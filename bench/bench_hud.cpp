// A steady frame of the HUD's indicators on a game played locally: health and stamina bars with
// their numbers, the hunger and thirst panels, the equipment figure, the level, a stat slider
// and the older health bar, all redrawn every frame with nothing changing. Such a frame must
// make no text (nor any other allocation) of its own: the numbers come from the text caches and
// labels are written only when their text changes. The frame loop and the game allocate a few
// blocks a frame by themselves, so the same world's frames are measured first without the
// indicators, and the indicators may add nothing to them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "bench/allocation_counter.h"
#include "bench/engine_bench_world.h"
#include "client/ui/hud/hud_indicators_template.h"
#include "client/ui/hud/player_indicators.h"
#include "client/ui/hud/player_stat_panels.h"
#include "client/ui/template_parts.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/client/local_game.h"

namespace cairn::ui::hud {
namespace {

void AddIndicators(engine::RectTransform& root) {
  AddHudIndicators(root);
  engine::RectTransform& panel = Anchored(root, "HealthSlider", {0, 1}, {150, -500}, {300, 40});
  auto& slider = panel.GetGameObject().AddComponent<StatSliderPanel>();
  slider._valueSlider = &panel.GetGameObject().AddComponent<engine::Image>();
  slider._valueText = &Label(panel, "Value", 30, engine::TextAnchor::MiddleCenter);
  // The older bar family writes its label every frame.
  engine::RectTransform& old = Anchored(root, "OldHealthBar", {0, 1}, {150, -560}, {300, 40});
  old.GetGameObject().SetActive(false);
  auto& oldBar = old.GetGameObject().AddComponent<HealthIndicator>();
  for (engine::Ref<engine::Image>* layer : {&oldBar._damageImage, &oldBar._healImage, &oldBar._statImage}) {
    engine::Image& image = Stretched(old, "Layer").GetGameObject().AddComponent<engine::Image>();
    image.SetType(engine::Image::Type::Filled);
    *layer = &image;
  }
  oldBar._statValueLabel = &Label(old, "Value", 30, engine::TextAnchor::MiddleCenter);
  old.GetGameObject().SetActive(true);
}

void BM_HudIndicatorsSteadyFrame(benchmark::State& state) {
  constexpr int kBaselineFrames = 600;
  engine::bench::FramedWorld w;
  testsupport::LocalGame game(w.world);
  engine::Canvas& canvas = engine::ui::CreateCanvas(w.world);
  engine::RectTransform& root = Stretched(canvas.Rect(), "Hud");
  for (int i = 0; i < 10; ++i) w.Step();
  const std::size_t baselineBefore = cairn::bench::AllocationsOnThisThread();
  for (int i = 0; i < kBaselineFrames; ++i) w.Step();
  const double baseline =
      static_cast<double>(cairn::bench::AllocationsOnThisThread() - baselineBefore) / kBaselineFrames;

  AddIndicators(root);
  // The first frames make the texts they show and let the late initialisations run.
  for (int i = 0; i < 10; ++i) w.Step();
  const std::size_t allocationsBefore = cairn::bench::AllocationsOnThisThread();
  for (auto _ : state) w.Step();
  const double perFrame = static_cast<double>(cairn::bench::AllocationsOnThisThread() - allocationsBefore) /
                          static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
  state.counters["frame_allocations_without_hud"] = baseline;
  state.counters["frame_allocations"] = perFrame;
  if (perFrame > baseline + 0.01) state.SkipWithError("the HUD's indicators allocated in a steady frame");
}
BENCHMARK(BM_HudIndicatorsSteadyFrame);

}  // namespace
}  // namespace cairn::ui::hud
