/*
 * Boots the shipped game to its home scene, then opens a real window over it for the derived tests
 * to play. SetUp fills the shared player, controller, HUD and window pointers, which the helpers
 * dereference, so they work only after it has succeeded. Positions are read from the world, while
 * HUD parts are converted to window points that can be pushed as mouse input.
 */
#include "tests/engine_window/shipped_window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "client/character/player_controller.h"
#include "client/ui/hud/hud_view.h"
#include "client/ui/ui_windows_manager.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/client/local_game.h"
#include "tests/support/source_paths.h"

namespace cairn::engine::test {

ShippedWindowTest::ShippedWindowTest() {
  // The logic's clock is the world's wall clock, which moves with the frames the test runs.
  game.timer = testsupport::WorldWallClockTimer(world);
}

void ShippedWindowTest::SetUp() {
  // GTEST_SKIP returns from here before the boot, leaving every pointer null, so an overriding
  // SetUp must check IsSkipped() before using them.
  if (const std::string why = GameWindow::Unavailable(); !why.empty()) {
    GTEST_SKIP() << "the window needs a display: " << why << " (the test command runs this under xvfb-run)";
  }
  ASSERT_TRUE(game.BootToHome());
  player = world.FindGameObjectsWithTag("Player").front();
  controller = player->GetComponent<PlayerController>();
  ASSERT_NE(controller, nullptr);
  hud = cairn::ui::UiWindowsManager::Instance(world).Get<cairn::ui::HUDView>();
  ASSERT_NE(hud, nullptr) << "the HUD over home";

  std::string error;
  // Settings written after this call come too late; a derived constructor runs before SetUp and
  // can set them.
  window = GameWindow::Open(world, windowSettings, error);
  ASSERT_NE(window, nullptr) << error;
}

void ShippedWindowTest::TearDown() {
  // The window was opened over the world, so it is released before the base tears down.
  window.reset();
  EngineTest::TearDown();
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
