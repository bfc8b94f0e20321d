// The start-up's landing of a game saved on the global map: a trip under way runs on to its end
// on the logic's clock, is then ended by command, and the loading scene takes the player to the
// island it reached; a trip whose time ran out while the game was closed lands at once.

#include "client/resources/trip_landing.h"

#include <gtest/gtest.h>

#include <string>

#include "client/boot/headless_start_screen.h"
#include "client/character/components/way_notifier.h"
#include "client/core/game_core.h"
#include "client/resources/client_scenes.h"
#include "client/resources/scene_loader.h"
#include "client/resources/scene_names.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/world/global_map/global_map_content.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/global_map_travel_module_cmd.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/locations/travel_state.h"
#include "tests/support/client/local_game.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn {
namespace {

class TripLandingTest : public testsupport::UiTest {
 protected:
  TripLandingTest() {
    app.Resources().AddText("ResourcesMap", "{}");
    RegisterHeadlessPlayerBody(world);
    RegisterClientScenes(world);
    global_map::InstallGlobalMapContent(world);  // the map scene lays its island markers
    InstallWayNotifierTemplates(world);          // and the raft its way line
    ui::GameItemExtensions::AddPlaceholderIcons(world, *game.Root().GetDefinitions());
    world.LoadScene(SceneNames::StartScene);
    Step();
  }
  const std::string& Active() { return SceneNames::Of(world).CurrentSceneName(); }
  const auto& Travel() { return MemberOf<GlobalMapTravelModuleCmd>(game.Facade()); }
  // The player on the global map as the start-up finds a save taken there.
  void OpenTheGlobalMap() {
    SceneLoader::LoadScene(world, std::string(SceneNames::GlobalMapScene), false);
    ASSERT_TRUE(RunUntil([&] { return Active() == SceneNames::GlobalMapScene; }, 2000));
  }
};

TEST_F(TripLandingTest, ATripUnderWayRunsOutThenEndsByCommandAndThePlayerLandsOnTheIsland) {
  ASSERT_TRUE(MemberOf<GlobalMapTravelModuleCmd>(game.Facade()).StartTravelTo("driftwood_isle", 20, TravelType::Walk));
  OpenTheGlobalMap();
  EXPECT_EQ(DescribeTrip(game.Facade()).rfind("on the way to driftwood_isle, ", 0), 0u) << DescribeTrip(game.Facade());
  // Twenty seconds of the logic's clock, which follows the world's.
  int waited = 0;
  while (!LandAfterTrip(world, game.Facade())) {
    ASSERT_TRUE(Travel()->GetIsTravel());
    ASSERT_LT(++waited, 2000) << "the trip never ended";
    Step();
  }
  EXPECT_GE(waited * engine::test::kFrameSeconds, 18.0f) << "no landing before the trip's end";
  EXPECT_EQ(DescribeTrip(game.Facade()), "resting at driftwood_isle") << "ended by command";
  ASSERT_TRUE(RunUntil([&] { return Active() == "driftwood_isle_scene"; }, 2000)) << Active();
  EXPECT_EQ(MemberOf<LocationsGeneratorModuleCmd>(game.Facade())->GetCurrentLocationId().value_or(""), "driftwood_isle");
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_TRUE(game.Failures().empty());
}

TEST_F(TripLandingTest, ATripThatRanOutWhileTheGameWasClosedLandsAtOnce) {
  ASSERT_TRUE(MemberOf<GlobalMapTravelModuleCmd>(game.Facade()).StartTravelTo("driftwood_isle", 1, TravelType::Walk));
  RunFor(2.0f);
  OpenTheGlobalMap();
  EXPECT_EQ(DescribeTrip(game.Facade()), "arrived at driftwood_isle");
  EXPECT_TRUE(LandAfterTrip(world, game.Facade()));
  EXPECT_EQ(DescribeTrip(game.Facade()), "resting at driftwood_isle");
  ASSERT_TRUE(RunUntil([&] { return Active() == "driftwood_isle_scene"; }, 2000)) << Active();
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_TRUE(game.Failures().empty());
}

}  // namespace
}  // namespace cairn
