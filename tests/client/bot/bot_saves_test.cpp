// The saves on the bot's road: the game started again in process by the settings' sign-out comes
// back at the hash it left, and the reset by the code its window shows (typed on the keyboard)
// starts a new game whose save the next run continues; a wrong code resets nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "client/boot/app_settings.h"
#include "client/boot/headless_game_loop.h"
#include "client/bot/bot_road.h"
#include "client/cloud/prefs_snapshot.h"
#include "client/cloud/synced_prefs.h"
#include "engine/engine_log.h"
#include "tests/support/client/bot_runs.h"
#include "tests/support/client/shipped_game.h"
#include "tests/support/temp_folder.h"

namespace cairn {
namespace {

using BotSavesTest = testsupport::ShippedBotTest;

bot::BotRoad AtHomeThen(const bot::BotRoad& stretch) {
  bot::BotRoad road{bot::ReachTheGame(), bot::ChooseFirstLooks(), bot::ClearTheScreen("clear the screen at home")};
  road.insert(road.end(), stretch.begin(), stretch.end());
  return road;
}

size_t Count(const std::string& text, const std::string& line) {
  size_t found = 0;
  for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++found;
  return found;
}

// The sign-out tears the world down and starts the game again: the bot goes on with its road, and
// the game it reaches loads from the save at the hash the reload left it at.
TEST_F(BotSavesTest, AReloadInProcessAfterTheSignOutComesBackAtTheHashItLeft) {
  testsupport::ShippedGame game{engine};
  const bot::BotRoad road = AtHomeThen(bot::ReloadStretch());
  const auto run = MakeRun(road, "reload");
  ASSERT_TRUE(Play(game, run)) << told.str() << game.out.str() << game.err.str();
  ASSERT_TRUE(run->Report.Finished) << run->Report.Failure << "\n" << told.str() << game.err.str();

  EXPECT_EQ(run->Report.StepsDone, Names(road));
  ASSERT_EQ(game.result.Reloads.size(), 1u) << game.out.str();
  EXPECT_TRUE(game.result.Continued);
  EXPECT_EQ(game.result.StartHash, game.result.Reloads.front());
  // Both starts reached the game: the first looks only once.
  EXPECT_EQ(Count(told.str(), "the gender window: its free choice"), 1u) << told.str();
  EXPECT_NE(told.str().find("the game started again in this process"), std::string::npos) << told.str();
  EXPECT_EQ(run->Report.Disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_TRUE(std::filesystem::is_regular_file(run->Settings.PictureFolder / "sign_out_question.png"));
  // Mended: the tutorial's synced preferences were registered by the first start only, so after
  // the reload the cloud's snapshot of the preferences left the tutorial's progress out.
  const PrefsSnapshot snapshot = SyncedPrefs::Of(engine.world).BuildSnapshot();
  EXPECT_TRUE(std::any_of(snapshot.entries.begin(), snapshot.entries.end(),
                          [](const PrefsSnapshot::PrefEntry& entry) { return entry.key == "firstTutorialLaunch"; }))
      << "the new game's tutorial began on this device";
}

// `cairn` as the main job runs it: a wrong code leaves the game as it was; the code as the window
// shows it wipes the game and starts a new one (its first looks asked again); a second run on the
// folder continues that new game, not the old one.
TEST(BotResetTest, TheTypedResetCodeStartsANewGameWhoseSaveTheNextRunContinuesAndAWrongCodeResetsNothing) {
  const test::TempFolder folder("bot-reset");
  const AppSettings settings = testsupport::BundledSettingsOn(folder.Path());
  std::ostringstream told;
  std::ostringstream out;
  std::ostringstream err;
  HeadlessOptions options;
  options.Log = std::make_shared<CapturingEngineLog>();
  options.Bot = testsupport::MakeBotRun(AtHomeThen(bot::ResetStretch()), "reset", told);
  options.Bot->Settings.QuitWhenDone = true;
  const HeadlessRunResult first = RunHeadlessGameInLoop(settings, out, err, options);
  ASSERT_EQ(first.ExitCode, 0) << options.Bot->Report.Failure << "\n" << told.str() << out.str() << err.str();
  EXPECT_EQ(options.Bot->Report.StepsDone, testsupport::StepNames(AtHomeThen(bot::ResetStretch())));
  EXPECT_NE(told.str().find("the wrong code left the reset window showing it"), std::string::npos) << told.str();
  // One reload, the reset's: the wrong code started nothing.
  ASSERT_EQ(first.Reloads.size(), 1u) << out.str();
  EXPECT_FALSE(first.Continued);
  EXPECT_NE(first.StartHash, first.Reloads.front());
  EXPECT_EQ(Count(told.str(), "the gender window: its free choice"), 2u) << told.str();
  EXPECT_EQ(options.Bot->Report.Disagreements, 0);
  EXPECT_TRUE(std::filesystem::is_regular_file(options.Bot->Settings.PictureFolder / "reset_code.png"));

  options.Bot = std::make_shared<bot::BotRun>();
  options.Bot->Road = {bot::ReachTheGame(), bot::ClearTheScreen("clear the screen")};
  const HeadlessRunResult second = RunHeadlessGameInLoop(settings, out, err, options);
  ASSERT_EQ(second.ExitCode, 0) << options.Bot->Report.Failure << "\n" << out.str() << err.str();
  EXPECT_TRUE(second.Continued);
  EXPECT_EQ(second.StartHash, first.FinalHash);
  EXPECT_NE(second.StartHash, first.Reloads.front());
}

}  // namespace
}  // namespace cairn
