#include "tests/engine_window/shipped_window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "client/boot/headless_game_loop.h"
#include "client/boot/tasks/logic_core_task.h"
#include "client/character/player_controller.h"
#include "client/core/game_core.h"
#include "client/resources/scene_names.h"
#include "client/ui/hud/hud_view.h"
#include "client/ui/ui_windows_manager.h"
#include "client/world/population/island_map_tool.h"
#include "core/executors/double_logic_command_executor.h"
#include "core/logic/modules_changes_tracker.h"
#include "core/logic/shared_logic_core.h"
#include "engine/loop/frame_loop.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/client/local_game.h"
#include "tests/support/source_paths.h"

namespace cairn::engine::test {

void ShippedWindowTest::SetUp() {
  if (const std::string why = GameWindow::Unavailable(); !why.empty()) {
    GTEST_SKIP() << "the window needs a display: " << why << " (the test command runs this under xvfb-run)";
  }
  // The main job's start, on this test's world: the game's content, then the runner that boots
  // the game and, as with a window, leaves it to the person once the player is home.
  settings.DataFolder = app.PersistentDataPath();
  settings.BundledDataFolder = testsupport::BundledDataDir();
  settings.DefinitionsPath = testsupport::BundledDefinitionsPath();
  InstallGameContent(world, settings);
  HeadlessOptions options;
  options.Log = engine.log;
  // The logic's clock is the world's wall clock, which moves with the frames the test runs.
  options.Timer = testsupport::WorldWallClockTimer(world);
  options.RunFrames = [](World&, FrameLoop&) { return std::string(); };
  GameObject& bootstrap = world.CreateObject("HeadlessSession");
  world.KeepAcrossSceneLoads(bootstrap);
  bootstrap.AddComponent<HeadlessBootRunner>(settings, out, err, options, &result);
  // The executor's maker, taken while the start-up's container answers (as the runner takes the
  // network's), then asked for the executor it made.
  std::shared_ptr<LocalExecutorsFactory> factory;
  ASSERT_TRUE(engine.driver.RunUntilServed(
      [&] {
        if (GameCore* core = GameCore::Instance(world); core != nullptr && factory == nullptr) {
          factory = std::dynamic_pointer_cast<LocalExecutorsFactory>(core->GetService<ICommandExecutorFactory>());
        }
        IslandMapTool* tool = IslandMapTool::Get(world);
        return SceneNames::Of(world).CurrentSceneName() == SceneNames::HomeScene && tool != nullptr && tool->IsLoaded() &&
               !world.FindGameObjectsWithTag("Player").empty();
      },
      std::chrono::seconds(60)))
      << out.str() << err.str();
  ASSERT_NE(out.str().find("the game is yours to play"), std::string::npos) << out.str() << err.str();

  GameCore* core = GameCore::Instance(world);
  ASSERT_NE(core, nullptr);
  cmd = &core->SharedLogicCommands();
  ASSERT_NE(factory, nullptr) << "a local game";
  executor = factory->LastMade();
  ASSERT_NE(executor, nullptr) << "a local game plays on two cores";
  player = world.FindGameObjectsWithTag("Player").front();
  controller = player->GetComponent<PlayerController>();
  ASSERT_NE(controller, nullptr);
  hud = cairn::ui::UiWindowsManager::Instance(world).Get<cairn::ui::HUDView>();
  ASSERT_NE(hud, nullptr) << "the HUD over home";

  std::string error;
  window = GameWindow::Open(world, windowSettings, error);
  ASSERT_NE(window, nullptr) << error;
}

void ShippedWindowTest::TearDown() {
  window.reset();
  EngineTest::TearDown();
}

bool ShippedWindowTest::CoresAgree() const {
  SharedLogicCore& a = executor->FirstCore();
  SharedLogicCore& b = executor->SecondCore();
  return a.Get<IModulesChangesTracker>()->ModulesHash() == b.Get<IModulesChangesTracker>()->ModulesHash() &&
         a.SerializedState() == b.SerializedState();
}

Vector3 ShippedWindowTest::At() const { return player->GetTransform().Position(); }

GameObject& ShippedWindowTest::HudPart(const char* path) {
  Transform* t = hud->GetTransform().Find(path);
  EXPECT_NE(t, nullptr) << path;
  return t->GetGameObject();
}

Vector2 ShippedWindowTest::HudPartInWindow(const char* path) {
  return window->WindowPointOf(HudPart(path).GetComponent<RectTransform>()->WorldRect().Center());
}

void ShippedWindowTest::SavePicture(const std::string& name) {
  const ui::UiPicture shown = window->ReadPixels();
  const std::filesystem::path path = testsupport::BuildDir() / "window_pictures" / (name + ".png");
  shown.SavePng(path);
  std::printf("the window as shown: %s\n", path.string().c_str());
}

}  // namespace cairn::engine::test
