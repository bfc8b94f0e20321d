// The home base across a definitions change: a game saved with a building on the shore region
// is loaded with definitions that drop that region and add another, and the state stays sound.
// And what the spending and the statistics read of the home base: the real building module.
#include <gtest/gtest.h>

#include <string>

#include "building_core.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/building_module_cmd.h"
#include "logic/items/resources_spend_module.h"
#include "logic/progression/statistic_module.h"

namespace cairn::building_test {
namespace {

// Saves a game with a building on the shore region, loads the save under edited definitions, and
// checks that the stored regions and the container index agree on what is gone. The save comes
// from the executor's first core after its commands have run and goes into a new ItemsCore. A
// second test reads the home base through the spending and statistics modules instead of the
// building module.
const std::string Shore = "location_home_shore_region";

TEST(BuildingDefinitionsChange, ARemovedRegionGoesWithItsBuildingsAndANewOneArrivesAsDefined) {
  BuildingGame g;
  g.Give("stone", 2);
  g.Give("wood", 4);
  // The region has to be opened before the build, which is refused in a closed one. The 2 stone
  // pay for the opening and the 4 wood for the tile.
  MemberOf<BuildingModuleCmd>(g.Facade).OpenRegion(Shore);
  const int32_t tile = MemberOf<BuildingModuleCmd>(g.Facade).SpendAndApplyOnFoundationBuild(Shore, "building_tier2_base", 0, 1, 1);
  ASSERT_GE(tile, 0);
  ASSERT_TRUE(g.Failures.empty());
  // Counted with the shore tile included, so the loaded game must hold exactly one container less.
  const size_t before = g.Building().Controller().All().size();
  const auto save = g.core.Serializer->Deserialize<ModuleStateList>(g.Exec.FirstCore().SerializedState());

  std::string doc = BuildingDocument();
  const std::string shoreId = "\"id\": \"\\\"location_home_shore_region\\\"\"";
  const size_t at = doc.find(shoreId);
  ASSERT_NE(at, std::string::npos);
  // Only the id changes, so the new region keeps the rest of the old one's definition and to the
  // loader looks like one region gone and another added.
  doc.replace(at, shoreId.size(), "\"id\": \"\\\"location_home_garden_region\\\"\"");
  auto defs = std::make_shared<Definitions>(Definitions::FromDocument(doc, GameCatalogue(), 2));
  items_test::ItemsCore loaded(BuildingLibrary(), defs, save);

  BuildingModule& building = *loaded.Get<BuildingModule>();
  // Reads the stored state beside the module's answers, because the state and the index built from
  // it could disagree.
  const auto& state = dynamic_cast<const BuildingModuleState&>(loaded.Get<BuildingModule>()->ModuleState());
  EXPECT_FALSE(state.FoundationStates.ContainsKey(Shore));
  ASSERT_TRUE(state.FoundationStates.ContainsKey("location_home_garden_region"));
  EXPECT_FALSE(building.IsRegionOpened("location_home_garden_region")) << "closed, as its definition says";
  EXPECT_FALSE(building.IsBuildContainerExists(tile)) << "the index holds no container of the removed region";
  EXPECT_EQ(building.Controller().All().size(), before - 1);
  // The tile had the last id handed out, so once it is gone the next new container gets the same
  // number.
  EXPECT_EQ(building.Controller().GetNewBuildContainerId(), tile) << "its id is free again";
  EXPECT_TRUE(building.IsRegionOpened(std::string(BuildModuleStateController::StartRegionId)));
}

TEST(BuildingAnswers, TheSpendingAndTheStatisticsReadTheHomeBase) {
  BuildingGame g;
  const ResourcesSpendModule& spending = *g.core.Get<ResourcesSpendModule>();
  EXPECT_EQ(spending.GetCountInPlayerStorages("food_water"), 10) << "the default layout's box on the home location";
  EXPECT_TRUE(spending.AnyExistsInPlayerStoragesOnHome({"diary_redirect_item"}));
  const std::string fire(BuildModuleStateController::_furnitureFire);
  EXPECT_EQ(spending.GetFullOwnCount(fire), 1) << "the fire stands on the grid";
  EXPECT_EQ(spending.GetOwnLimit(fire), g.Building().GetOwnLimit(fire));
  EXPECT_EQ(g.core.Get<StatisticModule>()->GetStatisticCount(ActionType::Buildings, fire), 1);
}

}  // namespace
}  // namespace cairn::building_test
