// The home base in build mode, as the home scene installs it: the build manager with both
// bundled regions (232 cells, each anchor setting its cell's highlight every frame), the default
// base it loads from the logic and a few dozen more built units (floors, each with a wall), then
//   - a frame of the world with build mode on (the manager marks the cells creatures stand on), and
//   - the automatic anchor choice of a new wall preview over every anchor, the heaviest thing a
//     build-mode frame may do (each candidate asks the logic and tests a free volume).
// Aim: a frame under 1 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/engine_bench_world.h"
#include "client/character/components/selector.h"
#include "client/core/game_core.h"
#include "client/world/building/build_manager.h"
#include "client/world/building/build_unit.h"
#include "client/world/building/building_anchors.h"
#include "client/world/building/building_templates.h"
#include "client/world/building/foundation_region.h"
#include "client/world/building/home_building.h"
#include "client/world/objects/build_helper.h"
#include "core/defs/definitions.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "logic/building/building_defs.h"
#include "logic/building/building_state.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/locations/locations_generator_module.h"
#include "tests/support/client/local_game.h"

namespace cairn {
namespace {

struct BuildingBenchBase {
  engine::bench::FramedWorld w;
  testsupport::LocalGame game{w.world};

  BuildingBenchBase() {
    engine::World& world = w.world;
    Commands& c = game.Facade();
    MemberOf<LocationsGeneratorModuleCmd>(c).EnterLocation("home_location");
    MemberOf<StoragesModuleCmd>(c).Add(0, "wood", 400, 0, 1.0f);
    InstallSelectorTemplates(world);
    InstallBuildingTemplates(world, *game.Root().GetDefinitions());
    InstallHomeBuilding(world);
    w.Step();
    BuildManager* manager = BuildManager::Instance(world);
    FoundationRegion* home = manager->Regions().front();
    // Floors on the free cells of the first rows, each with a wall on a side.
    int built = 0;
    for (int row = 0; row < 3 && built < 30; ++row) {
      for (int column = 0; column < 14 && built < 30; ++column) {
        auto* anchor = home->GetCell(row, column)->GetComponent<FoundationAnchor>();
        BuildUnit* floor = BuildHelper::InstantiateBuildUnit(world, "building_tier2_base");
        floor->SetBuild(false);
        floor->GoToAnchor(anchor);
        if (floor->CanBuildOnCurrentAnchor() != CanBuildResult::CanBuild || !floor->TryBuild()) continue;
        BuildUnit* wall = BuildHelper::InstantiateBuildUnit(world, "building_tier2_wall");
        wall->SetBuild(false);
        wall->GoToAnchor(floor->GetAnchor("anchor_1_Wall"));
        wall->TryBuild();
        built += 2;
      }
    }
    manager->Activate(BuildMode::Home);
    for (int i = 0; i < 5; ++i) w.Step();
  }
};

void BM_BuildModeFrameOverBothRegions(benchmark::State& state) {
  BuildingBenchBase b;
  for (auto _ : state) b.w.Step();
  state.counters["anchors"] = static_cast<double>(Anchor::Anchors(b.w.world).size());
  state.counters["units"] = static_cast<double>(BuildUnit::BuildUnits(b.w.world).size());
}
BENCHMARK(BM_BuildModeFrameOverBothRegions)->Unit(benchmark::kMicrosecond);

void BM_NearestAnchorForAFloorPreview(benchmark::State& state) {
  BuildingBenchBase b;
  BuildUnit* preview = BuildHelper::InstantiateBuildUnit(b.w.world, "building_tier2_base");
  for (auto _ : state) benchmark::DoNotOptimize(BuildHelper::GetNearestAnchor(*preview));
}
BENCHMARK(BM_NearestAnchorForAFloorPreview)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cairn
