// The bot on the shipped game, as `cairn --bot` plays it: the game's content installed, the real
// start-up chain, and the bot's road played through taps and the stick alone, on the test's fake
// clock with the logic's clock following the frames. Both cores agree after every command; the
// milestone pictures land in the build folder under bot_pictures/.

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
#include "tests/support/client/bot_runs.h"
#include "tests/support/client/shipped_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/source_paths.h"
#include "tests/support/temp_folder.h"

namespace cairn {
namespace {

using BotRoadTest = testsupport::ShippedBotTest;

TEST_F(BotRoadTest, TheFirstStretchPlaysFromTheStartUpOverTheMapToAnIslandAndBackHome) {
  testsupport::ShippedGame game{engine};
  const auto run = MakeRun(bot::FirstStretch(), "first_stretch");
  ASSERT_TRUE(Play(game, run)) << told.str() << game.out.str() << game.err.str();
  ASSERT_TRUE(run->Report.Finished) << run->Report.Failure << "\n" << told.str() << game.err.str();

  EXPECT_EQ(run->Report.StepsDone, Names(bot::FirstStretch()));
  // The trips were commands of the game's own screens.
  EXPECT_GT(run->Report.Commands, 0);
  EXPECT_EQ(run->Report.Disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
  for (const char* milestone : {"home", "global_map", "island_picked", "island_hud"}) {
    EXPECT_TRUE(std::filesystem::is_regular_file(run->Settings.PictureFolder / (std::string(milestone) + ".png")))
        << milestone;
  }
}

// A step that the screens never let finish fails at its frame limit, naming itself, the window in
// front and the last command, with a picture of the screen; no later step runs.
TEST_F(BotRoadTest, AStuckStepFailsNamingItselfTheWindowInFrontAndTheLastCommandWithAPicture) {
  testsupport::ShippedGame game{engine};
  bot::BotRoad road{bot::ReachTheGame(), bot::ChooseFirstLooks(),
                    {"wait for a window nobody opens", 20,
                     [](bot::BotContext& c) { return c.Shows("ShopUI") ? bot::StepOutcome::Done() : bot::StepOutcome::Going(); }},
                    {"never reached", 20, [](bot::BotContext&) { return bot::StepOutcome::Done(); }}};
  const auto run = MakeRun(std::move(road), "stuck_step");
  ASSERT_TRUE(Play(game, run)) << told.str() << game.err.str();
  ASSERT_TRUE(run->Report.Failed) << told.str();
  EXPECT_EQ(run->Report.FailedStep, "wait for a window nobody opens");
  EXPECT_NE(run->Report.Failure.find("step \"wait for a window nobody opens\" failed: not done within 20 frames"),
            std::string::npos)
      << run->Report.Failure;
  // The window in front is named (the HUD, or the tutorial's hand pointing over it).
  EXPECT_NE(run->Report.Failure.find("; in front: "), std::string::npos) << run->Report.Failure;
  EXPECT_EQ(run->Report.Failure.find("; in front: no window;"), std::string::npos) << run->Report.Failure;
  // The first looks' free choice was a command of the gender window's.
  EXPECT_EQ(run->Report.Failure.find("last command: none yet"), std::string::npos) << run->Report.Failure << told.str();
  EXPECT_TRUE(std::filesystem::is_regular_file(run->Settings.PictureFolder / "failure.png"));
  EXPECT_EQ(run->Report.StepsDone, (std::vector<std::string>{"reach the game", "choose the first looks"}));
}

// `cairn --bot` as the main job runs it, headless on the bot's own frame clock: a road played to
// its end, and a second run on the same folder continues from the save at the hash the first
// left, whose logic clock goes on after the first run's last command however far its frames ran
// ahead of the wall clock.
TEST(BotMainJobTest, ASecondRunOnTheSameFolderContinuesAtTheHashTheFirstLeft) {
  const test::TempFolder folder("bot-main-job");
  const AppSettings settings = testsupport::BundledSettingsOn(folder.Path());
  std::ostringstream out;
  std::ostringstream err;
  HeadlessOptions options;
  options.Log = std::make_shared<CapturingEngineLog>();
  options.Bot = std::make_shared<bot::BotRun>();
  // The road as far as ashore on the island: its commands are the save's.
  options.Bot->Road = {bot::ReachTheGame(), bot::ChooseFirstLooks(), bot::ClearTheScreen("clear the screen"),
                       bot::WalkOffTheIsland(), bot::CloseMapAnnouncements(), bot::SailToAnIsland(), bot::GoAshore()};
  const HeadlessRunResult first = RunHeadlessGameInLoop(settings, out, err, options);
  ASSERT_EQ(first.ExitCode, 0) << options.Bot->Report.Failure << "\n" << out.str() << err.str();
  EXPECT_TRUE(options.Bot->Report.Finished);
  EXPECT_FALSE(first.Continued);

  // The second run only arrives where the first left the player and looks round.
  options.Bot = std::make_shared<bot::BotRun>();
  options.Bot->Road = {bot::ReachTheGame(), bot::ClearTheScreen("clear the screen")};
  const HeadlessRunResult second = RunHeadlessGameInLoop(settings, out, err, options);
  ASSERT_EQ(second.ExitCode, 0) << options.Bot->Report.Failure << "\n" << out.str() << err.str();
  EXPECT_TRUE(second.Continued);
  EXPECT_EQ(second.StartHash, first.FinalHash);
  EXPECT_EQ(options.Bot->Report.Disagreements, 0);
}

}  // namespace
}  // namespace cairn
