// The bot plays the bundled tutorial of a new game on the shipped game, from the appearance
// window's close to its last step, by what the screens show: the hand on the stick and on the
// attack button, the caravan chest walked to and emptied by the hand's taps, the weapon it gave
// equipped from the bag by the hand's taps, the way off home, the trip to the quest island on the
// panel's button the hand shows, the way off and the trip home.
// The tutorial's end is stored and its controller is off; both cores agree after every command.
// The shop's stretch plays on after it, and a run that dies on the quest island finds the
// tutorial back at leaving home.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "client/bot/bot_clock.h"
#include "client/bot/bot_road.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/tutorial/tutorial_controller_component.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/equipment_module_cmd.h"
#include "logic/items/equipment_module.h"
#include "engine/prefs/player_prefs.h"
#include "logic/commands/members/quest_module_cmd.h"
#include "logic/progression/quest_module.h"
#include "logic/survival/player_health_module.h"
#include "engine/ui/ui_picture.h"
#include "tests/support/client/shipped_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/source_paths.h"

namespace cairn {
namespace {

class BotTutorialTest : public engine::test::EngineTest {
 protected:
  // The start-up and the first looks, then the road given.
  std::shared_ptr<bot::BotRun> Run(const bot::BotRoad& rest, const std::string& folder) {
    auto run = std::make_shared<bot::BotRun>();
    run->Road = {bot::ReachTheGame(), bot::ChooseFirstLooks(), bot::ClearTheScreen("clear the screen at home")};
    run->Road.insert(run->Road.end(), rest.begin(), rest.end());
    run->Settings.PictureFolder = testsupport::BuildDir() / "bot_pictures" / folder;
    std::error_code gone;
    std::filesystem::remove_all(run->Settings.PictureFolder, gone);
    run->Settings.SavePicture = [](engine::World& w, const std::filesystem::path& p) { engine::ui::SaveUiPicture(w, p); };
    run->Settings.Out = &told;
    run->Settings.QuitWhenDone = false;
    game.timer = std::make_shared<bot::FrameClockTimer>(engine.clock, 1'750'000'000'000);
    game.Start(run);
    // Real time only as a hang guard.
    played = engine.driver.RunUntilServed([&] { return run->Report.Finished || run->Report.Failed; },
                                          std::chrono::seconds(240));
    return run;
  }

  // Each step's phase, for a failure's message.
  std::string Steps() {
    std::string said;
    if (!client::TutorialController::HasInstance(world)) return said;
    for (const int i : {1, 2, 14, 15, 16, 3, 4, 5, 6, 20, 21, 22, 23, 7, 8, 30, 9, 10, 11, 12, 31, 13}) {
      const std::string id = "tutorial_click_" + std::to_string(i);
      if (const auto* step = client::TutorialController::Instance(world).GetTutorialWithId(id)) {
        said += id + ": " + std::to_string(static_cast<int>(step->Phase())) + (step->View() ? " (view)\n" : "\n");
      }
    }
    return said;
  }

  testsupport::ShippedGame game{engine};
  std::ostringstream told;
  bool played = false;
};

TEST_F(BotTutorialTest, ANewGamesTutorialIsPlayedToItsEndByFollowingTheHandAndTheGuideLine) {
  const auto run = Run(bot::TutorialStretch(), "tutorial_stretch");
  ASSERT_TRUE(played) << told.str() << game.err.str();
  ASSERT_TRUE(run->Report.Finished) << run->Report.Failure << "\n" << told.str() << game.err.str() << Steps();

  EXPECT_EQ(run->Report.StepsDone.size(), run->Road.size());
  EXPECT_EQ(app.Prefs().GetInt("TutorialCompleted", 0), 1);
  EXPECT_EQ(app.Prefs().GetInt("tutorial_click_13", 0), 1) << "the last step: ashore at home";
  EXPECT_EQ(app.Prefs().GetInt("tutorial_click_11", 0), 1) << "the quest island left";
  EXPECT_EQ(app.Prefs().GetInt("tutorial_click_30", 0), 1) << "the run to the quest island";
  EXPECT_EQ(app.Prefs().GetInt("tutorial_click_31", 0), 1) << "the run home";
  EXPECT_TRUE(MemberOf<EquipmentModuleCmd>(GameCore::Instance(world)->SharedLogicCommands())->IsEquipped("wooden_club")) << "the chest's weapon, equipped";
  // Played, not skipped: a skip of these tells no analytics.
  for (const char* step : {"tut_chest_open", "tut_chest_take", "tut_inventory_open", "tut_weapon_select", "tut_weapon_equip",
                           "tut_craft_open", "tut_craft", "tut_craft_close"}) {
    EXPECT_EQ(app.Prefs().GetInt(std::string(step) + "_analyticsPushed", 0), 1) << step;
  }
  const QuestModule& quests = *MemberOf<QuestModuleCmd>(GameCore::Instance(world)->SharedLogicCommands()).operator->();
  ASSERT_NE(quests.GetQuestByID("Quest_Story_2"), nullptr);
  EXPECT_TRUE(quests.CheckQuestCompleted(*quests.GetQuestByID("Quest_Story_2"))) << "the club crafted";
  ASSERT_TRUE(client::TutorialController::HasInstance(world));
  EXPECT_FALSE(client::TutorialController::Instance(world).IsWorking());
  EXPECT_FALSE(client::TutorialController::Instance(world).GetGameObject().ActiveSelf()) << "the controller is off";
  EXPECT_GT(run->Report.Commands, 0);
  EXPECT_EQ(run->Report.Disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
  for (const char* milestone : {"tutorial_hand_on_stick", "tutorial_hand_on_weapon", "island_panel_hand", "island_hud"}) {
    EXPECT_TRUE(std::filesystem::is_regular_file(run->Settings.PictureFolder / (std::string(milestone) + ".png")))
        << milestone;
  }
}

// The road goes on after the tutorial: the shop's stretch plays on the game the tutorial left.
TEST_F(BotTutorialTest, TheShopsStretchPlaysOnAfterTheTutorial) {
  bot::BotRoad road = bot::TutorialStretch();
  const bot::BotRoad shop = bot::ShopStretch();
  road.insert(road.end(), shop.begin(), shop.end());
  const auto run = Run(road, "tutorial_then_shop");
  ASSERT_TRUE(played) << told.str() << game.err.str();
  ASSERT_TRUE(run->Report.Finished) << run->Report.Failure << "\n" << told.str() << game.err.str() << Steps();
  EXPECT_EQ(app.Prefs().GetInt("TutorialCompleted", 0), 1);
  EXPECT_EQ(run->Report.Disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
}

// A run that dies on the quest island (the death told as the player's stats tell it) finds the
// tutorial back at leaving home, the island's steps broken.
TEST_F(BotTutorialTest, ARunThatDiesOnTheQuestIslandStartsLeavingHomeAgain) {
  bot::BotRoad toTheIsland = bot::TutorialStretch();
  const auto ashore = std::find_if(toTheIsland.begin(), toTheIsland.end(),
                                   [](const bot::BotStep& step) { return step.Name == "clear the screen on the quest island"; });
  ASSERT_NE(ashore, toTheIsland.end());
  toTheIsland.erase(ashore + 1, toTheIsland.end());
  const auto run = Run(toTheIsland, "tutorial_death");
  ASSERT_TRUE(played) << told.str() << game.err.str();
  ASSERT_TRUE(run->Report.Finished) << run->Report.Failure << "\n" << told.str() << game.err.str() << Steps();
  client::TutorialController& tutorial = client::TutorialController::Instance(world);
  client::TutorialStepData& enemies = *tutorial.GetTutorialWithId("tutorial_click_10");
  ASSERT_EQ(enemies.GetCompleteCondition(), CompleteConditions::EnemyQuestLocationPath);
  ASSERT_TRUE(enemies.IsExecuting()) << Steps();
  client::TutorialStepData& homeExit = *tutorial.GetTutorialWithId("tutorial_click_7");
  ASSERT_TRUE(homeExit.IsCompleted());

  GameCore::Instance(world)->GameEvents().PushEvent(PlayerStatsDieEvent{});
  EXPECT_TRUE(homeExit.IsExecuting()) << Steps();
  EXPECT_EQ(app.Prefs().GetInt("tutorial_click_7", -1), 0) << "its flag cleared";
  EXPECT_FALSE(enemies.IsExecuting()) << "the island's steps broken";
  EXPECT_TRUE(tutorial.IsWorking());
  EXPECT_EQ(run->Report.Disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
}

}  // namespace
}  // namespace cairn
