// The first-launch tutorial in the shipped game: the start-up's tutorial controller, the real
// chain to home on a new game. Closing the appearance window starts the first step, which the
// HUD's stick view shows; the player's move, an attack and the real inventory window (the hand on
// the weapon's cell) take the bundled home steps on, leaving the flags in the player preferences;
// a new launch after an interruption reopens the step that was running. Both cores agree.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "client/boot/singleton_component.h"
#include "client/character/character_interaction_controller.h"
#include "client/character/components/aiming_target.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/events/player_controller_events.h"
#include "client/tutorial/animated_hand_tutorial_ui.h"
#include "client/tutorial/tutorial_controller.h"
#include "client/tutorial/tutorial_controller_component.h"
#include "client/tutorial/ui_tutorial.h"
#include "client/ui/craft/in_hand_craft_view.h"
#include "client/ui/items/inventory_storage.h"
#include "client/ui/items/other_storage_ui.h"
#include "client/ui/ui_window.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/ui/windows/toggle_group_inventory_craft.h"
#include "client/world/objects/island_resources.h"
#include "client/world/objects/usable_interactions.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_picture.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/equipment_module_cmd.h"
#include "logic/commands/members/player_inventory_module_cmd.h"
#include "logic/commands/members/quest_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/crafting/crafting_defs.h"
#include "logic/items/storages_module.h"
#include "logic/progression/quest_module.h"
#include "tests/support/client/shipped_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/ui_gestures.h"
#include "tests/support/source_paths.h"

namespace cairn {
namespace {

using Phase = client::TutorialStepData::TutorialPhase;

class TutorialBootTest : public engine::test::EngineTest {
 protected:
  int Count(testsupport::ShippedGame& game, const std::string& id) {
    int n = 0;
    for (const GameItemsStack& s : MemberOf<StoragesModuleCmd>(*game.cmd)->GetAllElements(0)) {
      if (s.ItemId().value_or("") == id) n += s.Count;
    }
    return n;
  }
  // The home's caravan chest used through the player's interaction controller and its storage
  // window's take-all tapped.
  void TakeTheCaravanChest(testsupport::ShippedGame& game) {
    IslandChest* chest = nullptr;
    for (IslandChest* found : world.FindObjectsOfType<IslandChest>()) {
      if (found->Id == "caravan_chest") chest = found;
    }
    ASSERT_NE(chest, nullptr) << "home has its caravan chest";
    auto* interaction = game.Player()->GetComponentInChildren<CharacterInteractionController>();
    ASSERT_NE(interaction, nullptr);
    const engine::Vector3 start = game.Player()->GetTransform().Position();
    game.Player()->GetTransform().SetPosition(chest->GetTransform().Position());
    StepFrames(2);
    AimingTarget* target = chest->GetGameObject().GetComponentInChildren<AimingTarget>();
    ASSERT_NE(target, nullptr);
    GameCore::Instance(world)->GameEvents().PushEvent(StartUsingUsableObject(target));
    ASSERT_TRUE(RunUntil([&] { return interaction->IsUse(); }, 60));
    ASSERT_TRUE(RunUntil([&] { return !interaction->IsUse() && !interaction->IsUsing(); }, 600));
    StepFrames(3);
    engine.driver.RunFor(0.5f);  // a new cell counts its making as a press
    auto* window = dynamic_cast<ui::OtherStorageWindow*>(ui::UiWindowsManager::Instance(world).Get<OtherStorageUI>());
    ASSERT_TRUE(window != nullptr && window->GetGameObject().ActiveInHierarchy()) << "the chest's storage window";
    engine::test::Tap(world, engine.driver, window->_otherStorage->_takeAllButton->GetComponent<engine::RectTransform>()->WorldRect().Center());
    ASSERT_TRUE(RunUntil([&] { return !window->GetGameObject().ActiveInHierarchy(); }, 120)) << "take-all closes it";
    game.Player()->GetTransform().SetPosition(start);  // away from the chest, the HUD attacks again
    StepFrames(3);
    ASSERT_EQ(Count(game, "wooden_club"), 1);
    ASSERT_EQ(Count(game, "wood"), 3);
  }
  // A tap at the centre of where the step's view points the hand, once the hand's intro played.
  void TapTheHand(client::TutorialStepData& step) {
    auto* view = dynamic_cast<client::UITutorial*>(step.View());
    ASSERT_NE(view, nullptr) << step.Id() << " has its view";
    ASSERT_NE(view->_handTransform.Get(), nullptr);
    StepFrames(30);
    engine::test::Tap(world, engine.driver, view->_handTransform->WorldRect().Center());
    StepFrames(2);
  }
};

TEST_F(TutorialBootTest, ANewGamePlaysTheBundledTutorialsHomeStepsThroughTheHudAndTheInventory) {
  testsupport::ShippedGame game{engine};
  ASSERT_TRUE(game.BootToHome());
  ASSERT_TRUE(client::TutorialController::HasInstance(world)) << "the start-up makes the tutorial";
  client::TutorialController& tutorial = client::TutorialController::Instance(world);
  EXPECT_EQ(ui::TutorialController::Get(world), &tutorial) << "the item screens reach the real one";
  ASSERT_TRUE(tutorial.IsWorking());
  engine::PlayerPrefs& prefs = app.Prefs();
  EXPECT_EQ(prefs.GetInt("firstTutorialLaunch", 0), 1);
  // The appearance window's close started the first step; the HUD's stick view shows it.
  client::TutorialStepData& move = *tutorial.GetTutorialWithId("tutorial_click_1");
  EXPECT_EQ(move.Phase(), Phase::Executing);
  ASSERT_NE(move.View(), nullptr);
  auto* view = dynamic_cast<client::UITutorial*>(move.View());
  ASSERT_NE(view, nullptr) << "the view is the HUD's";
  EXPECT_EQ(view->Id(), "tutorial_click_1");
  EXPECT_TRUE(ui::UiWindowsManager::Instance(world).IsActive<client::AnimatedHandTutorialUI>()) << "the hand points";
  const std::filesystem::path pictures = testsupport::BuildDir() / "ui_pictures";
  std::filesystem::create_directories(pictures);
  engine::ui::SaveUiPicture(world, pictures / "tutorial_hand_on_stick.png");
  TakeTheCaravanChest(game);  // what the bag and the craft steps show
  ui::TutorialController::PlayerMoved(world);  // as the joystick tells it
  EXPECT_EQ(prefs.GetInt("tutorial_click_1", 0), 1);

  // The attack step points at the HUD's attack button.
  client::TutorialStepData& attack = *tutorial.GetTutorialWithId("tutorial_click_2");
  EXPECT_EQ(attack.Phase(), Phase::Executing);
  ASSERT_NE(dynamic_cast<client::UITutorial*>(attack.View()), nullptr);
  EXPECT_EQ(dynamic_cast<client::UITutorial*>(attack.View())->_handTransform->GetGameObject().Name(), "AttackButton");
  ui::TutorialController::PlayerAttacked(world);  // as an attack's start tells it
  EXPECT_EQ(prefs.GetInt("tutorial_click_2", 0), 1);
  StepFrames(3);  // the bag step's per-frame check lets it wait: the tutorial weapon is in the bag
  EXPECT_TRUE(tutorial.GetTutorialWithId("tutorial_click_3")->IsAwaiting());

  // The bag opened: the selection's view over the bags points the hand at the weapon's cell.
  ASSERT_NE(ui::ShowWindowByKey(world, "PlayerInventoryUI", "the test's bag button"), nullptr);
  EXPECT_EQ(prefs.GetInt("tutorial_click_3", 0), 1);
  client::TutorialStepData& select = *tutorial.GetTutorialWithId("tutorial_click_4");
  StepFrames(3);
  EXPECT_EQ(select.Phase(), Phase::Executing);
  auto* selectView = dynamic_cast<client::UITutorial*>(select.View());
  ASSERT_NE(selectView, nullptr) << "the inventory's own view";
  ASSERT_NE(selectView->_handTransform.Get(), nullptr) << "the weapon's cell found";
  auto* hand = ui::UiWindowsManager::Instance(world).Get<client::AnimatedHandTutorialUI>();
  ASSERT_NE(hand, nullptr);
  EXPECT_TRUE(hand->IsShowing());
  StepFrames(60);  // the hand's intro played
  engine::ui::SaveUiPicture(world, pictures / "tutorial_hand_on_weapon.png");
  engine::test::Tap(world, engine.driver, selectView->_handTransform->WorldRect().Center());
  StepFrames(2);
  EXPECT_EQ(prefs.GetInt("tutorial_click_4", 0), 1) << "the weapon's cell tapped";
  EXPECT_TRUE(tutorial.GetTutorialWithId("tutorial_click_5")->IsExecuting());

  MemberOf<EquipmentModuleCmd>(*game.cmd).EquipWeapon(0, MemberOf<PlayerInventoryModuleCmd>(*game.cmd)->GetIndexOf("wooden_club"));
  EXPECT_EQ(prefs.GetInt("tutorial_click_5", 0), 1);
  ui::UiWindowsManager::Instance(world).Hide(ui::WindowTypes::Of(world).Find("PlayerInventoryUI"));
  EXPECT_EQ(prefs.GetInt("tutorial_click_6", 0), 1);
  EXPECT_EQ(prefs.GetInt("tut_inventory_close_analyticsPushed", 0), 1);

  // The craft follows the bag, alone: the hand on the HUD's craft button.
  client::TutorialStepData& open = *tutorial.GetTutorialWithId("tutorial_click_20");
  client::TutorialStepData& homeExit = *tutorial.GetTutorialWithId("tutorial_click_7");
  StepFrames(2);
  ASSERT_EQ(open.Phase(), Phase::Executing);
  EXPECT_TRUE(homeExit.IsInQueue()) << "leaving home waits for the craft";
  ASSERT_NE(dynamic_cast<client::UITutorial*>(open.View()), nullptr);
  EXPECT_EQ(dynamic_cast<client::UITutorial*>(open.View())->_handTransform->GetGameObject().Name(), "CraftButton");
  ASSERT_TRUE(MemberOf<QuestModuleCmd>(*game.cmd)->IsQuestActive("Quest_Story_2")) << "the club's quest is on";
  TapTheHand(open);
  EXPECT_EQ(prefs.GetInt("tutorial_click_20", 0), 1) << "the craft window opened";
  auto* craft = ui::UiWindowsManager::Instance(world).Get<ui::InHandCraftView>();
  ASSERT_TRUE(craft != nullptr && craft->GetGameObject().ActiveInHierarchy());

  // The club's recipe: the hand on its cell, picked for the player a frame later.
  client::TutorialStepData& pick = *tutorial.GetTutorialWithId("tutorial_click_21");
  auto* pickView = dynamic_cast<client::UITutorial*>(pick.View());
  ASSERT_NE(pickView, nullptr) << "the craft window's own view";
  const auto* cell = pickView->_handTransform->GetComponent<ui::CraftRecipe>();
  ASSERT_NE(cell, nullptr) << "the hand on a recipe's cell";
  EXPECT_EQ(cell->RecipeDef->Id, "recipe_wooden_club");
  ASSERT_TRUE(RunUntil([&] { return pick.IsCompleted(); }, 10));
  EXPECT_TRUE(craft->IsSelected("recipe_wooden_club"));

  // The craft button, then the close button.
  client::TutorialStepData& make = *tutorial.GetTutorialWithId("tutorial_click_22");
  ASSERT_EQ(make.Phase(), Phase::Executing);
  EXPECT_EQ(dynamic_cast<client::UITutorial*>(make.View())->_handTransform->GetGameObject().Name(), "CraftButton");
  StepFrames(60);
  engine::ui::SaveUiPicture(world, pictures / "tutorial_hand_on_craft.png");
  TapTheHand(make);
  ASSERT_TRUE(RunUntil([&] { return make.IsCompleted(); }, 300)) << "the club crafted";
  EXPECT_EQ(Count(game, "wooden_club"), 1);
  EXPECT_EQ(Count(game, "wood"), 0);
  EXPECT_TRUE(MemberOf<QuestModuleCmd>(*game.cmd)->GetQuestState(QuestParameterType::IsCompleted, std::string("Quest_Story_2")));
  client::TutorialStepData& close = *tutorial.GetTutorialWithId("tutorial_click_23");
  ASSERT_EQ(close.Phase(), Phase::Executing);
  EXPECT_TRUE(homeExit.IsInQueue());
  TapTheHand(close);
  EXPECT_FALSE(craft->GetGameObject().ActiveInHierarchy());
  EXPECT_EQ(prefs.GetInt("tutorial_click_23", 0), 1);
  EXPECT_EQ(prefs.GetInt("tut_craft_close_analyticsPushed", 0), 1);
  EXPECT_TRUE(homeExit.IsExecuting()) << "leaving home follows the craft";
  EXPECT_TRUE(tutorial.IsWorking()) << "the trips are still to come";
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
    ui::TutorialController::PlayerMoved(first.world);
    ASSERT_TRUE(tutorial.GetTutorialWithId("tutorial_click_2")->IsExecuting());
    kept = first.world.App().Prefs().Values();  // the app stops here
    EXPECT_TRUE(game.CoresAgree());
    first.world.DestroyAllObjects();
  }
  EXPECT_EQ(kept.at("exceptionCaseTutorial"), engine::PrefValue{std::string("tutorial_click_2 ")});

  for (const auto& [key, value] : kept) {
    if (const auto* number = std::get_if<std::int32_t>(&value)) app.Prefs().SetInt(key, *number);
    if (const auto* text = std::get_if<std::string>(&value)) app.Prefs().SetString(key, *text);
  }
  testsupport::ShippedGame game{engine};
  ASSERT_TRUE(game.BootToHome());
  client::TutorialController& tutorial = client::TutorialController::Instance(world);
  ASSERT_TRUE(tutorial.IsWorking());
  EXPECT_TRUE(tutorial.GetTutorialWithId("tutorial_click_1")->IsCompleted());
  client::TutorialStepData& open = *tutorial.GetTutorialWithId("tutorial_click_2");
  EXPECT_EQ(open.Phase(), Phase::Executing) << "played again from its start by the HUD's view";
  EXPECT_NE(dynamic_cast<client::UITutorial*>(open.View()), nullptr);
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
