// The first-launch tutorial in the shipped game: the start-up's tutorial controller, the real
// chain to home on a new game. Closing the appearance window starts the first step, which the
// HUD's stick view shows; the player's move, an attack, the caravan chest opened with the HUD's
// use button while the player aims at it and emptied with the storage window's take-all, and the
// bag opened with the HUD's bag button, the weapon's cell tapped, equipped and the bag closed,
// then the club crafted of the chest's wood in the craft window opened with the HUD's craft
// button, each where the hand points, take the bundled home steps on, leaving the flags in the player
// preferences. A player who needs nothing of the chest goes on past its steps; a new launch after
// an interruption reopens the step that was running. The first enemy's loot opened before the
// chest's search holds the tutorial weapon, once. Both cores agree.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "client/boot/singleton_component.h"
#include "client/core/game_core.h"
#include "client/tutorial/animated_hand_tutorial_ui.h"
#include "client/tutorial/tutorial_controller.h"
#include "client/tutorial/tutorial_controller_component.h"
#include "client/tutorial/tutorial_hud_steps.h"
#include "client/tutorial/ui_tutorial.h"
#include "client/ui/craft/in_hand_craft_view.h"
#include "client/ui/window_keys.h"
#include "logic/crafting/crafting_defs.h"
#include "client/ui/ui_window.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/ui/windows/toggle_group_inventory_craft.h"
#include "client/world/objects/island_resources.h"
#include "client/world/objects/object_windows.h"
#include "core/defs/definitions.h"
#include "engine/prefs/player_prefs.h"
#include "engine/resources/asset.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_picture.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/equipment_module_cmd.h"
#include "logic/commands/members/player_inventory_module_cmd.h"
#include "logic/commands/members/quest_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/crafting/crafting_defs.h"
#include "logic/items/equipment_module.h"
#include "logic/items/storages_module.h"
#include "logic/locations/island_object_defs.h"
#include "logic/progression/quest_module.h"
#include "tests/support/client/shipped_game.h"
#include "tests/support/engine/drawn_pixels.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/ui_gestures.h"
#include "tests/support/source_paths.h"

namespace cairn {
namespace {

using Phase = client::TutorialStepData::TutorialPhase;

class TutorialBootTest : public engine::test::EngineTest {};

class TutorialHomeTest : public TutorialBootTest {
 public:
  using TutorialBootTest::StepFrames;
  using TutorialBootTest::world;

  client::TutorialController& Tutorial() { return client::TutorialController::Instance(world); }
  client::TutorialStepData& Step(int number) { return *Tutorial().GetTutorialWithId("tutorial_click_" + std::to_string(number)); }
  bool Done(int number) { return app.Prefs().GetInt("tutorial_click_" + std::to_string(number), 0) == 1; }
  client::UITutorial* View(int number) { return dynamic_cast<client::UITutorial*>(Step(number).View()); }
  // The element the step's view points the hand at, by name; empty without one.
  std::string PointsAt(int number) {
    client::UITutorial* view = View(number);
    return view == nullptr || view->_handTransform.Get() == nullptr ? std::string() : view->_handTransform->GetGameObject().Name();
  }
  bool HandShows() {
    auto* hand = ui::UiWindowsManager::Instance(world).Get<client::AnimatedHandTutorialUI>();
    return hand != nullptr && hand->IsShowing() && hand->GetGameObject().ActiveInHierarchy();
  }
  void TapOn(int number) {
    StepFrames(30);  // the hand's intro, and the buttons taking taps
    engine::test::Tap(world, engine.driver, View(number)->_handTransform->WorldRect().Center());
    StepFrames(3);
  }
  IslandChest* CaravanChest() {
    for (IslandChest* chest : world.FindObjectsOfType<IslandChest>()) {
      if (chest->Id == "caravan_chest") return chest;
    }
    return nullptr;
  }
  // The player stood by the chest, until the use aims at it.
  bool StandByTheChest() {
    IslandChest* chest = CaravanChest();
    if (chest == nullptr) return false;
    const engine::Vector3 at = chest->GetTransform().Position();
    game.Player()->GetTransform().SetPosition({at.x - 1.0f, at.y, at.z});
    return RunUntil([&] { return Step(client::kChestOpenStepNumber).Phase() == Phase::Executing; }, 120);
  }
  // Stood by the chest and its use tapped on the HUD, until its storage window shows.
  bool OpenTheChestByItsUse() {
    IslandChest* chest = CaravanChest();
    if (chest == nullptr) return false;
    const engine::Vector3 at = chest->GetTransform().Position();
    game.Player()->GetTransform().SetPosition({at.x - 1.0f, at.y, at.z});
    StepFrames(30);
    engine::GameObject* hud = ui::WindowByKey(world, ui::window_keys::kHUDView, "the test") == nullptr
                                  ? nullptr
                                  : &ui::WindowByKey(world, ui::window_keys::kHUDView, "the test")->WindowObject();
    engine::RectTransform* use = nullptr;
    if (hud != nullptr) {
      for (engine::RectTransform* rect : hud->GetComponentsInChildren<engine::RectTransform>()) {
        if (rect->GetGameObject().Name() == "UseButton") use = rect;
      }
    }
    if (use == nullptr) return false;
    engine::test::Tap(world, engine.driver, use->WorldRect().Center());
    return RunUntil([&] { return StorageShows(); }, 300);
  }
  bool StorageShows() {
    return ui::UiWindowsManager::Instance(world).IsActive(ui::WindowTypes::Of(world).Find(ui::window_keys::kOtherStorageUI));
  }
  bool Boot() {
    if (!game.BootToHome() || !client::TutorialController::HasInstance(world)) return false;
    return Tutorial().IsWorking();
  }
  int Count(const std::string& item) {
    return MemberOf<StoragesModuleCmd>(*game.cmd)->Count(0, item);
  }

  testsupport::ShippedGame game{engine};
  const std::filesystem::path pictures = testsupport::BuildDir() / "ui_pictures";
};

TEST_F(TutorialHomeTest, ANewGamePlaysTheBundledTutorialsHomeStepsThroughTheHudTheCaravanChestAndTheBag) {
  ASSERT_TRUE(Boot()) << "the start-up makes the tutorial, working on a new game";
  client::TutorialController& tutorial = Tutorial();
  EXPECT_EQ(ui::TutorialController::Get(world), &tutorial) << "the item screens reach the real one";
  engine::PlayerPrefs& prefs = app.Prefs();
  EXPECT_EQ(prefs.GetInt("firstTutorialLaunch", 0), 1);
  std::filesystem::create_directories(pictures);
  // The appearance window's close started the first step; the HUD's stick view shows it.
  EXPECT_EQ(Step(1).Phase(), Phase::Executing);
  EXPECT_EQ(PointsAt(1), "Joystick");
  EXPECT_TRUE(HandShows());
  // The hand's own picture, drawn on the screen where it points.
  engine::Image* handPicture = nullptr;
  for (engine::Image* image :
       ui::UiWindowsManager::Instance(world).Get<client::AnimatedHandTutorialUI>()->GetGameObject().GetComponentsInChildren<engine::Image>()) {
    if (image->ActiveSprite() != nullptr && image->ActiveSprite()->Name() == "tutorial_hand_up") handPicture = image;
  }
  ASSERT_NE(handPicture, nullptr) << "the hand has its picture";
  EXPECT_GT(engine::test::PixelsDrawnBy(world, handPicture->GetGameObject()), 1500) << "and the screen draws it";
  engine::ui::SaveUiPicture(world, pictures / "tutorial_hand_on_stick.png");
  ui::TutorialController::PlayerMoved(world);
  EXPECT_TRUE(Done(1));
  EXPECT_EQ(Step(2).Phase(), Phase::Executing);
  EXPECT_EQ(PointsAt(2), "AttackButton");
  ui::TutorialController::PlayerAttacked(world);
  EXPECT_TRUE(Done(2));

  // The chest's step waits while the player aims elsewhere, and shows on the use button once the
  // use aims at the caravan chest.
  client::TutorialStepData& open = Step(client::kChestOpenStepNumber);
  StepFrames(3);
  EXPECT_EQ(open.Phase(), Phase::Awaiting);
  EXPECT_FALSE(HandShows());
  EXPECT_FALSE(Step(client::kHomeExitStepNumber).IsExecuting()) << "leaving home comes after the bag";
  ASSERT_TRUE(StandByTheChest()) << "the use aimed at the chest";
  EXPECT_EQ(PointsAt(client::kChestOpenStepNumber), "UseButton");
  EXPECT_TRUE(HandShows());
  StepFrames(60);
  engine::ui::SaveUiPicture(world, pictures / "tutorial_hand_on_chest_use.png");
  const int clubs = Count("wooden_club");
  engine::test::Tap(world, engine.driver, View(client::kChestOpenStepNumber)->_handTransform->WorldRect().Center());
  ASSERT_TRUE(RunUntil([&] { return StorageShows(); }, 300))
      << "the use button opened the chest";
  EXPECT_TRUE(Done(client::kChestOpenStepNumber));

  // The storage window: the hand on the take-all, then on the close; the take-all empties the
  // chest and so closes its window.
  client::TutorialStepData& take = Step(client::kChestTakeStepNumber);
  StepFrames(3);
  EXPECT_EQ(take.Phase(), Phase::Executing);
  EXPECT_EQ(PointsAt(client::kChestTakeStepNumber), "TakeAll");
  EXPECT_TRUE(HandShows());
  StepFrames(60);
  engine::ui::SaveUiPicture(world, pictures / "tutorial_hand_on_take_all.png");
  TapOn(client::kChestTakeStepNumber);
  StepFrames(5);
  EXPECT_EQ(Count("wooden_club") - clubs, 1) << "the weapon taken";
  EXPECT_TRUE(Done(client::kChestTakeStepNumber));
  EXPECT_TRUE(Done(client::kChestCloseStepNumber)) << "the emptied chest's window closed";

  // The bag: the HUD's bag button, the weapon's cell, the equip button, the close button.
  ASSERT_EQ(Step(client::kBagOpenStepNumber).Phase(), Phase::Executing);
  EXPECT_EQ(PointsAt(client::kBagOpenStepNumber), "BagButton");
  EXPECT_TRUE(HandShows());
  StepFrames(60);
  engine::ui::SaveUiPicture(world, pictures / "tutorial_hand_on_bag.png");
  TapOn(client::kBagOpenStepNumber);
  EXPECT_TRUE(Done(client::kBagOpenStepNumber)) << "the bag button opened the inventory";
  client::TutorialStepData& select = Step(client::kWeaponSelectStepNumber);
  StepFrames(3);
  EXPECT_EQ(select.Phase(), Phase::Executing);
  ASSERT_NE(View(client::kWeaponSelectStepNumber), nullptr) << "the inventory's own view";
  ASSERT_NE(View(client::kWeaponSelectStepNumber)->_handTransform.Get(), nullptr) << "the weapon's cell found";
  EXPECT_TRUE(HandShows());
  StepFrames(60);  // the hand's intro played
  engine::ui::SaveUiPicture(world, pictures / "tutorial_hand_on_weapon.png");
  TapOn(client::kWeaponSelectStepNumber);
  EXPECT_TRUE(Done(client::kWeaponSelectStepNumber)) << "the weapon's cell tapped";
  ASSERT_EQ(Step(client::kWeaponEquipStepNumber).Phase(), Phase::Executing);
  EXPECT_EQ(PointsAt(client::kWeaponEquipStepNumber), "UseButton");
  TapOn(client::kWeaponEquipStepNumber);
  EXPECT_TRUE(MemberOf<EquipmentModuleCmd>(*game.cmd)->IsEquipped("wooden_club")) << "the use button equipped it";
  EXPECT_TRUE(Done(client::kWeaponEquipStepNumber));
  ASSERT_EQ(Step(client::kBagCloseStepNumber).Phase(), Phase::Executing);
  EXPECT_EQ(PointsAt(client::kBagCloseStepNumber), "CloseButton");
  TapOn(client::kBagCloseStepNumber);
  EXPECT_TRUE(Done(client::kBagCloseStepNumber)) << "the close button closed the bag";
  EXPECT_EQ(prefs.GetInt("tut_inventory_close_analyticsPushed", 0), 1);

  // The craft follows the bag, alone: the HUD's craft button, the club's recipe (picked for the
  // player a frame later), the craft window's craft button and its close, each where the hand
  // points; the club is made of the chest's wood and its quest completes.
  client::TutorialStepData& homeExit = Step(client::kHomeExitStepNumber);
  ASSERT_EQ(Step(client::kCraftOpenStepNumber).Phase(), Phase::Executing);
  EXPECT_TRUE(homeExit.IsInQueue()) << "leaving home waits for the craft";
  EXPECT_EQ(PointsAt(client::kCraftOpenStepNumber), "CraftButton");
  const QuestConfig* story = MemberOf<QuestModuleCmd>(*game.cmd)->GetQuestByID("Quest_Story_2");
  ASSERT_NE(story, nullptr);
  ASSERT_FALSE(MemberOf<QuestModuleCmd>(*game.cmd)->CheckQuestCompleted(*story)) << "no club made yet";
  TapOn(client::kCraftOpenStepNumber);
  EXPECT_TRUE(Done(client::kCraftOpenStepNumber)) << "the craft window opened";
  auto* craft = ui::UiWindowsManager::Instance(world).Get<ui::InHandCraftView>();
  ASSERT_TRUE(craft != nullptr && craft->GetGameObject().ActiveInHierarchy());
  ASSERT_NE(View(client::kToolRecipeStepNumber), nullptr) << "the craft window's own view";
  const auto* cell = View(client::kToolRecipeStepNumber)->_handTransform->GetComponent<ui::CraftRecipe>();
  ASSERT_NE(cell, nullptr) << "the hand on a recipe's cell";
  EXPECT_EQ(cell->RecipeDef->Id, "recipe_wooden_club");
  ASSERT_TRUE(RunUntil([&] { return Done(client::kToolRecipeStepNumber); }, 10));
  EXPECT_TRUE(craft->IsSelected("recipe_wooden_club"));
  ASSERT_EQ(Step(client::kToolCraftStepNumber).Phase(), Phase::Executing);
  EXPECT_EQ(PointsAt(client::kToolCraftStepNumber), "CraftButton");
  StepFrames(60);
  engine::ui::SaveUiPicture(world, pictures / "tutorial_hand_on_craft.png");
  TapOn(client::kToolCraftStepNumber);
  ASSERT_TRUE(RunUntil([&] { return Done(client::kToolCraftStepNumber); }, 300)) << "the club crafted";
  EXPECT_EQ(Count("wooden_club"), 1);
  EXPECT_EQ(Count("wood"), 0);
  EXPECT_TRUE(MemberOf<QuestModuleCmd>(*game.cmd)->CheckQuestCompleted(*story)) << "the club's quest counts it";
  ASSERT_EQ(Step(client::kCraftCloseStepNumber).Phase(), Phase::Executing);
  EXPECT_EQ(PointsAt(client::kCraftCloseStepNumber), "CloseButton");
  EXPECT_TRUE(homeExit.IsInQueue());
  TapOn(client::kCraftCloseStepNumber);
  EXPECT_FALSE(craft->GetGameObject().ActiveInHierarchy());
  EXPECT_TRUE(Done(client::kCraftCloseStepNumber));
  EXPECT_EQ(prefs.GetInt("tut_craft_close_analyticsPushed", 0), 1);
  EXPECT_TRUE(homeExit.IsExecuting()) << "then leaving home";
  EXPECT_TRUE(tutorial.IsWorking()) << "the trips are still to come";
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_EQ(game.disagreements, 0);
  EXPECT_TRUE(testsupport::ErrorsBesidesAsksFor(TakeErrors(), {}).empty());
}

// A player who needs nothing of the caravan chest (the weapon theirs already, no room in the bag,
// the chest emptied before) goes on past the chest's steps without them being played: to the
// bag's steps where the weapon waits in the bag, else to leaving home.
struct NoChestCase {
  const char* Name;
  std::function<void(TutorialHomeTest&)> Before;  // before the attack step ends
  bool AimsAtTheChest;
  bool BagRuns;  // else leaving home runs
};

class TutorialNoChestTest : public TutorialHomeTest, public ::testing::WithParamInterface<NoChestCase> {};

TEST_P(TutorialNoChestTest, GoesOnPastTheChestsSteps) {
  ASSERT_TRUE(Boot());
  ui::TutorialController::PlayerMoved(world);
  GetParam().Before(*this);
  ui::TutorialController::PlayerAttacked(world);
  ASSERT_TRUE(Done(2));
  if (GetParam().AimsAtTheChest) {
    IslandChest* chest = CaravanChest();
    ASSERT_NE(chest, nullptr);
    const engine::Vector3 at = chest->GetTransform().Position();
    game.Player()->GetTransform().SetPosition({at.x - 1.0f, at.y, at.z});
  }
  StepFrames(30);
  for (const int number : {client::kChestOpenStepNumber, client::kChestTakeStepNumber, client::kChestCloseStepNumber}) {
    EXPECT_TRUE(Done(number)) << number;
  }
  EXPECT_EQ(app.Prefs().GetInt("tut_chest_open_analyticsPushed", 0), 0) << "not played";
  EXPECT_EQ(Step(client::kBagOpenStepNumber).IsExecuting(), GetParam().BagRuns);
  EXPECT_EQ(Step(client::kHomeExitStepNumber).IsExecuting(), !GetParam().BagRuns);
  EXPECT_TRUE(game.CoresAgree());
}

void AddTheClub(TutorialHomeTest& test) { MemberOf<StoragesModuleCmd>(*test.game.cmd).Add(0, "wooden_club", 1, 0, 1.0f); }

INSTANTIATE_TEST_SUITE_P(
    Cases, TutorialNoChestTest,
    ::testing::Values(
        NoChestCase{"TheWeaponInTheBag", AddTheClub, false, true},
        NoChestCase{"TheWeaponInHand",
                    [](TutorialHomeTest& test) {
                      AddTheClub(test);
                      Commands& cmd = *test.game.cmd;
                      MemberOf<EquipmentModuleCmd>(cmd).EquipWeapon(0, MemberOf<PlayerInventoryModuleCmd>(cmd)->GetIndexOf("wooden_club"));
                    },
                    false, false},
        NoChestCase{"NoRoomInTheBag",
                    [](TutorialHomeTest& test) {
                      Commands& cmd = *test.game.cmd;
                      for (int i = 0; i < 200 && MemberOf<StoragesModuleCmd>(cmd)->GetFreeStacksCount(0) > 0; ++i) {
                        MemberOf<StoragesModuleCmd>(cmd).Add(0, "stone_axe", 1, 0, 1.0f);
                      }
                      ASSERT_EQ(MemberOf<StoragesModuleCmd>(cmd)->GetFreeStacksCount(0), 0);
                    },
                    false, false},
        NoChestCase{"TheChestEmptiedAndTheWeaponGone",
                    [](TutorialHomeTest& test) {
                      ASSERT_TRUE(test.OpenTheChestByItsUse());
                      Commands& cmd = *test.game.cmd;
                      MemberOf<StoragesModuleCmd>(cmd).TakeAllFromToPlayerInventory(test.CaravanChest()->GetInventoryId());
                      ui::UiWindowsManager::Instance(test.world).Hide(ui::WindowTypes::Of(test.world).Find(ui::window_keys::kOtherStorageUI));
                      MemberOf<StoragesModuleCmd>(cmd).Remove(0, "wooden_club", 1);
                      test.StepFrames(3);
                    },
                    true, false}),
    [](const ::testing::TestParamInfo<NoChestCase>& info) { return std::string(info.param.Name); });

// The first enemy's loot opened while the chest's search step still waits its turn holds the
// tutorial weapon, put there once and worn (durability 4), so a player who fights before the
// chest still finds one; a second enemy's loot and a chest's get none.
TEST_F(TutorialHomeTest, TheFirstEnemysLootHoldsTheTutorialWeaponOnce) {
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(Step(client::kChestTakeStepNumber).IsInQueue());
  ASSERT_EQ(app.Prefs().GetInt("weaponSpawned", 0), 0);
  const IDefinitions& definitions = *GameCore::Instance(world)->GetDefinitions();
  const auto* crab = definitions.Get<EnemyConfig>(std::string_view("crab"));
  const auto* chest = definitions.Get<IslandChests>(std::string_view("driftwood_chest"));
  ASSERT_TRUE(crab != nullptr && chest != nullptr);
  auto clubsIn = [&](int storage) {
    std::vector<int32_t> durabilities;
    for (const GameItemsStack& stack : MemberOf<StoragesModuleCmd>(*game.cmd)->GetAllElements(storage)) {
      if (stack.ItemId().value_or("") == "wooden_club") durabilities.push_back(stack.Durability());
    }
    return durabilities;
  };
  // Each loot opened as a corpse's or a chest's use opens it: the storage window asked by key.
  auto open = [&](const IslandSpawnable* source) {
    const int storage = MemberOf<StoragesModuleCmd>(*game.cmd).RegisterStorage(6);
    MemberOf<StoragesModuleCmd>(*game.cmd).Add(storage, "wood", 2, 0, 1.0f);
    StartItems none;
    auto* window = ui::WindowByKey<OtherStorageUI>(world, ui::window_keys::kOtherStorageUI, "the test's loot");
    EXPECT_NE(window, nullptr);
    if (window == nullptr) return storage;
    window->ShowForStorage(storage, source, none, "");
    StepFrames(3);
    EXPECT_TRUE(StorageShows());
    ui::UiWindowsManager::Instance(world).Hide(ui::WindowTypes::Of(world).Find(ui::window_keys::kOtherStorageUI));
    StepFrames(3);
    return storage;
  };
  const int chestLoot = open(chest);
  EXPECT_TRUE(clubsIn(chestLoot).empty()) << "a chest is no enemy";
  const int first = open(crab);
  EXPECT_EQ(clubsIn(first), std::vector<int32_t>{4});
  EXPECT_EQ(app.Prefs().GetInt("weaponSpawned", 0), 1);
  const int second = open(crab);
  EXPECT_TRUE(clubsIn(second).empty()) << "once";
  EXPECT_EQ(game.disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(TutorialBootTest, ALaunchAfterAnInterruptionReopensTheStepThatWasRunning) {
  engine::PrefValues kept;
  {
    engine::test::EngineHarness first;
    testsupport::ShippedGame game{first};
    ASSERT_TRUE(game.BootToHome());
    client::TutorialController& tutorial = client::TutorialController::Instance(first.world);
    MemberOf<StoragesModuleCmd>(*game.cmd).Add(0, "wooden_club", 1, 0, 1.0f);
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
      ui::ShowWindowByKey(world, ui::window_keys::kAnimatedHandTutorialUI, "the tutorial's steps"));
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
  ui::IUiWindow* daily = ui::ShowWindowByKey(world, ui::window_keys::kDailyRewardView, "the test's daily reward");
  ASSERT_NE(daily, nullptr);
  windows.Show<client::AnimatedHandTutorialUI>();
  EXPECT_EQ(hand.GetTransform().GetSiblingIndex() + 1, daily->WindowTransform().GetSiblingIndex())
      << "directly below the daily reward";
  EXPECT_TRUE(windows.IsLastActiveSibling(daily->OwnWindowType())) << "the hand never counts in the order";
}

}  // namespace
}  // namespace cairn
