/*
 * Lays out the home base: one region object for each home island definition, then the build
 * manager. A region takes its corner from a fixed table, or a place in a row along x when the
 * table lacks its id. Only the id and the cell template are set here; the cells themselves appear
 * when the region's Setup runs.
 */
#include "client/world/building/home_building.h"

#include <string>

#include "client/world/building/build_manager.h"
#include "client/world/building/build_unit.h"
#include "client/world/building/building_anchors.h"
#include "client/world/building/building_templates.h"
#include "client/world/building/foundation_region.h"
#include "client/world/objects/island_object.h"
#include "core/defs/definitions.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/building/building_defs.h"
#include "logic/locations/motorcycle_module.h"

namespace cairn {

namespace {
struct HomeRegionPlaceRow {
  std::string_view RegionId;
  engine::Vector3 Corner;
};
// The opened yard (12 x 14 cells) by the house, the shore strip (8 x 8) east of it across a path.
constexpr HomeRegionPlaceRow kHomeRegionPlaces[] = {
    {"location_home_opened_region", {-18.0f, 0.0f, -21.0f}},
    {"location_home_shore_region", {21.0f, 0.0f, -12.0f}},
};
// The result points into the constant table, so it stays valid; null means the layout does not
// list the id.
const engine::Vector3* ListedPlace(std::string_view regionId) {
  for (const HomeRegionPlaceRow& row : kHomeRegionPlaces) {
    if (row.RegionId == regionId) return &row.Corner;
  }
  return nullptr;
}
}  // namespace

void InstallHomeBuilding(engine::World& world) {
  const Definitions* defs = IslandObjectDefinitions(world);
  if (defs == nullptr) {
    world.Log().LogError("the home base needs the game's definitions: no build manager");
    return;
  }
  auto cell = world.App().Resources().Load<FoundationCell>(kFoundationCellTemplate);
  // The shore strip ends at x = 21 + 8 * 3 = 45, so unlisted regions start clear of it.
  float unlistedX = 60.0f;
  for (const FoundationRegionDef* def : defs->GetAll<FoundationRegionDef>()) {
    if (def->IslandID != kHomeLocationName) continue;
    engine::GameObject& object = world.CreateObject(def->Id);
    if (const engine::Vector3* at = ListedPlace(def->Id)) {
      object.GetTransform().SetPosition(*at);
    } else {
      object.GetTransform().SetPosition({unlistedX, 0.0f, 0.0f});
      // Rows run along x, so the row count sets the step: 8 rows take 8 * 3 + 6 = 30, and the next
      // region starts at 90.
      unlistedX += FoundationRegion::CellSize * static_cast<float>(def->RowsCount) + 6.0f;
    }
    FoundationRegion& region = object.AddComponent<FoundationRegion>();
    region._regionId = def->Id;
    region._cellTemplate = cell;
  }
  // Added after the loop, when the region objects already exist.
  world.CreateObject(std::string(kBuildManagerObject)).AddComponent<BuildManager>();
}

}  // namespace cairn
