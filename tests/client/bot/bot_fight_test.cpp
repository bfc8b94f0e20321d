// The bot's fight on the shipped game: from home over the map to an island, a mob sought on the
// screen, struck down with the HUD's attack button, its corpse searched for the loot, the
// island's resources gathered on auto-harvest, and home again, both cores agreeing throughout.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "client/bot/bot_road.h"
#include "tests/support/client/bot_runs.h"
#include "tests/support/client/shipped_game.h"

namespace cairn {
namespace {

using BotFightTest = testsupport::ShippedBotTest;

// What the stretch proves is what the game told the bot: a kill, then items added by the loot
// and by gathering, and the player home with nothing in front of the HUD.
TEST_F(BotFightTest, OnAnIslandTheBotKillsAMobTakesItsLootGathersAndSailsHome) {
  testsupport::ShippedGame game{engine};
  bot::BotRoad road{bot::ReachTheGame(), bot::ChooseFirstLooks(), bot::ClearTheScreen("clear the screen at home")};
  const bot::BotRoad stretch = bot::FightStretch();
  road.insert(road.end(), stretch.begin(), stretch.end());
  const auto run = MakeRun(road, "fight_stretch");
  ASSERT_TRUE(Play(game, run)) << told.str() << game.out.str() << game.err.str();
  ASSERT_TRUE(run->Report.Finished) << run->Report.Failure << "\n" << told.str() << game.err.str();

  EXPECT_EQ(run->Report.StepsDone, Names(road));
  EXPECT_EQ(run->Report.Disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
  const std::string said = told.str();
  for (const char* line : {"fight a mob: killed: ", "take the loot: looted: +", "gather on auto-harvest: gathered: +",
                           "go ashore: ashore on Location_Home"}) {
    EXPECT_NE(said.find(line), std::string::npos) << line << "\n" << said;
  }
  for (const char* milestone : {"island_fight", "loot", "island_gathered"}) {
    EXPECT_TRUE(std::filesystem::is_regular_file(run->Settings.PictureFolder / (std::string(milestone) + ".png")))
        << milestone;
  }
}

}  // namespace
}  // namespace cairn
