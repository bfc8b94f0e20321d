// The bundled tutorial's steps where the shipped game's own screens and objects answer them: the
// trip's quest a new game has, the run step's hand on the quest island panel's run button and
// the trip it completes on or sends back to the island's pick, the island-enter step's hand on
// the map's enter button of the quest island once the raft reaches it, and the home-box check of
// the home-chest step against the home base a new game has.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/resources/scene_loader.h"
#include "client/resources/scene_names.h"
#include "client/tutorial/animated_hand_tutorial_ui.h"
#include "client/tutorial/path_tutorials.h"
#include "client/tutorial/tutorial_controller_component.h"
#include "client/tutorial/ui_tutorial.h"
#include "client/ui/global_map/global_map_ui.h"
#include "client/ui/global_map/location_markers.h"
#include "client/ui/global_map/location_pop_up.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "client/world/global_map/global_map_content.h"
#include "client/world/global_map/global_map_player.h"
#include "client/world/global_map/global_map_travel.h"
#include "core/defs/definitions.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_picture.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/global_map_travel_module_cmd.h"
#include "logic/commands/members/quest_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/locations/global_map_travel_module.h"
#include "logic/locations/island_object_defs.h"
#include "logic/locations/location_defs.h"
#include "logic/progression/action_types.h"
#include "logic/progression/quest_defs.h"
#include "logic/progression/quest_module.h"
#include "logic/progression/tutorial_quest_module.h"
#include "tests/support/client/shipped_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/logic_core/core_kit.h"
#include "tests/support/source_paths.h"

namespace cairn {
namespace {

struct StartsHeard {
  const Lifetime& GetLifetime() const { return lifetime; }
  void On(const TutorialStartEvent& e) { ids.push_back(e.TutorialId); }
  std::vector<std::string> ids;
  Lifetime lifetime;
};

class TutorialShippedStepsTest : public engine::test::EngineTest {
 protected:
  void SetUp() override {
    logicClock->Now = 1'750'000'000'000;
    game.timer = logicClock;
    BeforeBoot();
    ASSERT_TRUE(game.BootToHome());
    ASSERT_TRUE(Tutorial().IsWorking());
  }
  virtual void BeforeBoot() {}
  client::TutorialController& Tutorial() { return client::TutorialController::Instance(world); }
  bool ToTheMap() {
    SceneLoader::LoadScene(world, std::string(SceneNames::GlobalMapScene), false);
    const bool there = engine.driver.RunUntilServed(
        [&] {
          const global_map::GlobalMapTool* tool = global_map::GlobalMapTool::Get(world);
          return SceneNames::Of(world).IsOnGlobalMap() && tool != nullptr && tool->IsLoaded() &&
                 global_map::RaftMover::Instance(world) != nullptr;
        },
        std::chrono::seconds(60));
    return there && testsupport::DismissNewIslandAnnouncements(world, engine.driver);
  }

  std::shared_ptr<testsupport::ManualTimer> logicClock = std::make_shared<testsupport::ManualTimer>();
  testsupport::ShippedGame game{engine};
};

TEST_F(TutorialShippedStepsTest, ANewGameHasTheTripsQuestActiveNamingTheQuestIsland) {
  const std::string& trip = Tutorial().Settings()->TravelLocationQuestId;
  ASSERT_EQ(trip, "quest_first_trip");
  EXPECT_TRUE(MemberOf<QuestModuleCmd>(*game.cmd)->IsQuestActive(trip));
  EXPECT_EQ(Tutorial().TravelLocationId(), "driftwood_isle");
}

// The quests whose conditions the tutorial's steps read: the way home, the mobs to hunt at home
// (each an enemy of the game), the trees to cut.
TEST_F(TutorialShippedStepsTest, TheTutorialsQuestsHoldTheConditionsItsStepsRead) {
  const QuestModule& quests = *MemberOf<QuestModuleCmd>(*game.cmd).operator->();
  const TutorialSettings& settings = *Tutorial().Settings();
  const auto itemsOf = [&](const std::string& quest, ActionType type) {
    std::vector<std::string> items;
    for (const QuestConditionsConfig* condition : quests.GetConditions(quest)) {
      if (condition->ActionType == type) items.insert(items.end(), condition->ItemIds.begin(), condition->ItemIds.end());
    }
    return items;
  };
  EXPECT_EQ(itemsOf(settings.TravelHomeQuestId, ActionType::Travel), std::vector<std::string>{Tutorial().HomeLocationId()});
  EXPECT_EQ(itemsOf("Quest_Story_37", ActionType::DestroyLocationObject), std::vector<std::string>{"tree_saxaul"});
  const std::vector<std::string> hunted = itemsOf(settings.CannibalsQuestId, ActionType::Kill);
  EXPECT_FALSE(hunted.empty());
  for (const std::string& mob : hunted) {
    const EnemyConfig* enemy = nullptr;
    EXPECT_TRUE(GameCore::Instance(world)->GetDefinitions()->TryGetValue(mob, enemy)) << mob;
  }
}

// A device that played the home steps (up to leaving home) before this launch.
class TutorialTripStepsTest : public TutorialShippedStepsTest, public testing::WithParamInterface<const char*> {
 protected:
  void BeforeBoot() override {
    for (const int i : {1, 2, 14, 15, 16, 3, 4, 5, 6, 20, 21, 22, 23, 7}) app.Prefs().SetInt("tutorial_click_" + std::to_string(i), 1);
  }
  client::TutorialStepData& Step(int number) {
    return *Tutorial().GetTutorialWithId("tutorial_click_" + std::to_string(number));
  }
};

// Completes on a trip to the quest island; a trip elsewhere sends the player back to its pick.
TEST_P(TutorialTripStepsTest, TheRunStepPointsAtTheIslandPanelsRunButtonAndTheTripDecidesIt) {
  const std::string to = GetParam();
  const bool toTheQuestIsland = to == "driftwood_isle";
  client::TutorialStepData& pick = Step(8);
  client::TutorialStepData& run = Step(30);
  client::TutorialStepData& enter = Step(9);
  ASSERT_EQ(run.GetCompleteCondition(), CompleteConditions::IslandRunButtonPressed);
  ASSERT_TRUE(ToTheMap());
  StepFrames(2);
  ASSERT_TRUE(pick.IsExecuting()) << "the map with the trip's quest active starts the island's pick";

  ASSERT_TRUE(ui::ShowWindowByKey(world, ui::LocationPopUpData{"driftwood_isle"}, true, "the map's pick"));
  StepFrames(60);  // the panel slid in, the hand's intro played
  ui::LocationPopUp& panel = *ui::UiWindowsManager::Instance(world).Get<ui::LocationPopUp>();
  EXPECT_TRUE(pick.IsCompleted());
  ASSERT_EQ(run.Phase(), client::TutorialStepData::TutorialPhase::Executing);
  auto* view = dynamic_cast<client::UITutorial*>(run.View());
  ASSERT_NE(view, nullptr) << "the panel's own view";
  ASSERT_NE(view->_handTransform.Get(), nullptr);
  EXPECT_EQ(view->_handTransform->GetGameObject().Name(), "RunButton");
  EXPECT_TRUE(view->GetGameObject().ActiveInHierarchy());
  auto* hand = ui::UiWindowsManager::Instance(world).Get<client::AnimatedHandTutorialUI>();
  ASSERT_NE(hand, nullptr);
  EXPECT_TRUE(hand->IsShowing());
  if (toTheQuestIsland) {
    const std::filesystem::path pictures = testsupport::BuildDir() / "ui_pictures";
    std::filesystem::create_directories(pictures);
    engine::ui::SaveUiPicture(world, pictures / "tutorial_hand_on_run_button.png");
  }

  // As the run button does: the panel closes and the trip starts.
  const Location* island = GameCore::Instance(world)->GetDefinitions()->Get<Location>(std::string_view(to));
  ASSERT_NE(island, nullptr);
  panel.Close();
  ui::LocationTravelHelper::TravelToLocation(world, *island, TravelType::Run);
  StepFrames(2);
  ASSERT_EQ(MemberOf<GlobalMapTravelModuleCmd>(*game.cmd)->GetToTravel(), to);
  if (toTheQuestIsland) {
    EXPECT_TRUE(run.IsCompleted());
    EXPECT_EQ(app.Prefs().GetInt("tutorial_click_30", 0), 1);
    EXPECT_TRUE(enter.IsExecuting()) << "going ashore comes next";
    EXPECT_TRUE(Step(10).IsInQueue()) << "the island's steps wait for the player ashore";
    EXPECT_TRUE(Step(11).IsInQueue());
  } else {
    EXPECT_TRUE(run.IsInQueue());
    EXPECT_TRUE(pick.IsExecuting()) << "its needed step, the island's pick, again";
    EXPECT_FALSE(enter.IsExecuting());
    EXPECT_FALSE(enter.IsCompleted());
  }
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_EQ(game.disagreements, 0);
}

// The quest island and one the raft also reaches from home.
// The island panel asked for with no island (by key alone, or naming none the game has) shows
// nothing to pick: it stays closed or picks nothing, and the pick step waits for a real island.
class TutorialIslandPickTest : public TutorialTripStepsTest {};

TEST_F(TutorialIslandPickTest, ThePanelWithoutAnIslandPicksNothingAndTheRealPickStillCompletesTheStep) {
  client::TutorialStepData& pick = Step(8);
  ASSERT_TRUE(ToTheMap());
  StepFrames(2);
  ASSERT_TRUE(pick.IsExecuting());
  auto& windows = ui::UiWindowsManager::Instance(world);

  ui::OpenWindowByKey(world, ui::window_keys::kLocationPopUp, "the test");
  StepFrames(20);
  EXPECT_FALSE(windows.IsActive<ui::LocationPopUp>()) << "asked for by key alone it stays closed";
  EXPECT_TRUE(pick.IsExecuting());

  // Shown by key past its opener, and with an island the game lacks: the tutorial reads the panel
  // on each showing and must find no island there.
  ASSERT_NE(ui::ShowWindowByKey(world, ui::window_keys::kLocationPopUp, "the test"), nullptr);
  StepFrames(20);
  EXPECT_TRUE(pick.IsExecuting());
  windows.Hide<ui::LocationPopUp>();
  ui::ShowWindowByKey(world, ui::LocationPopUpData{"no_such_isle"}, true, "the test");
  StepFrames(20);
  EXPECT_TRUE(pick.IsExecuting());
  EXPECT_EQ(TakeErrors().size(), 1u) << "the unknown island is logged once";

  windows.Hide<ui::LocationPopUp>();
  ASSERT_TRUE(ui::ShowWindowByKey(world, ui::LocationPopUpData{"driftwood_isle"}, true, "the map's pick"));
  StepFrames(20);
  EXPECT_TRUE(pick.IsCompleted());
}

INSTANTIATE_TEST_SUITE_P(Trips, TutorialTripStepsTest, testing::Values("driftwood_isle", "lagoon_isle"));

TEST_F(TutorialShippedStepsTest, TheIslandEnterStepsHandGoesToTheQuestIslandsEnterButtonOnceTheRaftReachesIt) {
  // The enter step of the bundled chain, with a pointer view of the test's own.
  const std::string enterId = "tutorial_click_9";
  ASSERT_EQ(Tutorial().GetTutorialWithId(enterId)->GetCompleteCondition(), CompleteConditions::IslandEnter);
  engine::GameObject& object = world.CreateObject("EnterStepView");
  world.KeepAcrossSceneLoads(object);
  object.SetActive(false);
  auto& view = object.AddComponent<client::UITutorial>();
  view._tutorialIndex = 9;
  object.SetActive(true);

  ASSERT_TRUE(ToTheMap());
  ui::GlobalMapUI& map = *ui::UiWindowsManager::Instance(world).Get<ui::GlobalMapUI>();
  ASSERT_NE(map.GetUi("driftwood_isle"), nullptr);
  engine::RectTransform* button = map.GetUi("driftwood_isle")->GetEnterBtn();
  ASSERT_NE(button, nullptr);

  StartsHeard starts;
  InGameEventManager& events = GameCore::Instance(world)->GameEvents();
  events.SubscribeTo(BindEventHandler<&StartsHeard::On>(&starts));
  ASSERT_TRUE(global_map::TravelManager::Instance(world)->StartNewTrip("driftwood_isle", TravelType::Walk));
  auto& travel = MemberOf<GlobalMapTravelModuleCmd>(*game.cmd);
  const int64_t total = travel->GetTotalTimeOfTravelMs();
  for (int64_t passed = 0; passed <= total + 2000 && travel->GetFromTravel() != "driftwood_isle"; passed += 1000) {
    logicClock->Now += 1000;
    StepFrames(1);
  }
  ASSERT_EQ(travel->GetFromTravel(), "driftwood_isle") << "the raft never landed";
  StepFrames(2);
  events.UnSubscribeTo(BindEventHandler<&StartsHeard::On>(&starts));
  EXPECT_EQ(view._handTransform.Get(), button) << "the view's hand on the island's enter button";
  EXPECT_NE(std::find(starts.ids.begin(), starts.ids.end(), enterId), starts.ids.end()) << "and the step asked to start";

  // Once running, the hand window follows that button every frame.
  client::AnimatedHandTutorialUI& hand = ui::UiWindowsManager::Instance(world).GetOrCreate<client::AnimatedHandTutorialUI>();
  Tutorial().InitTutorialUIRect(hand);
  Tutorial().GetTutorialWithId(enterId)->StartTutorial();
  StepFrames(2);
  ASSERT_NE(hand._parentTransform.Get(), nullptr);
  const engine::Vector2 at = hand._parentTransform->WorldRect().Center();
  const engine::Vector2 target = button->WorldRect().Center();
  EXPECT_NEAR(at.x, target.x, 1.0f);
  EXPECT_NEAR(at.y, target.y, 1.0f);
  EXPECT_TRUE(game.CoresAgree());
  world.Destroy(object);
}

TEST_F(TutorialShippedStepsTest, TheHomeBoxTakesFromTheBagOnlyWhatFitsAndAnEmptyBagLeavesNothingToPlace) {
  // The settings name the box a new game's home base stands with.
  ASSERT_EQ(Tutorial().Settings()->HomeChestId, "furniture_box_copper_old");
  EXPECT_FALSE(client::AimingTargetPathTutorial::CanPlaceSomethingFromPlayerInventory(Tutorial()))
      << "a new game's bag holds nothing to put in it";
  MemberOf<StoragesModuleCmd>(*game.cmd).Add(0, "wood", 3, 0, 1.0f);
  EXPECT_TRUE(client::AimingTargetPathTutorial::CanPlaceSomethingFromPlayerInventory(Tutorial()));
  EXPECT_TRUE(game.CoresAgree());
}

}  // namespace
}  // namespace cairn
