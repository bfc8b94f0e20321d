/*
 * Loads the bundled game definitions and checks that the locations in them hang together. Both
 * tests parse the document through Bundled(). One starts a new game and compares the generator's
 * saved states with the definitions; the other needs no running core and follows the references
 * from location to map, from map point to preset and from preset to object.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "core/defs/definition_catalogue.h"
#include "logic/game_library.h"
#include "logic/locations/global_map_region_module.h"
#include "logic/locations/island_maps.h"
#include "logic/locations/island_object_defs.h"
#include "logic/locations/locations_generator_module.h"
#include "tests/logic/items/items_core.h"
#include "tests/support/source_paths.h"

namespace cairn {
namespace {

std::shared_ptr<Definitions> Bundled() {
  std::ifstream file(testsupport::BundledDefinitionsPath(), std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  // Built on the first call and shared by later ones, while the definitions are parsed anew each
  // time.
  static const DefinitionCatalogue catalogue = [] {
    DefinitionCatalogue c;
    RegisterGameDefinitionTypes(c);
    return c;
  }();
  return std::make_shared<Definitions>(Definitions::FromDocument(text.str(), catalogue, 0));
}

TEST(BundledIslands, ANewGameHoldsEveryLocationOnTheHomeIsland) {
  const auto defs = Bundled();
  items_test::ItemsCore c(items_test::ItemsLibrary(), defs);
  const auto& state =
      dynamic_cast<LocationsGeneratorModuleState&>(c.Get<LocationsGeneratorModule>()->ModuleState());
  const auto locations = defs->GetAll<Location>();
  // Must stop the test on a mismatch, because the loop below indexes locations by i for each saved
  // state.
  ASSERT_EQ(state.LocationStates->size(), locations.size());
  size_t i = 0;
  // States and definitions are walked in step, so the order has to agree as well as the keys.
  for (const auto& [key, data] : *state.LocationStates) {
    EXPECT_EQ(key, LocationItemHashName(locations[i]->Id));
    EXPECT_EQ(data.IsOpened, locations[i]->IsOpened) << locations[i]->Id;
    ++i;
  }
  EXPECT_EQ(c.Get<LocationsGeneratorModule>()->GetCurrentLocationId(), "home_location");
  auto& regions = *c.Get<GlobalMapRegionModule>();
  EXPECT_TRUE(regions.IsRegionActive("FirstRegion"));
  EXPECT_FALSE(regions.IsRegionActive("SecondRegion"));
}

// Every island has a map, and what its points allow is defined.
TEST(BundledIslands, EveryMapPointAllowsDefinedObjects) {
  const auto defs = Bundled();
  for (const Location* location : defs->GetAll<Location>()) {
    SCOPED_TRACE(location->Id);
    // Maps are filed under the scene name, not under the location's id.
    const auto* map = defs->Get<LocationObjectsMapDef>(location->SceneName);
    ASSERT_NE(map, nullptr);
    for (const auto& [id, point] : map->GetMap().Objects) {
      for (const std::string& presetId : point.PresetIds) {
        const auto* preset = defs->Get<LocationObjectsPreset>(presetId);
        ASSERT_NE(preset, nullptr) << presetId;
        for (const std::string& object : preset->AllowedIds)
          EXPECT_NE(defs->Get<IslandSpawnable>(object), nullptr) << presetId << " allows " << object;
      }
    }
  }
}

}  // namespace
}  // namespace cairn
