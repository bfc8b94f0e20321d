// The bot's fight on the shipped game: from home over the map to an island, a mob sought on the
// screen, struck down with the HUD's attack button, its corpse searched for the loot, the
// island's resources gathered on auto-harvest, and home again, both cores agreeing throughout.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "client/bot/bot_clock.h"
#include "client/bot/bot_road.h"
#include "engine/ui/ui_picture.h"
#include "tests/support/client/shipped_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/source_paths.h"

namespace cairn {
namespace {

class BotFightTest : public engine::test::EngineTest {
 protected:
  std::shared_ptr<bot::BotRun> MakeRun(bot::BotRoad road, const std::string& folder) {
    auto run = std::make_shared<bot::BotRun>();
    run->Road = std::move(road);
    run->Settings.PictureFolder = testsupport::BuildDir() / "bot_pictures" / folder;
    std::error_code gone;
    std::filesystem::remove_all(run->Settings.PictureFolder, gone);
    run->Settings.SavePicture = [](engine::World& w, const std::filesystem::path& p) { engine::ui::SaveUiPicture(w, p); };
    run->Settings.Out = &told;
    run->Settings.QuitWhenDone = false;
    return run;
  }
  bool Play(testsupport::ShippedGame& game, const std::shared_ptr<bot::BotRun>& run) {
    game.timer = std::make_shared<bot::FrameClockTimer>(engine.clock, 1'750'000'000'000);
    game.Start(run);
    return engine.driver.RunUntilServed([&] { return run->Report.Finished || run->Report.Failed; },
                                        std::chrono::seconds(240));
  }

  std::ostringstream told;
};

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

  std::vector<std::string> names;
  for (const bot::BotStep& step : road) names.push_back(step.Name);
  EXPECT_EQ(run->Report.StepsDone, names);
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
