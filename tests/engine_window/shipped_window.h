#pragma once
// The desktop window over a new game, started as `cairn --window` starts it (the shipped game of
// tests/support/client/shipped_game.h, on a logic clock that follows the test's frames): the
// game's own content and start-up chain, then the loading scene takes the player home and the
// runner leaves the game to the person. The person plays through the window's input only; what a
// test arranges beforehand (an item given) goes through the facade (game.cmd).
// Without a display the test skips, saying why (the test command runs it under Xvfb).
//
//   class MyTest : public ShippedWindowTest {};
//   TEST_F(MyTest, X) { test::PushKey(*window, SDLK_d, true); Frames(30); ... }

#include <string>

#include "engine/math/vector.h"
#include "engine_window/game_window.h"
#include "tests/engine_window/window_events.h"
#include "tests/support/client/shipped_game.h"

namespace cairn {
class PlayerController;
namespace ui {
class HUDView;
}
}  // namespace cairn

namespace cairn::engine::test {

class ShippedWindowTest : public WindowTest {
 protected:
  ShippedWindowTest();
  // Boots the game and opens the window with the settings a test gives in its constructor.
  void SetUp() override;
  void TearDown() override;

  Vector3 At() const;
  // A part of the HUD by its path below the HUD's root, and where it shows in the window.
  GameObject& HudPart(const char* path);
  Vector2 HudPartInWindow(const char* path);
  // Saves what the window shows to build/<preset>/window_pictures/<name>.png.
  void SavePicture(const std::string& name);

  GameWindowSettings windowSettings;
  testsupport::ShippedGame game{engine};
  GameObject* player = nullptr;
  PlayerController* controller = nullptr;
  cairn::ui::HUDView* hud = nullptr;
};

}  // namespace cairn::engine::test
