// An island of a few hundred points populating: the map tool spawns every registered point's
// object in its first frame, so that frame carries the whole spawn pass (each point's state
// read, its template placed under its config's root and initialised). A frame must stay within
// 33 ms. The island is the driftwood isle's scene grown to kPoints palms and rocks, on the
// bundled templates.
#include <benchmark/benchmark.h>

#include <chrono>
#include <stdexcept>
#include <string>

#include "bench/engine_bench_world.h"
#include "client/world/population/island_map_tool.h"
#include "client/world/population/island_scenes.h"
#include "core/defs/definitions.h"
#include "engine/scene/world.h"
#include "logic/commands/commands.h"
#include "tests/support/client/local_game.h"
#include "tests/support/logic/bundled_definitions.h"

namespace cairn {
namespace {

constexpr int kPoints = 300;

// A point of the map as its escaped text inside the document's map string.
std::string PointText(int id) {
  const int x = id % 20 * 2 - 20;
  const int z = id / 20 * 2 - 15;
  const char* preset = id % 2 == 0 ? "preset_trees" : "preset_rocks";
  const std::string q = "\\\"";
  return q + std::to_string(id) + q + ": {" + q + "Id" + q + ": " + std::to_string(id) + ", " + q + "SpawnPosition" + q +
         ": {" + q + "X" + q + ": " + std::to_string(x) + ", " + q + "Y" + q + ": 0, " + q + "Z" + q + ": " +
         std::to_string(z) + "}, " + q + "PresetIds" + q + ": [" + q + preset + q + "]}";
}

std::shared_ptr<Definitions> GrownIsland() {
  std::string text = testsupport::BundledDefinitionsText();
  const std::string start = "\"id\": \"\\\"driftwood_isle_scene\\\"\", \"mapData\": \"";
  const std::size_t at = text.find(start);
  const std::size_t objects = text.find("\\\"Objects\\\": {", at);
  const std::size_t spawns = text.find("\\\"PlayerSpawnPoints\\\"", objects);
  if (at == std::string::npos || objects == std::string::npos || spawns == std::string::npos) {
    throw std::logic_error("the driftwood map is not where it was");
  }
  std::string points = "\\\"Objects\\\": {";
  for (int id = 1; id <= kPoints; ++id) points += (id > 1 ? ", " : "") + PointText(id);
  points += "}, ";
  text.replace(objects, spawns - objects, points);
  const std::string pool = "{\\\"palm_tree\\\": {\\\"\\\": 1}, \\\"rock\\\": {\\\"\\\": 1}";
  const std::size_t poolAt = text.find(pool);
  if (poolAt == std::string::npos) throw std::logic_error("the driftwood pool is not where it was");
  const std::string half = std::to_string(kPoints / 2);
  text.replace(poolAt, pool.size(),
               "{\\\"palm_tree\\\": {\\\"\\\": " + half + "}, \\\"rock\\\": {\\\"\\\": " + half + "}");
  return testsupport::GameDefinitionsFromText(text);
}

void BM_IslandPopulationFirstFrame(benchmark::State& state) {
  const std::shared_ptr<Definitions> defs = GrownIsland();
  std::size_t spawned = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine::bench::FramedWorld w;
    testsupport::LocalGame game(w.world, defs);
    game.Facade().LocationsGeneratorModuleCommands.EnterLocation("driftwood_isle");
    game.Facade().LocationObjectsModuleCommands.CreateIslandInfo("driftwood_isle");
    w.world.RegisterScene("driftwood_isle_scene", &BuildIslandScene);
    w.world.LoadScene("driftwood_isle_scene");
    w.Step();  // the scene activates; its tool starts in the next frame
    state.ResumeTiming();
    w.Step();
    state.PauseTiming();
    spawned = IslandMapTool::Get(w.world)->Spawned().size();
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(spawned);
}
BENCHMARK(BM_IslandPopulationFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace cairn
