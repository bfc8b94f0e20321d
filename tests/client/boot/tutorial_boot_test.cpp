// The first-launch tutorial in the shipped game: the start-up's tutorial controller, the real
// chain to home on a new game. Closing the appearance window starts the first step; step views
// of the test's own and the real inventory window take the bundled steps to their end, leaving
// the flags in the player preferences; a new launch after an interruption reopens the step that
// was running. Both cores agree.

#include <gtest/gtest.h>

#include <string>

#include "client/boot/singleton_component.h"
#include "client/tutorial/animated_hand_tutorial_ui.h"
#include "client/tutorial/tutorial_controller.h"
#include "client/tutorial/tutorial_controller_component.h"
#include "client/ui/ui_window.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "tests/support/client/shipped_game.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using Phase = client::TutorialStepData::TutorialPhase;

// The joystick step's view: the player's move passes it.
class MoveStepView final : public ITutorialStep {
 public:
  explicit MoveStepView(client::TutorialController& controller) : controller_(&controller) {}
  const std::string& Id() const override { return id_; }
  void StartVisualize() override {
    ++shown;
    controller_->OnPlayerMoved = [this](CompletedType type) {
      controller_->GetTutorialWithId(id_)->CompleteTutorial(type, true);
    };
  }
  void StopVisualize() override { controller_->OnPlayerMoved = nullptr; }
  int shown = 0;

 private:
  client::TutorialController* controller_;
  std::string id_ = "tutorial_move";
};

class PlainStepView final : public ITutorialStep {
 public:
  explicit PlainStepView(std::string id) : id_(std::move(id)) {}
  const std::string& Id() const override { return id_; }
  void StartVisualize() override { ++shown; }
  void StopVisualize() override {}
  int shown = 0;

 private:
  std::string id_;
};

class TutorialBootTest : public engine::test::EngineTest {};

TEST_F(TutorialBootTest, ANewGamePlaysTheBundledTutorialToItsEndThroughItsWindows) {
  testsupport::ShippedGame game{engine};
  ASSERT_TRUE(game.BootToHome());
  ASSERT_TRUE(client::TutorialController::HasInstance(world)) << "the start-up makes the tutorial";
  client::TutorialController& tutorial = client::TutorialController::Instance(world);
  EXPECT_EQ(ui::TutorialController::Get(world), &tutorial) << "the item screens reach the real one";
  ASSERT_TRUE(tutorial.IsWorking());
  engine::PlayerPrefs& prefs = app.Prefs();
  EXPECT_EQ(prefs.GetInt("firstTutorialLaunch", 0), 1);
  // The appearance window's close started the first step; it waits for its view.
  EXPECT_TRUE(tutorial.GetTutorialWithId("tutorial_move")->IsAwaiting());

  MoveStepView move(tutorial);
  tutorial.RegisterTutorial(tutorial.GetTutorialWithId("tutorial_move")->Item(), move);
  EXPECT_EQ(tutorial.GetTutorialWithId("tutorial_move")->Phase(), Phase::Executing);
  MemberOf<StoragesModuleCmd>(*game.cmd).Add(0, "wooden_club", 1, 0, 1.0f);  // what the bag step shows
  ui::TutorialController::PlayerMoved(world);  // as the joystick tells it
  tutorial.UnRegisterTutorial(move);
  EXPECT_EQ(prefs.GetInt("tutorial_move", 0), 1);
  EXPECT_TRUE(tutorial.GetTutorialWithId("tutorial_inventory_open")->IsAwaiting());
  StepFrames(3);  // its per-frame check lets it wait: the tutorial weapon is in the bag
  EXPECT_TRUE(tutorial.GetTutorialWithId("tutorial_inventory_open")->IsAwaiting());

  ASSERT_NE(ui::ShowWindowByKey(world, "PlayerInventoryUI", "the test's bag button"), nullptr);
  EXPECT_EQ(prefs.GetInt("tutorial_inventory_open", 0), 1);
  EXPECT_TRUE(tutorial.GetTutorialWithId("tutorial_inventory_close")->IsAwaiting());
  ui::UiWindowsManager::Instance(world).Hide(ui::WindowTypes::Of(world).Find("PlayerInventoryUI"));
  EXPECT_EQ(prefs.GetInt("tutorial_inventory_close", 0), 1);
  EXPECT_EQ(prefs.GetInt("TutorialCompleted", 0), 1);
  EXPECT_EQ(prefs.GetInt("firstTutorialLaunch", -1), 0);
  EXPECT_EQ(prefs.GetInt("tut_inventory_close_analyticsPushed", 0), 1);
  EXPECT_FALSE(tutorial.IsWorking());
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_EQ(game.disagreements, 0);
  EXPECT_TRUE(testsupport::ErrorsBesidesAsksFor(TakeErrors(), {}).empty());
}

TEST_F(TutorialBootTest, ALaunchAfterAnInterruptionReopensTheStepThatWasRunning) {
  engine::PrefValues kept;
  {
    engine::test::EngineHarness first;
    testsupport::ShippedGame game{first};
    ASSERT_TRUE(game.BootToHome());
    client::TutorialController& tutorial = client::TutorialController::Instance(first.world);
    PlainStepView move("tutorial_move");
    tutorial.RegisterTutorial(tutorial.GetTutorialWithId("tutorial_move")->Item(), move);
    MemberOf<StoragesModuleCmd>(*game.cmd).Add(0, "wooden_club", 1, 0, 1.0f);
    tutorial.GetTutorialWithId("tutorial_move")->CompleteTutorial(CompletedType::Passed, true);
    tutorial.UnRegisterTutorial(move);
    ASSERT_TRUE(tutorial.GetTutorialWithId("tutorial_inventory_open")->IsAwaiting());
    kept = first.world.App().Prefs().Values();  // the app stops here
    EXPECT_TRUE(game.CoresAgree());
    first.world.DestroyAllObjects();
  }
  EXPECT_EQ(kept.at("exceptionCaseTutorial"), engine::PrefValue{std::string("tutorial_inventory_open ")});

  for (const auto& [key, value] : kept) {
    if (const auto* number = std::get_if<std::int32_t>(&value)) app.Prefs().SetInt(key, *number);
    if (const auto* text = std::get_if<std::string>(&value)) app.Prefs().SetString(key, *text);
  }
  testsupport::ShippedGame game{engine};
  ASSERT_TRUE(game.BootToHome());
  client::TutorialController& tutorial = client::TutorialController::Instance(world);
  ASSERT_TRUE(tutorial.IsWorking());
  EXPECT_TRUE(tutorial.GetTutorialWithId("tutorial_move")->IsCompleted());
  client::TutorialStepData& open = *tutorial.GetTutorialWithId("tutorial_inventory_open");
  EXPECT_TRUE(open.IsInQueue()) << "played again from its start";
  PlainStepView view("tutorial_inventory_open");
  tutorial.RegisterTutorial(open.Item(), view);
  EXPECT_EQ(open.Phase(), Phase::Executing) << "its view redoes it";
  EXPECT_GE(view.shown, 1);
  tutorial.UnRegisterTutorial(view);
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(TutorialBootTest, TheHandPointerIsAWindowOfTheShippedGame) {
  testsupport::ShippedGame game{engine};
  ASSERT_TRUE(game.BootToHome());
  auto* hand = dynamic_cast<client::AnimatedHandTutorialUI*>(
      ui::ShowWindowByKey(world, "AnimatedHandTutorialUI", "the tutorial's steps"));
  ASSERT_NE(hand, nullptr);
  EXPECT_TRUE(hand->IgnoreAsSibling());
  EXPECT_NE(client::TutorialController::Instance(world).WayShower(), nullptr) << "the path line under the tutorial";
  EXPECT_TRUE(testsupport::ErrorsBesidesAsksFor(TakeErrors(), {}).empty());
}

TEST_F(TutorialBootTest, TheHandShownWhileTheDailyRewardIsOpenStaysBehindIt) {
  testsupport::ShippedGame game{engine};
  ASSERT_TRUE(game.BootToHome());
  client::TutorialController& tutorial = client::TutorialController::Instance(world);
  ASSERT_TRUE(tutorial.IsWorking());
  ui::UiWindowsManager& windows = ui::UiWindowsManager::Instance(world);
  client::AnimatedHandTutorialUI& hand = windows.GetOrCreate<client::AnimatedHandTutorialUI>();
  tutorial.InitTutorialUIRect(hand);
  ui::IUiWindow* daily = ui::ShowWindowByKey(world, "DailyRewardView", "the test's daily reward");
  ASSERT_NE(daily, nullptr);
  windows.Show<client::AnimatedHandTutorialUI>();
  EXPECT_EQ(hand.GetTransform().GetSiblingIndex() + 1, daily->WindowTransform().GetSiblingIndex())
      << "directly below the daily reward";
  EXPECT_TRUE(windows.IsLastActiveSibling(daily->OwnWindowType())) << "the hand never counts in the order";
}

}  // namespace
}  // namespace cairn
