// The headless game inside the engine's frame loop: local play boots through the start-up chain
// over frames, plays the session on the started core and quits; the main job's loop gives the
// session's result, and a start-up that cannot finish ends it with the reason.

#include "client/boot/headless_game_loop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "client/core/game_core.h"
#include "client/resources/client_scenes.h"
#include "client/resources/scene_loader.h"
#include "client/resources/scene_names.h"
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
    settings.BundledDataFolder = testsupport::BundledDataDir();
    settings.DefinitionsPath = fs::path(testsupport::BundledDefinitionsPath());
    options.Log = std::make_shared<CapturingEngineLog>();
  }
  test::TempFolder folder{"headless-loop"};
  AppSettings settings;
  HeadlessOptions options;
  std::ostringstream out;
  std::ostringstream err;
};

TEST_F(HeadlessGameLoopTest, LocalPlayBootsThroughTheStartUpChainThenPlaysOnTheStartedCoreAndQuits) {
  HeadlessRunResult result;
  result.ExitCode = -1;
  const test::TempFolder appData("headless-app-data");
  engine::test::EngineHarness engine(
      [&](engine::ApplicationSettings& app) { app.Info.PersistentDataPath = appData.Path(); });
  AddBundledResources(engine.world.App().Resources(), settings);
  RegisterGameCoreResources(engine.world);
  RegisterClientScenes(engine.world);
  engine::GameObject& bootstrap = engine.world.CreateObject("HeadlessSession");
  engine.world.KeepAcrossSceneLoads(bootstrap);
  bootstrap.AddComponent<HeadlessBootRunner>(settings, out, err, options, &result);
  engine.driver.Step();
  EXPECT_EQ(result.ExitCode, -1) << "the chain runs over frames";
  ASSERT_NE(GameCore::Instance(engine.world), nullptr) << "the start-up hook made the core";
  ASSERT_TRUE(engine.driver.RunUntilServed([&] { return engine.loop.HasQuit(); }, std::chrono::seconds(60)))
      << out.str() << err.str() << "loader at: " << SceneLoader::LoadingStatusText(engine.world) << ", scene "
      << SceneNames::Of(engine.world).CurrentSceneName();
  EXPECT_EQ(result.ExitCode, 0) << out.str() << err.str();
  // A new game's road: the older steps, the survival and crafting roads, the island road, the fight,
  // the location generator's first tick on the global map, and the home base, quest, travel, shop
  // item-use, achievement and pets roads, the broken well's repair, the lantern's road, the day's end, the traders' road, the diary chapter's reward, the advert NPC's and sea star's road, the
  // pets' care, the daily road, the death on the island and its buy-back, and last the quest
  // trader's trade (measured); the session's start was the core's.
  EXPECT_EQ(result.Accepted, 227);
  EXPECT_NE(out.str().find("  [1] gather wood: "), std::string::npos) << out.str();
  EXPECT_EQ(out.str().find("RegisterSessionStart"), std::string::npos) << "the core started the session once";
  EXPECT_GT(engine.world.Time().FrameCount(), 2);
  EXPECT_EQ(SceneNames::Of(engine.world).CurrentSceneName(), SceneNames::HomeScene) << "the loading scene took the player home";
  EXPECT_EQ(engine.world.ObjectCount(), 0u);
  EXPECT_TRUE(fs::is_regular_file(appData.Path() / "save.bin")) << "in the application's data folder";
  EXPECT_FALSE(fs::exists(folder.Path() / "save.bin"));
}

TEST_F(HeadlessGameLoopTest, AStartUpThatCannotFinishEndsTheRunWithTheReason) {
  struct Case {
    const char* name;
    const char* definitions;  // the definitions document's text; null: the bundled one
    bool folderLocked;
    std::chrono::milliseconds startupLimit;
    const char* reason;
  };
  const Case cases[] = {
      {"definitions that do not read", "{not json", false, std::chrono::minutes(2), "cairn: the game could not start: "},
      {"a data folder another game holds", nullptr, true, std::chrono::minutes(2), "cannot be used: "},
      {"a start-up slower than its limit", nullptr, false, std::chrono::milliseconds(0),
       "cairn: the game did not start within 0 ms; the start-up was at: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const test::TempFolder data("headless-loop-failing");
    settings.DataFolder = data.Path();
    if (c.definitions) {
      settings.DefinitionsPath = data.Path() / "broken.json";
      std::ofstream(settings.DefinitionsPath) << c.definitions;
    }
    std::string problem;
    std::optional<FolderLock> other;
    if (c.folderLocked) other = FolderLock::TryLock(data.Path(), problem);
    std::ostringstream caught;
    options.Log = std::make_shared<CapturingEngineLog>();
    options.StartupTimeLimit = c.startupLimit;
    EXPECT_EQ(RunHeadlessGameInLoop(settings, out, caught, options).ExitCode, 1);
    EXPECT_NE(caught.str().find(c.reason), std::string::npos) << caught.str();
    EXPECT_FALSE(fs::exists(data.Path() / "save.bin"));
  }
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
  EXPECT_FALSE(first.Continued);
  const HeadlessRunResult second = RunHeadlessGameInLoop(settings, out, err, options);
  ASSERT_EQ(second.ExitCode, 0) << out.str() << err.str();
  EXPECT_TRUE(second.Continued);
  EXPECT_EQ(second.StartHash, first.FinalHash);
  // The game's application on this machine: its data folder holds the save and what the
  // application keeps there.
  EXPECT_TRUE(fs::is_regular_file(folder.Path() / "device_id"));
  EXPECT_TRUE(fs::is_regular_file(folder.Path() / "LogFile")) << "never in the folder the process runs in";
}

}  // namespace
}  // namespace cairn
