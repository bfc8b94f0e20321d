// The window's frame beside the game's: fifty NPCs fighting on the character test island
// (bench/moving_npcs.h, with enemy projectiles flying across them, bench/projectile_flights.h)
// and the HUD's indicators, through the world's own frame as the frame loop steps it; and the
// same frame with the picture `cairn --window` paints of it at a window of 1280 x 1024 (the
// scene top down with the UI over it). The window's frame should stay within four of the game's.
#include <benchmark/benchmark.h>

#include <optional>

#include "bench/engine_bench_world.h"
#include "bench/moving_npcs.h"
#include "bench/projectile_flights.h"
#include "client/ai/projectiles/projectile_controller.h"
#include "client/ai/projectiles/projectile_templates.h"
#include "client/core/game_core.h"
#include "client/ui/hud/hud_indicators_template.h"
#include "client/ui/template_parts.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scene_picture.h"
#include "tests/support/client/character_island.h"

namespace cairn {
namespace {

constexpr float kDt = 0.02f;  // the framed world's frame
constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 1024;

struct FightWithHud {
  engine::bench::FramedWorld w;
  testsupport::CharacterIsland isle{w.world};
  std::optional<bench::ProjectileFlights> flights;
  std::optional<bench::MovingNpcs> npcs;

  FightWithHud() {
    isle.MakePlayer(testsupport::CharacterIsland::kStart);
    InstallProjectileContent(w.world);
    ProjectileController& controller = ProjectileController::Instance(w.world);
    flights.emplace(controller, isle.Game.Root().GameEvents(), w.world, engine::Vector3{-4.0f, 1.0f, -30.0f});
    engine::Canvas& canvas = engine::ui::CreateCanvas(w.world);
    ui::hud::AddHudIndicators(ui::Stretched(canvas.Rect(), "Hud"));
    npcs.emplace(w.world);
    // The paths are found, every kind of flight has landed and been relaunched, and the HUD has
    // made the texts it shows.
    for (int i = 0; i < 600; ++i) Frame();
  }

  void Frame() {
    flights->TopUp();
    npcs->Update(kDt);
    w.Step();
  }
};

void BM_IslandFrame(benchmark::State& state) {
  FightWithHud fight;
  for (auto _ : state) fight.Frame();
}
BENCHMARK(BM_IslandFrame)->Arg(bench::MovingNpcs::kCount)->Unit(benchmark::kMillisecond);

void BM_WindowFrame(benchmark::State& state) {
  FightWithHud fight;
  for (auto _ : state) {
    fight.Frame();
    const engine::ui::UiPicture& picture = engine::ui::DrawWindowPicture(fight.w.world, {kWindowWidth, kWindowHeight}, 20.0f);
    benchmark::DoNotOptimize(picture.Pixels.data());
  }
}
BENCHMARK(BM_WindowFrame)->Arg(bench::MovingNpcs::kCount)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cairn
