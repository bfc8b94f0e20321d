// The headless game inside the engine's frame loop: the session plays in the first frame, the
// application quits at its end, and the main job's loop gives the session's result.

#include "client/boot/headless_game_loop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "tests/support/engine/engine_harness.h"
#include "tests/support/temp_folder.h"
#include "tests/support/source_paths.h"

namespace cairn {
namespace {

namespace fs = std::filesystem;

class HeadlessGameLoopTest : public ::testing::Test {
 protected:
  HeadlessGameLoopTest() {
    settings.DataFolder = folder.Path();
    settings.DefinitionsPath = fs::path(testsupport::BundledDefinitionsPath());
    options.Log = std::make_shared<CapturingEngineLog>();
  }
  test::TempFolder folder{"headless-loop"};
  AppSettings settings;
  HeadlessOptions options;
  std::ostringstream out;
  std::ostringstream err;
};

TEST_F(HeadlessGameLoopTest, TheSessionPlaysInTheFirstFrameAndTheApplicationQuits) {
  HeadlessRunResult result;
  result.ExitCode = -1;
  const test::TempFolder appData("headless-app-data");
  engine::test::EngineHarness engine(
      [&](engine::ApplicationSettings& app) { app.Info.PersistentDataPath = appData.Path(); });
  engine::GameObject& bootstrap = engine.world.CreateObject("HeadlessSession");
  bootstrap.AddComponent<HeadlessSessionRunner>(settings, out, err, options, &result);
  EXPECT_EQ(result.ExitCode, -1) << "not before the first frame";
  engine.driver.Step();
  EXPECT_EQ(result.ExitCode, 0) << out.str() << err.str();
  // A new game's road: the older steps, the survival and crafting roads, the island road, the fight,
  // the location generator's first tick on the global map, and the home base, quest, travel, shop
  // item-use, achievement and pets roads, the broken well's repair, the lantern's road, the day's end, the traders' road, the diary chapter's reward, the advert NPC's and sea star's road, the
  // pets' care, the daily road, the death on the island and its buy-back, and last the quest
  // trader's trade (measured).
  EXPECT_EQ(result.Accepted, 228);
  EXPECT_TRUE(engine.loop.HasQuit());
  EXPECT_EQ(engine.world.Time().FrameCount(), 1);
  EXPECT_EQ(engine.world.ObjectCount(), 0u);
  EXPECT_TRUE(fs::is_regular_file(appData.Path() / "save.bin")) << "in the application's data folder";
  EXPECT_FALSE(fs::exists(folder.Path() / "save.bin"));
}

TEST_F(HeadlessGameLoopTest, TheMainJobWritesAPictureOfTheUiWhenAsked) {
  settings.UiPicturePath = folder.Path() / "pictures" / "end.png";
  ASSERT_EQ(RunHeadlessGameInLoop(settings, out, err, options).ExitCode, 0) << out.str() << err.str();
  EXPECT_TRUE(fs::is_regular_file(settings.UiPicturePath));
  EXPECT_NE(out.str().find("UI picture: " + settings.UiPicturePath.string()), std::string::npos);
  // One that cannot be written is told and leaves the session's result alone.
  settings.UiPicturePath = folder.Path() / "pictures" / "end.png" / "inside-a-file.png";
  EXPECT_EQ(RunHeadlessGameInLoop(settings, out, err, options).ExitCode, 0);
  EXPECT_NE(err.str().find("the UI picture could not be written"), std::string::npos);
}

TEST_F(HeadlessGameLoopTest, TheMainJobsLoopReturnsTheSessionsResult) {
  const HeadlessRunResult first = RunHeadlessGameInLoop(settings, out, err, options);
  ASSERT_EQ(first.ExitCode, 0) << out.str() << err.str();
  const HeadlessRunResult second = RunHeadlessGameInLoop(settings, out, err, options);
  ASSERT_EQ(second.ExitCode, 0) << out.str() << err.str();
  EXPECT_TRUE(second.Continued);
  EXPECT_EQ(second.StartHash, first.FinalHash);
  // The game's application on this machine: its data folder holds the save and what the
  // application keeps there.
  EXPECT_TRUE(fs::is_regular_file(folder.Path() / "device_id"));
}

}  // namespace
}  // namespace cairn
