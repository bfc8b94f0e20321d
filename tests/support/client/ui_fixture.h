#pragma once
// The fixture of client UI tests: the engine's test world with a game core booted locally (the
// bundled definitions, read once a run), the window system installed, and the real input: taps, drags and long
// presses go through the event system's ray casts, the back key through the input's Escape.
// Pictures land in the build folder under ui_pictures/.
//
//   class ShopTest : public testsupport::UiTest {};
//   TEST_F(ShopTest, X) {
//     Windows().Show<ShopUI>();
//     TapOn(buyButton);
//     PressBack();
//     SavePicture("shop");
//   }

#include <memory>
#include <string>
#include <vector>

#include "client/ui/ui_windows_manager.h"
#include "engine/math/vector.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn::engine {
class GameObject;
class RectTransform;
}

namespace cairn::testsupport {

class UiTest : public engine::test::EngineTest {
 protected:
  UiTest();
  // The game over other definitions than the bundled ones.
  explicit UiTest(std::shared_ptr<Definitions> definitions);
  ~UiTest() override;

  ui::UiWindowsManager& Windows() { return ui::UiWindowsManager::Instance(world); }
  // The screen point at the middle of an element.
  static engine::Vector2 CenterOf(const engine::RectTransform& rect);
  void Tap(engine::Vector2 at);
  void TapOn(const engine::RectTransform& rect) { Tap(CenterOf(rect)); }
  void Drag(engine::Vector2 from, engine::Vector2 to, int frames = 10);
  void LongPress(engine::Vector2 at, float seconds);
  // The back key down in one frame and up in the next.
  void PressBack();
  // Writes the screen as it stands; the picture's path.
  std::string SavePicture(const std::string& name);
  // A HUD's root over the whole safe area, for the HUD's parts a test puts on it.
  engine::GameObject& HudRoot();

  // "open <type>" and "close <type>" for each window event since the fixture began.
  std::vector<std::string> windowEvents;

  LocalGame game;

 private:
  struct Listener;
  std::unique_ptr<Listener> listener_;
};

}  // namespace cairn::testsupport
