// The bundled tutorial's steps where the shipped game's own screens and objects answer them: the
// island-enter step's hand on the map's enter button of the quest island once the raft reaches
// it, and the home-box check of the home-chest step against the home base a new game has.

#include <gtest/gtest.h>

#include <chrono>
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
#include "client/ui/ui_windows_manager.h"
#include "client/world/global_map/global_map_content.h"
#include "client/world/global_map/global_map_player.h"
#include "client/world/global_map/global_map_travel.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/global_map_travel_module_cmd.h"
#include "logic/commands/members/quest_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/locations/global_map_travel_module.h"
#include "tests/support/client/shipped_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/logic_core/core_kit.h"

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
    ASSERT_TRUE(game.BootToHome());
    ASSERT_TRUE(Tutorial().IsWorking());
  }
  client::TutorialController& Tutorial() { return client::TutorialController::Instance(world); }

  std::shared_ptr<testsupport::ManualTimer> logicClock = std::make_shared<testsupport::ManualTimer>();
  testsupport::ShippedGame game{engine};
};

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
  MemberOf<QuestModuleCmd>(*game.cmd).TakeQuest("quest_first_trip");

  SceneLoader::LoadScene(world, std::string(SceneNames::GlobalMapScene), false);
  ASSERT_TRUE(engine.driver.RunUntilServed(
      [&] {
        const global_map::GlobalMapTool* tool = global_map::GlobalMapTool::Get(world);
        return SceneNames::Of(world).IsOnGlobalMap() && tool != nullptr && tool->IsLoaded() &&
               global_map::RaftMover::Instance(world) != nullptr;
      },
      std::chrono::seconds(60)));
  ASSERT_TRUE(testsupport::DismissNewIslandAnnouncements(world, engine.driver));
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
