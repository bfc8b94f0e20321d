// The level-up pop-up, the death pop-up and the energy dialog in the game as it ships: the game's
// own content and start-up chain take the player home; a level-up to 6 plays the HUD's banner and
// shows the new-level button, whose tap opens the pop-up listing what opened above the last seen
// level and marks it seen; a death shows the death pop-up through the player's seam
// and its respawn loads home again through the loading scene; a want of energy opens the real
// energy dialog; a recipe learnt over any of the five item windows hands over to the level-up
// pop-up. The first load of home in a run plays the start sequence: the daily reward, then
// the new-content window once it closed, then the start of play is announced once. The home's
// lift shows its floors and loads the chosen one. Both cores agree after every command.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/character/player_seams.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/resources/scene_loader.h"
#include "client/resources/scene_names.h"
#include "client/tutorial/tutorial_controller.h"
#include "client/ui/craft/product_toggle_element.h"
#include "client/ui/global_map/elevator_window.h"
#include "client/ui/hud/game_pop_ups.h"
#include "client/ui/hud/hud_view.h"
#include "client/ui/hud/level_up_notification.h"
#include "client/ui/quests/daily_reward_view.h"
#include "client/ui/shell/common_dialogs.h"
#include "client/ui/shell/new_content_ui.h"
#include "client/ui/special_views_shower.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/ui/ui_window.h"
#include "client/ui/window_keys.h"
#include "client/world/objects/object_windows.h"
#include "client/world/objects/usable_interactions.h"
#include "core/defs/definitions.h"
#include "core/events/client_events.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "core/executors/double_logic_command_executor.h"
#include "core/logic/shared_logic_core.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/customization_module_cmd.h"
#include "logic/commands/members/daily_rewards_module_cmd.h"
#include "logic/commands/members/broken_factories_module_cmd.h"
#include "logic/commands/members/experience_module_cmd.h"
#include "logic/commands/members/items_using_module_cmd.h"
#include "logic/commands/members/level_up_module_cmd.h"
#include "logic/commands/members/statistic_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/commands/members/work_benches_module_cmd.h"
#include "logic/crafting/broken_factories_module.h"
#include "logic/crafting/work_benches_module.h"
#include "logic/items/items_using_module.h"
#include "logic/items/storages_module.h"
#include "logic/items/missing_items_check_module.h"
#include "logic/progression/action_types.h"
#include "logic/progression/daily_rewards_module.h"
#include "logic/progression/statistic_module.h"
#include "logic/survival/experience_module.h"
#include "tests/support/client/shipped_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/ui_gestures.h"

namespace cairn::ui {
namespace {

// A player who has finished the tutorial: its controller no longer works.
struct TutorialOver final : ITutorialController {
  void CheckSelectedItem(const GameItemDef*) override {}
  void PlayerMoved() override {}
  void PlayerAttacked() override {}
};

struct StartsHeard {
  void On(const SessionStartEvent&) { ++Count; }
  const Lifetime& GetLifetime() const { return lifetime; }
  int Count = 0;
  Lifetime lifetime;
};

class GamePopUpsBootTest : public engine::test::EngineTest {
 protected:
  void TapOn(const engine::Component& c) {
    const engine::Rect r = c.GetComponent<engine::RectTransform>()->WorldRect();
    engine::test::Tap(world, engine.driver, {r.x + r.width / 2, r.y + r.height / 2});
    StepFrames(2);
  }
  bool Home() { return SceneNames::Of(world).CurrentSceneName() == SceneNames::HomeScene && game.Player() != nullptr; }

  testsupport::ShippedGame game{engine};
};

TEST_F(GamePopUpsBootTest, TheShippedGameShowsTheLevelUpTheDeathAndTheEnergyPopUps) {
  ASSERT_TRUE(game.BootToHome());
  UiWindowsManager& windows = UiWindowsManager::Instance(world);

  HUDView* hud = windows.Get<HUDView>();
  ASSERT_NE(hud, nullptr);
  auto* banner = hud->GetComponentInChildren<LevelUpUINotification>(true);
  auto* newLevel = hud->GetComponentInChildren<NewLevelBtn>(true);
  ASSERT_NE(banner, nullptr) << "the game's HUD builder places the level-up banner";
  ASSERT_NE(newLevel, nullptr);
  EXPECT_FALSE(banner->IsShow());
  EXPECT_FALSE(newLevel->_root->GetGameObject().ActiveSelf());
  const int seen = MemberOf<LevelUpModuleCmd>(*game.cmd)->GetLastLvlUpSeenLvl();
  MemberOf<ExperienceModuleCmd>(*game.cmd).AddExp(80, ExperienceModule::XPReason::Quest);
  ASSERT_EQ(MemberOf<ExperienceModuleCmd>(*game.cmd)->GetLvl(), 6);
  StepFrames(2);
  EXPECT_TRUE(banner->IsShow());
  EXPECT_EQ(banner->_lvlText->GetText(), "6");
  ASSERT_TRUE(newLevel->_root->GetGameObject().ActiveInHierarchy());
  StepFrames(200);
  EXPECT_FALSE(banner->IsShow());
  TapOn(*newLevel->_root);
  StepFrames(20);
  auto* levelUp = dynamic_cast<LevelUpProductsPopUp*>(windows.Get<LevelUpPopUp>());
  ASSERT_NE(levelUp, nullptr);
  std::vector<std::string> listed;
  for (const auto& cell : levelUp->Elements())
    if (cell->GetGameObject().ActiveSelf()) listed.push_back(cell->Product->Id);
  // From level 1: the smoker (level 5) and the kiln (level 6), then the open in-hand recipe of
  // level 2 (the vest's of 3 and the kiln's of 6 need their blueprints).
  ASSERT_EQ(seen, 1);
  EXPECT_EQ(listed, (std::vector<std::string>{"factory_smoker", "factory_kiln", "leather_cap"}));
  EXPECT_FALSE(MemberOf<LevelUpModuleCmd>(*game.cmd)->NeedSeeLvlUp());
  TapOn(*levelUp->_closeButton);
  StepFrames(20);
  EXPECT_FALSE(levelUp->GetGameObject().ActiveSelf());

  ASSERT_NE(PlayerSeams::Of(world).DeathPopUp, nullptr);
  PlayerSeams::Of(world).DeathPopUp->Show("");
  StepFrames(20);
  DeadPopUp* dead = windows.Get<DeadPopUp>();
  ASSERT_NE(dead, nullptr);
  ASSERT_TRUE(windows.IsActive<DeadPopUp>());
  EXPECT_EQ(dead->_killerText->GetText(), "");
  TapOn(*dead->_freeButton);
  bool loaderSeen = false;
  for (int i = 0; i < 600 && !(loaderSeen && Home()); ++i) {
    StepFrames(1);
    loaderSeen = loaderSeen || SceneNames::Of(world).CurrentSceneName() == SceneNames::LoadingScene;
  }
  EXPECT_TRUE(loaderSeen);
  EXPECT_TRUE(Home());

  YesNoDialogNotEnoughMoney::ShowForNotEnoughEnergy(world, 500, "");
  StepFrames(20);
  EXPECT_EQ(world.FindObjectsOfType<NotEnoughEnergyDialog>().size(), 1u);

  EXPECT_EQ(game.disagreements, 0);
  EXPECT_EQ(testsupport::ErrorsBesidesAsksFor(TakeErrors(), {}), std::vector<std::string>{});
}

// A recipe learnt while one of the five item windows is up (its blueprint used from the bag, the
// command a cell's use sends): the window steps aside for the level-up pop-up, which lists the
// recipe's product. The windows: the inventory, another storage, a workbench, a dismantling bench
// and a broken bench's hand-in.
TEST_F(GamePopUpsBootTest, ARecipeLearntOverAnItemWindowHandsOverToTheLevelUpPopUp) {
  ASSERT_TRUE(game.BootToHome());
  Commands& cmd = *game.cmd;
  UiWindowsManager& windows = UiWindowsManager::Instance(world);
  const int storage = MemberOf<StoragesModuleCmd>(cmd).RegisterStorage(6);
  const int bench = MemberOf<WorkBenchesModuleCmd>(cmd).RegisterWorkBench("workbench_1");
  const int dismantling = MemberOf<WorkBenchesModuleCmd>(cmd).RegisterWorkBench("parsing_table");
  int trade = -1;
  for (FabriqueInteraction* found : world.FindObjectsOfType<FabriqueInteraction>()) {
    if (MemberOf<BrokenFactoriesModuleCmd>(cmd)->IsFabriqueBroken(found->FabriqueID()))
      trade = MemberOf<BrokenFactoriesModuleCmd>(cmd)->GetTradeIdByFabrique(found->FabriqueID());
  }
  ASSERT_GE(trade, 0) << "the home has a broken bench";
  StartItems none;
  struct Case {
    const char* Window;
    const char* Recipe;
    const char* Product;
    std::function<void()> Open;
  };
  const std::vector<Case> cases{
      {"PlayerInventoryUI", "crate_craft", "furniture_crate", [&] { OpenWindowByKey(world, window_keys::kPlayerInventoryUI, "the test's bag"); }},
      {"OtherStorageUI", "drying_rack_craft", "factory_drying_rack",
       [&] { WindowByKey<OtherStorageUI>(world, window_keys::kOtherStorageUI, "the test's box")->ShowForStorage(storage, nullptr, none, ""); }},
      {"WorkBenchView", "torch_craft", "decor_torch",
       [&] { WindowByKey<WorkBenchView>(world, window_keys::kWorkBenchView, "the test's bench")->ShowFor(bench); }},
      {"ParsingWorkBenchUI", "lantern_craft", "decor_lantern",
       [&] { ShowWindowByKey(world, ParsingWorkBenchData{dismantling}, true, "the test's bench"); }},
      {"TradeCompleteView", "smoker_craft", "factory_smoker",
       [&] { WindowByKey<TradeCompleteView>(world, window_keys::kTradeCompleteView, "the test's hand-in")->ShowForTrade(trade, ""); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Window);
    MemberOf<StoragesModuleCmd>(cmd).Add(0, c.Recipe, 1, 0, 1.0f);
    StepFrames(2);
    c.Open();
    StepFrames(12);
    const WindowType window = WindowTypes::Of(world).Find(c.Window);
    ASSERT_TRUE(windows.IsActive(window));
    int slot = -1;
    const auto& stacks = MemberOf<StoragesModuleCmd>(cmd)->GetAllElements(0);
    for (std::size_t i = 0; i < stacks.size(); ++i)
      if (stacks[i].ItemId().value_or("") == c.Recipe) slot = static_cast<int>(i);
    ASSERT_GE(slot, 0);
    EXPECT_TRUE(MemberOf<ItemsUsingModuleCmd>(cmd).UseItem(0, slot));
    StepFrames(12);
    EXPECT_FALSE(windows.IsActive(window)) << "the window stepped aside";
    auto* levelUp = dynamic_cast<LevelUpProductsPopUp*>(windows.Get<LevelUpPopUp>());
    ASSERT_TRUE(levelUp != nullptr && windows.IsActive<LevelUpPopUp>());
    std::vector<std::string> listed;
    for (const auto& cell : levelUp->Elements())
      if (cell->GetGameObject().ActiveSelf() && cell->Product != nullptr) listed.push_back(cell->Product->Id);
    EXPECT_EQ(listed, std::vector<std::string>{c.Product});
    TapOn(*levelUp->_closeButton);
    StepFrames(20);
  }
  EXPECT_EQ(game.disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_EQ(testsupport::ErrorsBesidesAsksFor(TakeErrors(), {}), std::vector<std::string>{});
}

TEST_F(GamePopUpsBootTest, TheLoadingSceneRunsTheStartSequenceOnTheFirstLoadOfHomeWithoutTheCustomization) {
  ASSERT_TRUE(game.BootToHome());
  const SpecialViewsShower& flags = SpecialViewsShower::Of(world);
  // A new game's first load shows the customization instead; once it was seen, home again.
  EXPECT_FALSE(flags.AlreadyShown);
  MemberOf<CustomizationModuleCmd>(*game.cmd).SetAsSeenOnStart();
  // A second session of a player past the tutorial, with a daily reward due and new items in the
  // mail (what the session start's check of missing items leaves, alike on both cores).
  TutorialController::Set(world, std::make_shared<TutorialOver>());
  MemberOf<StatisticModuleCmd>(*game.cmd).StoreStatitic(ActionType::SessionCount, Nullable<std::string>("sessions"), 1);
  ASSERT_TRUE(MemberOf<DailyRewardsModuleCmd>(*game.cmd)->CanGetReward());
  ASSERT_FALSE(MemberOf<DailyRewardsModuleCmd>(*game.cmd)->InDelayForFirstShow());
  ASSERT_NE(game.executor, nullptr);
  for (SharedLogicCore* core : {&game.executor->FirstCore(), &game.executor->SecondCore()})
    static_cast<MissingItemsCheckModuleState&>(core->Get<MissingItemsCheckModule>()->ModuleState()).HasNotSeenChanges = true;
  ASSERT_TRUE(game.CoresAgree());
  StartsHeard starts;
  GameCore::Instance(world)->GameEvents().SubscribeTo(BindEventHandler<&StartsHeard::On>(&starts));

  UiWindowsManager& windows = UiWindowsManager::Instance(world);
  SceneLoader::LoadSceneByLocationId(world, "home_location", false);
  bool loaderSeen = false;
  for (int i = 0; i < 600 && !(loaderSeen && Home() && windows.IsActive<DailyRewardView>()); ++i) {
    StepFrames(1);
    loaderSeen = loaderSeen || SceneNames::Of(world).CurrentSceneName() == SceneNames::LoadingScene;
  }
  ASSERT_TRUE(Home());
  // The daily reward first; the new-content window waits for it to close.
  ASSERT_TRUE(windows.IsActive<DailyRewardView>());
  EXPECT_TRUE(flags.AlreadyShown);
  EXPECT_TRUE(flags.IsShowProcess());
  StepFrames(30);
  EXPECT_FALSE(windows.IsActive<NewContentUI>());
  EXPECT_EQ(starts.Count, 0);
  windows.Hide<DailyRewardView>();
  StepFrames(3);
  ASSERT_TRUE(windows.IsActive<NewContentUI>());
  EXPECT_EQ(starts.Count, 0);
  EXPECT_TRUE(flags.IsShowProcess());
  windows.Hide<NewContentUI>();
  for (int i = 0; i < 60 && flags.IsShowProcess(); ++i) StepFrames(1);
  StepFrames(2);
  EXPECT_FALSE(flags.IsShowProcess());
  EXPECT_EQ(starts.Count, 1) << "pushed once, as the series ends";
  EXPECT_TRUE(world.FindObjectsOfType<SessionStartWindowsShower>().empty());

  // Home again in the same run: no second series.
  SceneLoader::LoadSceneByLocationId(world, "home_location", false);
  loaderSeen = false;
  for (int i = 0; i < 600 && !(loaderSeen && Home()); ++i) {
    StepFrames(1);
    loaderSeen = loaderSeen || SceneNames::Of(world).CurrentSceneName() == SceneNames::LoadingScene;
  }
  ASSERT_TRUE(Home());
  StepFrames(10);
  EXPECT_EQ(starts.Count, 1);
  EXPECT_EQ(game.disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_EQ(testsupport::ErrorsBesidesAsksFor(TakeErrors(), {}), std::vector<std::string>{});
}

// The bundled lift of home: its lobby is home, its floors three islands. At home the lobby's
// button is dark and the first island is chosen; its enter button loads that island.
TEST_F(GamePopUpsBootTest, TheHomesElevatorShowsItsFloorsAndLoadsTheChosenOne) {
  ASSERT_TRUE(game.BootToHome());
  UiWindowsManager& windows = UiWindowsManager::Instance(world);
  ASSERT_TRUE(ShowWindowByKey(world, ElevatorWindowUIParameters{"home_elevator"}, true, "the test"));
  StepFrames(20);
  auto* elevator = dynamic_cast<ElevatorWindow*>(windows.Get<ElevatorWindowUI>());
  ASSERT_NE(elevator, nullptr);
  std::vector<std::string> floors;
  for (const auto& button : elevator->FloorButtons())
    floors.push_back(button->_numberTitle->GetText() + (button->IsAvailable ? "" : " dark") + " " + button->FloorLocation->Id);
  EXPECT_EQ(floors, (std::vector<std::string>{"I dark home_location", "II driftwood_isle", "III reef_isle", "IV lagoon_isle"}));
  ASSERT_NE(elevator->Selected(), nullptr);
  EXPECT_EQ(elevator->Selected()->Id, "driftwood_isle");
  EXPECT_EQ(elevator->_locationDescription->GetText(), "A beach of driftwood and crabs.");
  EXPECT_TRUE(elevator->_enterButton->Interactable());

  TapOn(*elevator->_enterButton);
  bool loaderSeen = false;
  for (int i = 0; i < 900 && !(loaderSeen && SceneNames::Of(world).CurrentSceneName() == "driftwood_isle_scene" && game.Player() != nullptr); ++i) {
    StepFrames(1);
    loaderSeen = loaderSeen || SceneNames::Of(world).CurrentSceneName() == SceneNames::LoadingScene;
  }
  EXPECT_TRUE(loaderSeen);
  EXPECT_EQ(SceneNames::Of(world).CurrentSceneName(), "driftwood_isle_scene") << SceneLoader::LoadingStatusText(world);
  EXPECT_EQ(game.disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_EQ(testsupport::ErrorsBesidesAsksFor(TakeErrors(), {"NewLocationPopUp"}), std::vector<std::string>{});
}

}  // namespace
}  // namespace cairn::ui
