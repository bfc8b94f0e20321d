// Entering the island the player is at from the map, over the bundled game with the lagoon made a
// sublocation of home (home resets when it is left, and the lagoon with it): an interstitial
// advert only once the tutorial is done and the engine's random falls under the chance, the
// island entered whatever the advert did; and the sublocation the player last entered loaded in
// the island's place, only when it was entered before and not reset since.

#include "client/ui/global_map/global_map_ui_helper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/ads/advertisement_manager.h"
#include "client/ads/advertisement_types.h"
#include "client/events/in_game_event_manager.h"
#include "client/resources/scene_loader.h"
#include "client/ui/hud/hud_reach.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "engine/app/application.h"
#include "engine/math/engine_random.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/global_map_travel_module_cmd.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/locations/global_map_travel_module.h"
#include "logic/locations/locations_generator_module.h"
#include "tests/support/client/bot_body_doubles.h"
#include "tests/support/client/scripted_adverts.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui {
namespace {

std::shared_ptr<Definitions> LagoonUnderHome() {
  static const std::shared_ptr<Definitions> defs = testsupport::BundledDefinitionsWith(
      {}, {testsupport::RecordEdit{"{\"id\": \"\\\"lagoon_isle\\\"\", \"sceneName\"", R"("subLocationOf": "null")",
                                   R"("subLocationOf": "\"home_location\"")"},
           testsupport::RecordEdit{"{\"id\": \"\\\"home_location\\\"\", \"sceneName\"", R"("resetOnLeave": "false")",
                                   R"("resetOnLeave": "true")"}});
  return defs;
}

struct EntriesHeard : client::IPreAdHandler {
  async::Task<void> OnPreAdShown(client::AdvertisementShownContext ctx) override {
    Adverts.push_back(ctx.PlacementId());
    co_return;
  }
  void OnEnter(const EnterLocationButtonClickEvent& e) { Entered.push_back(e.LocationId); }
  const Lifetime& GetLifetime() const { return lifetime; }
  std::vector<std::string> Adverts;
  std::vector<std::string> Entered;
  Lifetime lifetime;
};

class GlobalMapUiHelperTest : public testsupport::UiTest {
 protected:
  GlobalMapUiHelperTest() : UiTest(LagoonUnderHome()) {
    for (const char* scene : {"Location_Home", "lagoon_isle_scene", "SceneLoader"}) world.RegisterScene(scene, [](engine::World&) {});
    hud::Events(world)->SubscribeTo(BindEventHandler<&EntriesHeard::OnEnter>(&heard));
  }
  ~GlobalMapUiHelperTest() override {
    if (InGameEventManager* events = hud::Events(world)) events->UnSubscribeTo(BindEventHandler<&EntriesHeard::OnEnter>(&heard));
  }
  // A seed whose first draw of the engine's random is under the chance, or not.
  static uint64_t SeedDrawing(bool underChance) {
    for (uint64_t seed = 1;; ++seed) {
      engine::EngineRandom random(seed);
      if ((random.Value() < GlobalMapUiHelper::ENTER_LOCATION_INTERSTITIAL_SHOW_CHANCE) == underChance) return seed;
    }
  }
  EntriesHeard heard;
};

TEST_F(GlobalMapUiHelperTest, AnInterstitialShowsOnlyOnceTheTutorialIsDoneAndTheDrawFallsUnderTheChance) {
  testsupport::ScriptedAdverts adverts;
  ASSERT_TRUE(adverts.Start(world, engine.driver));
  client::AdvertisementManager::Instance(world).RegisterPreAdHandler(heard);
  const struct {
    bool tutorialDone;
    bool underChance;
    bool advert;
  } cases[] = {{false, true, false}, {false, false, false}, {true, false, false}, {true, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.tutorialDone ? "done" : "running") + (c.underChance ? ", under" : ", over"));
    heard.Adverts.clear();
    heard.Entered.clear();
    world.App().Prefs().SetInt(GlobalMapUiHelper::kTutorialCompletedPref, c.tutorialDone ? 1 : 0);
    world.Random().InitState(SeedDrawing(c.underChance));
    GlobalMapUiHelper::EnterLocation(world, "home_location");
    StepFrames(10);
    EXPECT_EQ(heard.Adverts, c.advert ? std::vector<std::string>{"DefaultInterstitial"} : std::vector<std::string>{});
    EXPECT_EQ(heard.Entered, std::vector<std::string>{"home_location"}) << "entered whatever the advert did";
    EXPECT_EQ(SceneLoader::GetSceneNameToLoadByLocationId(world), "Location_Home");
  }
  client::AdvertisementManager::Instance(world).UnregisterPreAdHandler(heard);
  // An island the player is not at is not entered.
  heard.Entered.clear();
  GlobalMapUiHelper::EnterLocation(world, "reef_isle");
  StepFrames(5);
  EXPECT_TRUE(heard.Entered.empty());
}

TEST_F(GlobalMapUiHelperTest, EnteringFromTheMapReloadsTheSublocationLastEnteredOnlyWhenItWasEnteredBefore) {
  world.App().Prefs().SetInt(GlobalMapUiHelper::kTutorialCompletedPref, 0);
  // Nothing entered yet: the island itself.
  EXPECT_EQ(GlobalMapUiHelper::SceneToEnter(world, "home_location"), "home_location");
  auto& generator = MemberOf<LocationsGeneratorModuleCmd>(game.Facade());
  generator.EnterLocation("lagoon_isle");
  generator.ExitLocation("lagoon_isle");
  ASSERT_GT(generator->GetEntersCount(LocationItemHashName("lagoon_isle")), 0);
  const struct {
    const char* island;
    const char* scene;
  } cases[] = {{"home_location", "lagoon_isle"}, {"reef_isle", "reef_isle"}, {"lagoon_isle", "lagoon_isle"}};
  for (const auto& c : cases) EXPECT_EQ(GlobalMapUiHelper::SceneToEnter(world, c.island), c.scene) << c.island;
  GlobalMapUiHelper::EnterLocation(world, "home_location");
  StepFrames(5);
  EXPECT_EQ(heard.Entered, std::vector<std::string>{"home_location"}) << "the event names the island";
  EXPECT_EQ(SceneLoader::GetSceneNameToLoadByLocationId(world), "lagoon_isle_scene");
  // Another island entered last: no redirect.
  generator.EnterLocation("reef_isle");
  generator.ExitLocation("reef_isle");
  EXPECT_EQ(GlobalMapUiHelper::SceneToEnter(world, "home_location"), "home_location");
  EXPECT_TRUE(game.CoresAgree());
}

// The sublocation entered last has had its entries reset since (with home, left on a trip):
// entering home loads home, not the sublocation.
TEST_F(GlobalMapUiHelperTest, ASublocationWhoseEntriesWereResetSinceIsNotLoadedInItsParentsPlace) {
  auto& generator = MemberOf<LocationsGeneratorModuleCmd>(game.Facade());
  generator.EnterLocation("lagoon_isle");
  generator.ExitLocation("lagoon_isle");
  ASSERT_EQ(GlobalMapUiHelper::SceneToEnter(world, "home_location"), "lagoon_isle");
  ASSERT_TRUE(MemberOf<GlobalMapTravelModuleCmd>(game.Facade()).StartTravelTo("reef_isle", 10, TravelType::Walk));
  ASSERT_EQ(generator->GetEntersCount(LocationItemHashName("lagoon_isle")), 0);
  ASSERT_EQ(generator->GetLastEnteredLocationId(), "lagoon_isle");
  EXPECT_EQ(GlobalMapUiHelper::SceneToEnter(world, "home_location"), "home_location");
  EXPECT_EQ(game.Failures(), std::vector<std::string>{});
  EXPECT_TRUE(game.CoresAgree());
}

}  // namespace
}  // namespace cairn::ui
