/*
 * Runs scene loads from the request to the first views of the target, on a local game with its
 * content installed. A load asked for by scene name, by location id or with no target goes through
 * the loading scene, which moves its progress from 0.1 to 1.0, and ends with the target active.
 * The fixture prepares the world and enters the start scene; a test then starts a load and steps
 * frames, often through WatchUntilActive, which samples the loader and compares the screen's
 * widgets with it. What the scenes show and spawn is read from the services' Journal, and the time
 * a tip holds the screen is measured on the world's clock.
 */
#include "client/resources/scene_loader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "client/boot/headless_start_screen.h"
#include "client/boot/world_content.h"
#include "client/core/bootstrap_ui.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/resources/client_scenes.h"
#include "client/resources/loading_screen.h"
#include "client/resources/scene_names.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/yes_no_dialog.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/world/population/island_scenes.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "core/events/client_events.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "core/executors/action.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphics.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/locations/time_of_day_module.h"
#include "logic/progression/loader_tips_module.h"
#include "core/logic/shared_logic_core.h"
#include "tests/support/client/local_game.h"
#include "tests/support/client/ui_fixture.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/source_paths.h"

namespace cairn {
namespace {

// Both handlers append to one list, so a comparison with {"start", "end"} checks the order and
// also that neither event came twice.
struct LoaderEvents {
  void OnStart(const StartLoaderEvent&) { heard.push_back("start"); }
  void OnEnd(const EndLoaderEvent&) { heard.push_back("end"); }
  const Lifetime& GetLifetime() const { return lifetime; }
  std::vector<std::string> heard;
  Lifetime lifetime;
};

// One frame of the loading screen as a person sees it.
struct Seen {
  double progress;
  std::string status;
  // Exact comparison of the progress is enough, because a sample is compared with the one before
  // it just to drop repeats, and the expected values are the loader's own steps.
  bool operator==(const Seen&) const = default;
  // GoogleTest finds PrintTo by argument-dependent lookup and uses it to show a differing sequence
  // in readable form.
  friend void PrintTo(const Seen& s, std::ostream* out) { *out << s.progress << " \"" << s.status << "\""; }
};

class SceneLoaderTest : public testsupport::UiTest {
 protected:
  SceneLoaderTest() {
    // An empty map is enough, but the document has to exist: a ResourceManager throws when it
    // finds none.
    app.Resources().AddText("ResourcesMap", "{}");
    RegisterHeadlessPlayerBody(world);  // home puts its player at its first-visit place
    InstallWorldContent(world);
    InstallIslandDefinedContent(world, *game.Root().GetDefinitions());
    RegisterClientScenes(world);
    // Home's built fire shows its waiting product's icon.
    ui::GameItemExtensions::AddPlaceholderIcons(world, *game.Root().GetDefinitions());
    world.RegisterScene("[DEV]Sandbox", [](engine::World&) {});
    ui::GameLocalization::Of(world).SetTexts(
        ui::GameLocalization::LanguageType::en, {{"home_location_key", "Home island"},
               {"global_map_key", "The open sea"},
               {"tip_campfire_key", "Keep the fire going"},
               {"tip_campfire_description", "A campfire keeps the night's beasts away and cooks your catch."},
               {"tip_water_key", "Drink often"},
               {"tip_water_description", "Thirst comes before hunger: keep a flask of fresh water at hand."},
               {"Morning_key", "Morning"},
               {"Afternoon_key", "Afternoon"}});
    game.Root().GameEvents().SubscribeTo(BindEventHandler<&LoaderEvents::OnStart>(&heard));
    game.Root().GameEvents().SubscribeTo(BindEventHandler<&LoaderEvents::OnEnd>(&heard));
    // The start scene is entered through the world and not through the loader, so the events
    // subscribed to above have not been heard yet when a test begins.
    world.LoadScene(SceneNames::StartScene);
    Step();
  }

  SceneLoaderServices& Services() { return SceneLoaderServices::Of(world); }
  const std::string& Active() { return SceneNames::Of(world).CurrentSceneName(); }
  template <class T>
  T* Find() {
    return world.FindObjectOfType<T>(true);
  }
  // Whole lines are compared, so "spawn player" does not count "spawn player from sub-location".
  int Count(const std::string& line) {
    return static_cast<int>(std::count(Services().Journal.begin(), Services().Journal.end(), line));
  }
  std::string CurrentLocation() {
    return MemberOf<LocationsGeneratorModuleCmd>(game.Facade())->GetCurrentLocationId().value_or("");
  }

  // The loader's progress and status line, each change once, from the loading scene's first
  // frame until the target is active; the screen's own widgets are checked to follow them.
  std::vector<Seen> WatchUntilActive(const std::string& target, int frameLimit = 2000) {
    std::vector<Seen> seen;
    bool onLoader = false;
    const auto look = [&] {
      // From the loader's start: the loading scene's first frame has not run it yet.
      onLoader = onLoader || (Active() == SceneNames::LoadingScene && SceneLoader::LoadingProgress(world) == 0.1);
      if (!onLoader) return;
      const Seen now{SceneLoader::LoadingProgress(world), SceneLoader::LoadingStatusText(world)};
      // A sample goes in when the progress or the status differs from the last one, so a wait of
      // many frames leaves a single entry.
      if (seen.empty() || !(seen.back() == now)) seen.push_back(now);
      if (Active() != SceneNames::LoadingScene) return;
      // Taken while the loading scene is still active, so that a test can read the tip's minimum
      // time after the target has replaced the screen.
      if (auto* tips = Find<loading::LoaderTipsView>(); tips != nullptr && tips->Tip() != nullptr) tip = tips->Tip();
      auto* info = Find<loading::LoadingInfo>();
      auto* bar = Find<loading::LoadingProgress>();
      // frames goes up when both widgets exist, and the first such look is skipped. It returns
      // before lastStatus and lastProgress are stored, so these keep their starting values, "" and
      // 0.1, for the second look.
      if (info == nullptr || bar == nullptr || frames++ == 0) return;  // the widgets draw from the first update
      // The widgets are one frame behind the loader, so they are compared with the sample of the
      // frame before. When the progress goes from 0.1 to 0.6, the bar still shows 0.1 in that
      // frame and is expected at 0.6 in the next.
      EXPECT_EQ(info->_loadingInfo->GetText(), lastStatus);
      EXPECT_FLOAT_EQ(bar->_progressImage->GetFillAmount(), static_cast<float>(std::min(lastProgress, 1.0)));
      // The screen as it shows the scene loading (the widgets draw before the routine runs).
      if (info->_loadingInfo->GetText() == "Loading scene" && picture.empty()) picture = SavePicture("loading_screen");
      lastStatus = now.status;
      lastProgress = now.progress;
    };
    // An earlier load leaves its last progress behind. Set to 0, the value can reach 0.1 again
    // when the new loader runs, which is the sign that look waits for.
    SceneLoader::LoadingProgress(world) = 0;
    frames = 0;
    lastStatus.clear();
    lastProgress = 0.1;
    EXPECT_TRUE(RunUntil(
        [&] {
          look();
          // onLoader is needed as well, because the target may be the scene that is already
          // active: a reload of home would otherwise end the watch at once.
          return onLoader && Active() == target;
        },
        frameLimit));
    return seen;
  }

  LoaderEvents heard;
  const LoaderTip* tip = nullptr;
  std::string picture;
  int frames = 0;
  std::string lastStatus;
  double lastProgress = 0;
};

TEST_F(SceneLoaderTest, FromTheStartSceneToTheHomeIslandThroughTheLoadingScreen) {
  const double begin = world.Time().TimeAsDouble();
  SceneLoader::LoadSceneAsync(world, std::nullopt);
  const std::vector<Seen> seen = WatchUntilActive(std::string(SceneNames::HomeScene));
  // Two entries may share a progress or a status, since a change in either makes a new one: 0.65
  // appears with the ambients and again with the scene, and "Loading scene" at 0.65 and at 1.0.
  EXPECT_EQ(seen, (std::vector<Seen>{{0.1, ""},
                                     {0.1, "Unloading resources..."},
                                     {0.6, "Loading Start Sounds"},
                                     {0.65, "Loading Ambients"},
                                     {0.65, "Loading scene"},
                                     {1.0, "Loading scene"}}));
  // The tip's minimum time held the screen (the scene itself was ready at once).
  ASSERT_NE(tip, nullptr);
  EXPECT_GT(tip->MinLoaderTime, 0);
  // At least the tip's time and less than 0.1 more: the tip alone decides how long the screen
  // stays, and the loader lets go soon after it runs out.
  const double elapsed = world.Time().TimeAsDouble() - begin;
  EXPECT_GE(elapsed, tip->MinLoaderTime);
  EXPECT_LT(elapsed, tip->MinLoaderTime + 0.1);
  EXPECT_EQ(heard.heard, (std::vector<std::string>{"start", "end"}));
  EXPECT_EQ(CurrentLocation(), "home_location") << "the logic entered the home island";
  EXPECT_EQ(SceneLoader::SceneToLoad(world), SceneNames::HomeScene) << "the default for a new game";

  // A new player at home: customisation first, so neither the session-start windows nor the
  // death invitation.
  EXPECT_EQ(Services().Journal,
            (std::vector<std::string>{"window manager", "hide all", "destroy GlobalMapUI", "volume", "music", "quality",
                                      "load start sounds", "load ambients Location_Home", "show PlayerDamageLight",
                                      "show HUDView", "spawn player", "spawn corpse", "spawn trader",
                                      "lighting Afternoon", "show ChangeGenderView then CustomizationView"}));
  ASSERT_TRUE(Services().GenderExitAction);
  // Leaving the first view runs this action, which must open the customisation view; the journal's
  // last line shows it.
  Services().GenderExitAction();
  EXPECT_EQ(Services().Journal.back(), "show CustomizationView");
  const std::size_t shown = Services().Journal.size();
  StepFrames(30);
  EXPECT_EQ(Services().Journal.size(), shown) << "the first views ran once";

  // A load without a target loads the last one again; the new load's handlers run once too.
  SceneLoader::LoadScene(world, std::nullopt, true);
  WatchUntilActive(std::string(SceneNames::HomeScene));
  StepFrames(5);
  // The count stays at 1 after the second load because that load, asked for with true, writes the
  // sub-location line instead. The views line stands at 2, once for each load.
  EXPECT_EQ(Count("spawn player"), 1);
  EXPECT_EQ(Count("spawn player from sub-location"), 1);
  EXPECT_EQ(Count("show ChangeGenderView then CustomizationView"), 2);
  EXPECT_FALSE(picture.empty());
  EXPECT_TRUE(std::filesystem::exists(picture)) << picture;
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_TRUE(game.Failures().empty());
}

TEST_F(SceneLoaderTest, TheGlobalMapByLocationIdHasNoMinimumTimeAndNoHud) {
  for (const std::string id : {"GlobalMap2", ""}) {
    // Cleared for each id, so that the counts of 1 and 0 below speak of one load. The empty id
    // leads to the global map just as "GlobalMap2" does.
    Services().Journal.clear();
    const double begin = world.Time().TimeAsDouble();
    SceneLoader::LoadSceneByLocationId(world, id, false);
    WatchUntilActive(std::string(SceneNames::GlobalMapScene));
    EXPECT_LT(world.Time().TimeAsDouble() - begin, 0.5) << "no tip time on the global map: '" << id << "'";
    StepFrames(2);
    EXPECT_EQ(Count("show GlobalMapUI"), 1) << id;
    EXPECT_EQ(Count("show HUDView"), 0) << id;
    EXPECT_EQ(Count("spawn player"), 0) << id;
  }
  // The journal was cleared at the start of the second pass, so this 0 covers that pass and not
  // the first one.
  EXPECT_EQ(Count("session start views"), 0) << "the first run's session-start windows ran once";
  // Then a load without a target goes to the global map again.
  SceneLoader::LoadScene(world, std::nullopt, false);
  // The global map is already active here, so the watch ends only after the loading scene has been
  // seen in between.
  WatchUntilActive(std::string(SceneNames::GlobalMapScene));
  EXPECT_EQ(SceneLoader::SceneToLoad(world), SceneNames::GlobalMapScene);
  EXPECT_TRUE(game.Failures().empty());
}

TEST_F(SceneLoaderTest, ADevelopmentSceneGetsNoHudAndAnUnknownLocationFallsBackToTheDefault) {
  SceneLoader::LoadScene(world, std::string("[DEV]Sandbox"), false);
  WatchUntilActive("[DEV]Sandbox");
  StepFrames(2);
  EXPECT_EQ(Count("show HUDView"), 0);
  EXPECT_EQ(Count("spawn player"), 0);

  const double begin = world.Time().TimeAsDouble();
  // The id matches no location, so the loader takes the default scene, home. Without a location
  // there is no tip time, and a load of home that otherwise waits for its tip is over in under
  // 0.5.
  SceneLoader::LoadSceneByLocationId(world, "no_such_island", false);
  WatchUntilActive(std::string(SceneNames::HomeScene));
  EXPECT_EQ(SceneLoader::SceneToLoad(world), SceneNames::HomeScene);
  EXPECT_LT(world.Time().TimeAsDouble() - begin, 0.5) << "a fallback scene loads without a location: no tip time";
  EXPECT_TRUE(game.Failures().empty());
}

TEST_F(SceneLoaderTest, TheOpenNewsHoldsTheScreen) {
  Services().NewsOpened = true;
  SceneLoader::LoadScene(world, std::string(SceneNames::GlobalMapScene), false);
  // The global map has no tip time, so after five seconds nothing but the open news can be holding
  // the screen. The progress stays at 0.65, the last step before 1.0.
  RunFor(5.0f);
  EXPECT_EQ(Active(), SceneNames::LoadingScene);
  EXPECT_NEAR(SceneLoader::LoadingProgress(world), 0.65, 1e-9);
  Services().NewsOpened = false;
  StepFrames(3);
  EXPECT_EQ(Active(), SceneNames::GlobalMapScene);
}

TEST_F(SceneLoaderTest, AFailedSceneLoadOffersAReloadInsteadOfKeepingTheScreenUp) {
  SceneLoader::LoadScene(world, std::string("Location_Unbuilt"), false);
  RunFor(1.0f);
  // Two lines in this order: the task gives the cause, then the loader names the scene it gave up
  // on. TakeErrors hands both over.
  EXPECT_EQ(engine.TakeErrors(),
            (std::vector<std::string>{"LoadSceneAsyncTask no scene named \"Location_Unbuilt\" is registered",
                                      "The scene Location_Unbuilt cannot be loaded: its load failed"}));
  // The loader has to leave its loading state after a failure; the dialog below then offers the
  // reload.
  EXPECT_FALSE(Find<SceneLoader>()->IsLoading());
  ui::YesNoDialog* dialog = ui::YesNoDialog::Instance(world);
  ASSERT_NE(dialog, nullptr);
  ui::YesNoDialog::Parts& parts = dialog->GetParts();
  EXPECT_EQ(parts.TitleText->GetText(), "Fail to initialize game");
  EXPECT_EQ(parts.YesText->GetText(), "OK");
  // The button is tapped by its place on the screen, so the dialog must have come to rest first.
  StepFrames(20);  // the slide in
  TapOn(*parts.YesButton->GetComponent<engine::RectTransform>());
  RunFor(1.5f);
  const auto lines = engine.log->Lines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const auto& l) { return l.Text == "Reloading the application"; }))
      << "the player's way out is a reload";
}

TEST(SceneLoaderWithoutTips, DefinitionsWithoutTipsShowNoTipAndHoldForNoTime) {
  std::ifstream in(testsupport::BundledDefinitionsPath(), std::ios::binary);
  std::string document(std::istreambuf_iterator<char>(in), {});
  const std::string tips = R"("tipsIds": "[\"tip_campfire\", \"tip_water\"]")";
  // The text has to match the definitions byte for byte, escaped quotes included. If it were not
  // found, replace would be given npos and throw, so the test stops here with a clear failure.
  ASSERT_NE(document.find(tips), std::string::npos);
  document.replace(document.find(tips), tips.size(), R"("tipsIds": "[]")");
  // This test builds its own harness because the definitions must be altered before the game is
  // made, and the fixture's game already exists when a test body starts. The setup below follows
  // the fixture's order.
  engine::test::EngineHarness engine;
  engine::World& world = engine.world;
  testsupport::LocalGame game(world, testsupport::GameDefinitionsFromText(document));
  world.App().Resources().AddText("ResourcesMap", "{}");
  RegisterHeadlessPlayerBody(world);  // home puts its player at its first-visit place
  InstallWorldContent(world);
  InstallIslandDefinedContent(world, *game.Root().GetDefinitions());
  RegisterClientScenes(world);
  const double begin = world.Time().TimeAsDouble();
  SceneLoader::LoadScene(world, std::string(SceneNames::HomeScene), false);
  engine.driver.Step();
  ASSERT_TRUE(
      engine.driver.RunUntil([&] { return SceneNames::Of(world).CurrentSceneName() == SceneNames::HomeScene; }, 100));
  // The same load of home takes at least MinLoaderTime when the definitions list tips; with the
  // list empty there is nothing to wait for.
  EXPECT_LT(world.Time().TimeAsDouble() - begin, 0.5);
  EXPECT_TRUE(game.Failures().empty());
}

// Adds nothing to the fixture; it gives the time-of-day test a suite name of its own.
class TimeOfDayViewTest : public SceneLoaderTest {};

TEST_F(TimeOfDayViewTest, MorningAtFivePastSeven) {
  // The game runs two cores that are meant to agree, so both get the same time. GetTime returns a
  // const reference, and the test writes through it directly instead of sending a command.
  for (SharedLogicCore* core : {&game.FirstCore(), &game.SecondCore()}) {
    auto& state = const_cast<TimeOfDayModuleState&>(core->GetRequiredService<TimeOfDayModule>()->GetTime());
    state.Hours = 7;
    state.Minutes = 5;
  }
  SceneLoader::LoadScene(world, std::string(SceneNames::GlobalMapScene), false);
  // Two frames bring the loading scene up and let its widgets draw; the view is then read while
  // the load is still under way.
  Step();
  Step();
  auto* view = Find<loading::TimeOfDayLoaderView>();
  ASSERT_NE(view, nullptr);
  // Hours and minutes are padded to two digits, so 7 and 5 give "07:05". The word comes from the
  // text for "Morning_key" set in the fixture, and the image takes the colour kept for the
  // morning.
  EXPECT_EQ(view->_time->GetText(), "Morning, 07:05");
  EXPECT_EQ(view->_timeofDayImage->GetColor(), view->_morning->GetColor());
}

}  // namespace
}  // namespace cairn
