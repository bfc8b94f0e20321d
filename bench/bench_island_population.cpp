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
#include "logic/commands/commands_member.h"
#include "logic/commands/members/location_objects_module_cmd.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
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
  std::string point = R"({"ID": {"Id": ID, "SpawnPosition": {"X": PX, "Y": 0, "Z": PZ}, "SpawnRotation": {"X": 0, "Y": 0, "Z": 0},
 "IsFixedRotation": false, "PresetIds": ["PRESET"], "RegenerationType": 0, "SpawnBehaviourVariantId": "",
 "SpawnScale": {"X": 1, "Y": 1, "Z": 1}, "FogPoints": [], "LeverPoints": [], "ActivatorPoints": [], "DeactivatorPoints": [],
 "AutomaticallyOpenOnAllLeaverSwitch": false, "MobData": {"Group": {"GroupId": 0, "Role": 0}, "Patrol": {"Type": 0,
 "PatrolPoints": [], "MoveSpeedCoefficient": 1.0, "Delay": 0.0, "Range": 0.0}}})";
  point = point.substr(1);  // the leading brace only opens the raw text
  const auto replace = [&point](const std::string& from, const std::string& to) {
    for (std::size_t at = point.find(from); at != std::string::npos; at = point.find(from, at + to.size())) {
      point.replace(at, from.size(), to);
    }
  };
  replace("\n", " ");
  replace("ID", std::to_string(id));
  replace("PX", std::to_string(x));
  replace("PZ", std::to_string(z));
  replace("PRESET", preset);
  replace("\"", "\\\"");  // inside the document's map string
  return point;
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
    MemberOf<LocationsGeneratorModuleCmd>(game.Facade()).EnterLocation("driftwood_isle");
    MemberOf<LocationObjectsModuleCmd>(game.Facade()).CreateIslandInfo("driftwood_isle");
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
