// The shop's tab of 100 entries on a game played locally: opening the tab (its three refresh
// commands and the seen mark on both cores, then the redraw of every cell and the rows), a
// redraw alone (each cell's visibility, its draw, the rows re-flowed) and a steady frame of the
// open tab, each with its frame. All must stay well within a 60 fps frame (16.7 ms); a run over
// 8 ms is reported as an error.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "bench/engine_bench_world.h"
#include "client/ui/shop/shop_install.h"
#include "client/ui/shop/shop_ui.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_system.h"
#include "core/defs/definitions.h"
#include "tests/support/client/local_game.h"
#include "tests/support/source_paths.h"

namespace cairn::ui {
namespace {

constexpr int kEntries = 100;

// The bundled definitions with 100 more entries on the resources tab, each like the wood bundle.
std::shared_ptr<Definitions> HundredEntries() {
  std::ifstream file(testsupport::BundledDefinitionsPath());
  std::stringstream text;
  text << file.rdbuf();
  nlohmann::json document = nlohmann::json::parse(text.str());
  for (auto& block : document) {
    if (block["TypeName"] != "CommonModules.ShopResource") continue;
    nlohmann::json model;
    for (const auto& row : block["Data"]) {
      if (row["id"] == "\"shop_wood_bundle\"") model = row;
    }
    for (int k = 0; k < kEntries; ++k) {
      nlohmann::json row = model;
      row["id"] = "\"bench_entry_" + std::to_string(k) + "\"";
      row["shopOrder"] = std::to_string(10 + k);
      row["dropId"] = "[\"shop_wood_bundle\"]";
      row["variant2"] = "\"\"";
      row["variant3"] = "\"\"";
      row["multiplierShopResources"] = "{}";
      block["Data"].push_back(row);
    }
  }
  return testsupport::GameDefinitionsFromText(document.dump());
}

struct ShopWorld {
  engine::bench::FramedWorld w;
  testsupport::LocalGame game{w.world, HundredEntries()};
  ShopUI* shop = nullptr;

  ShopWorld() {
    InstallWindowSystem(w.world);
    InstallShop(w.world);
    shop = &UiWindowsManager::Instance(w.world).GetOrCreate<ShopUI>();
    shop->OpenWithType(Shop::ShopType::Resources);
    for (int i = 0; i < 5; ++i) w.Step();
  }
};

// Each iteration: the action and its frame, timed on the steady clock; over 8 ms a frame is an
// error.
template <class Action>
void TimedFrames(benchmark::State& state, ShopWorld& s, Action action) {
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    action();
    s.w.Step();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double ms = seconds * 1000.0 / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
  state.counters["ms_per_frame"] = ms;
  state.counters["cells"] = static_cast<double>(s.shop->ContentObjects().size());
  if (ms > 8.0) state.SkipWithError("a shop tab of 100 entries took over half a 60 fps frame");
}

void BM_ShopOpenTabOfHundred(benchmark::State& state) {
  ShopWorld s;
  TimedFrames(state, s, [&] { s.shop->OpenWithType(Shop::ShopType::Resources); });
}
BENCHMARK(BM_ShopOpenTabOfHundred)->Unit(benchmark::kMillisecond);

void BM_ShopRedrawTabOfHundred(benchmark::State& state) {
  ShopWorld s;
  TimedFrames(state, s, [&] { s.shop->Redraw(Shop::ShopType::Resources); });
}
BENCHMARK(BM_ShopRedrawTabOfHundred)->Unit(benchmark::kMillisecond);

void BM_ShopSteadyFrameOfHundred(benchmark::State& state) {
  ShopWorld s;
  TimedFrames(state, s, [] {});
}
BENCHMARK(BM_ShopSteadyFrameOfHundred)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cairn::ui
