// Costs of a picture of the game's frame at the game's screen size (the portrait 1080 x 1920):
// an island of sixty crates and trees, a trigger of each named kind, twenty walking agents with
// paths and the player, drawn top down (with its navigation mesh, names and a frame of debug
// lines), alone and with a screen of HUD-like UI over it. A window showing the game draws one such
// picture a frame, so 33 ms is the most a frame may take at 30 frames a second.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/engine_bench_world.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/collider.h"
#include "engine/render/debug_draw.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scene_picture.h"

namespace cairn::engine {
namespace {

GameObject& Solid(World& world, const std::string& name, Vector3 centre, Vector3 size, int layer) {
  GameObject& o = world.CreateObject(name);
  o.SetLayer(layer);
  o.GetTransform().SetPosition(centre);
  o.AddComponent<BoxCollider>().SetSize(size);
  return o;
}

void BuildIsland(bench::FramedWorld& w) {
  World& world = w.world;
  Layers& layers = world.Layers();
  layers.Define(8, "Ground");
  layers.Define(9, "Walls");
  layers.Define(10, "ZoneLeave");
  layers.Define(11, "SubLocationEnter");
  Solid(world, "Ground", {0, -0.5f, 0}, {60, 1, 60}, 8);
  for (int i = 0; i < 60; ++i) {
    const Vector3 at{-24.0f + static_cast<float>(i % 10) * 5.0f, 0.5f, -20.0f + static_cast<float>(i / 10) * 8.0f};
    if (i % 2 == 0) {
      Solid(world, "Crate " + std::to_string(i), at, {1.5f, 1, 1.5f}, 9);
    } else {
      GameObject& tree = world.CreateObject("Palm " + std::to_string(i));
      tree.SetLayer(9);
      tree.GetTransform().SetPosition(at);
      tree.AddComponent<CapsuleCollider>().SetRadius(0.6f);
    }
  }
  Solid(world, "Exit", {-26, 1, 26}, {4, 2, 4}, 10).GetComponent<BoxCollider>()->SetIsTrigger(true);
  Solid(world, "Cave", {26, 1, 26}, {4, 2, 4}, 11).GetComponent<BoxCollider>()->SetIsTrigger(true);
  Navigation::Of(world).BuildNavMesh({}, CollectSources(world, world.Layers().GetMask({"Ground", "Walls"})));
  for (int i = 0; i < 20; ++i) {
    GameObject& crab = world.CreateObject("Crab " + std::to_string(i));
    crab.GetTransform().SetPosition({-20.0f + static_cast<float>(i) * 2.0f, 0, -2.5f});
    crab.AddComponent<NavMeshAgent>().SetDestination({20.0f - static_cast<float>(i) * 2.0f, 0, 22.0f});
  }
  GameObject& player = world.CreateObject("Player");
  player.SetTag("Player");
  w.Step();
}

// A HUD's worth of UI: a bar of buttons, a column of slots with counts, a title.
void BuildHud(World& world) {
  Canvas& canvas = ui::CreateCanvas(world);
  for (int i = 0; i < 40; ++i) {
    RectTransform& slot = ui::CreateElement(canvas.Rect(), "Slot " + std::to_string(i));
    slot.SetAnchoredPosition({-450.0f + static_cast<float>(i % 8) * 130.0f, -800.0f + static_cast<float>(i / 8) * 130.0f});
    slot.SetSizeDelta({110, 110});
    slot.GetGameObject().AddComponent<Image>();
    RectTransform& count = ui::CreateElement(slot, "Count");
    count.SetSizeDelta({110, 40});
    count.GetGameObject().AddComponent<Text>().SetText(std::to_string(i * 3));
  }
  RectTransform& title = ui::CreateElement(canvas.Rect(), "Title");
  title.SetAnchoredPosition({0, 850});
  title.SetSizeDelta({900, 100});
  title.GetGameObject().AddComponent<Text>().SetText("Home island: day 3");
}

void DebugLinesOfTheFrame(World& world) {
  DebugDraw& draw = DebugDraw::Of(world);
  for (int i = 0; i < 20; ++i) draw.Ray({static_cast<float>(i), 0.5f, 0}, {0, 0, 5}, Color{1, 0, 1, 1});
}

void BM_ScenePictureAtTheScreensSize(benchmark::State& state) {
  bench::FramedWorld w;
  BuildIsland(w);
  DebugLinesOfTheFrame(w.world);
  for (auto _ : state) {
    ui::ScenePicture picture = ui::ScenePicture::TopDown(w.world, ui::SceneView{});
    benchmark::DoNotOptimize(picture.Everything().Picture().Pixels.data());
  }
}
BENCHMARK(BM_ScenePictureAtTheScreensSize)->Unit(benchmark::kMillisecond);

void BM_ScenePictureWithTheUiOverIt(benchmark::State& state) {
  bench::FramedWorld w;
  BuildIsland(w);
  BuildHud(w.world);
  w.Step();
  DebugLinesOfTheFrame(w.world);
  for (auto _ : state) benchmark::DoNotOptimize(ui::DrawScenePicture(w.world).Pixels.data());
}
BENCHMARK(BM_ScenePictureWithTheUiOverIt)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cairn::engine
