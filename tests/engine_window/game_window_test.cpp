// The desktop window over the character test island with the HUD, played with SDL input as a
// person would: keys walk the player, a click on the HUD's switch button swaps the hands through
// the logic (both cores agree), the wheel and the zoom keys reach the input and the view. The
// window's pixels are read back into build/<preset>/window_pictures/ for a person to look at.
// Needs a display: the test command runs it under Xvfb; elsewhere it skips, saying why.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "client/character/player_controller.h"
#include "client/core/game_core.h"
#include "client/resources/scene_loader.h"
#include "client/ui/hud/game_hud.h"
#include "client/ui/hud/hud_scene_windows.h"
#include "client/ui/hud/hud_template.h"
#include "client/ui/hud/hud_view.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_system.h"
#include "engine/app/application.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scene_picture.h"
#include "engine_window/game_window.h"
#include "logic/commands/commands.h"
#include "tests/client/ui/hud/hud_test_items.h"
#include "tests/support/client/character_island.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/source_paths.h"

namespace cairn::engine {
namespace {

using testsupport::CharacterIsland;

constexpr float kZoom = 40.0f;

class GameWindowTest : public test::EngineTest {
 protected:
  void SetUp() override {
    if (const std::string why = GameWindow::Unavailable(); !why.empty()) {
      GTEST_SKIP() << "the window needs a display: " << why << " (the test command runs this under xvfb-run)";
    }
    isle = std::make_unique<CharacterIsland>(world);
    testsupport::AddItemIcons(world, *isle->Game.Root().GetDefinitions());
    cairn::ui::InstallWindowSystem(world);
    cairn::ui::InstallHud(world, &cairn::ui::AddHudWidgets);
    player = &isle->MakeControlledPlayer(CharacterIsland::kStart);
    cairn::ui::UseWindowsForSceneLoader(world);
    SceneLoaderServices::Of(world).ShowWindow("HUDView");
    hud = cairn::ui::UiWindowsManager::Instance(world).Get<cairn::ui::HUDView>();
    StepFrames(2);
    GameWindowSettings settings;
    settings.Zoom = kZoom;
    // A fixed view, so the player's marker moves across it.
    settings.Centre = Vector2{CharacterIsland::kStart.x, CharacterIsland::kStart.z};
    std::string error;
    window = GameWindow::Open(world, settings, error);
    ASSERT_NE(window, nullptr) << error;
  }
  void TearDown() override {
    window.reset();
    test::EngineTest::TearDown();
  }

  // A frame as the main job runs it: the window's events, the frame, the picture.
  void Frame() {
    window->PumpEvents();
    Step();
    window->Present();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  void PushKey(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = window->WindowId();
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  void PushClick(Vector2 at, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = window->WindowId();
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    // Mouse events are in the window's coordinates: the same as its pixels at 1:1.
    e.button.x = static_cast<int>(at.x);
    e.button.y = static_cast<int>(at.y);
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  // The window pixel where a ground point shows in the fixed view.
  Vector2 WindowPointOfGround(Vector3 at) const {
    const Screen& screen = app.Screen();
    const Vector2 screenPoint{static_cast<float>(screen.Width()) / 2.0f + (at.x - CharacterIsland::kStart.x) * window->Zoom(),
                              static_cast<float>(screen.Height()) / 2.0f + (at.z - CharacterIsland::kStart.z) * window->Zoom()};
    return window->WindowPointOf(screenPoint);
  }
  // Near-white pixels of the player's ring about a window point.
  static int MarkerPixelsNear(const ui::UiPicture& shown, Vector2 at, int reach) {
    int count = 0;
    for (int y = static_cast<int>(at.y) - reach; y <= static_cast<int>(at.y) + reach; ++y) {
      for (int x = static_cast<int>(at.x) - reach; x <= static_cast<int>(at.x) + reach; ++x) {
        const Color c = shown.At(x, y);
        if (c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) ++count;
      }
    }
    return count;
  }
  Vector2 HudButtonInWindow(const char* path) {
    Transform* t = hud->GetTransform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    const Rect r = t->GetGameObject().GetComponent<RectTransform>()->WorldRect();
    return window->WindowPointOf(r.Center());
  }

  std::unique_ptr<CharacterIsland> isle;
  GameObject* player = nullptr;
  cairn::ui::HUDView* hud = nullptr;
  std::unique_ptr<GameWindow> window;
};

TEST_F(GameWindowTest, KeysWalkThePlayerAClickPressesAHudButtonAndTheWindowShowsBoth) {
  ASSERT_NE(hud, nullptr);
  Commands& cmd = isle->Game.Facade();
  cmd.EquipmentModuleCommands.EquipWeapon(0, cairn::ui::test::Give(cmd, "stone_axe"));
  cmd.EquipmentModuleCommands.EquipOffHandWeapon(0, cairn::ui::test::Give(cmd, "wooden_club"));
  Frames(2);
  const Vector3 start = player->GetTransform().Position();
  const int reach = static_cast<int>(kZoom * 1.2f);  // the ring's radius of 0.9 units, at the window's scale and more
  const ui::UiPicture before = window->ReadPixels();
  const Vector2 startInWindow = WindowPointOfGround(start);
  ASSERT_GT(MarkerPixelsNear(before, startInWindow, reach), 10) << "the player's ring where it stands";

  // D and W held: the axes go right and up; the player walks north-east on the island.
  PushKey(SDLK_d, true);
  PushKey(SDLK_w, true);
  Frames(3);
  EXPECT_EQ(Input::Of(world).GetAxis("Horizontal"), 1.0f);
  EXPECT_EQ(Input::Of(world).GetAxis("Vertical"), 1.0f);
  Frames(40);
  PushKey(SDLK_d, false);
  PushKey(SDLK_w, false);
  Frames(3);
  EXPECT_EQ(Input::Of(world).GetAxis("Horizontal"), 0.0f);
  const Vector3 moved = player->GetTransform().Position();
  EXPECT_GT(moved.x - start.x, 1.0f);
  EXPECT_GT(moved.z - start.z, 1.0f);

  // A click on the switch button: the hands swap through the logic.
  PushClick(HudButtonInWindow("Actions/SwitchWeaponButton"), true);
  Frame();
  PushClick(HudButtonInWindow("Actions/SwitchWeaponButton"), false);
  Frames(3);
  EXPECT_EQ(cairn::ui::test::Equipped(cmd, EquipType::MainWeapon), "wooden_club");
  EXPECT_EQ(cairn::ui::test::Equipped(cmd, EquipType::OffhandWeapon), "stone_axe");
  EXPECT_TRUE(isle->Game.CoresAgree());

  const ui::UiPicture shown = window->ReadPixels();
  const std::filesystem::path path = testsupport::BuildDir() / "window_pictures" / "game_window_island.png";
  shown.SavePng(path);
  std::printf("the window as shown: %s\n", path.string().c_str());
  const Vector2 movedInWindow = WindowPointOfGround(moved);
  EXPECT_GT(MarkerPixelsNear(shown, movedInWindow, reach), 10) << "the ring went with the player";
  EXPECT_GT(Vector2::Distance(movedInWindow, startInWindow), static_cast<float>(reach));
  // The HUD is drawn over the scene: where the switch button is, the window shows other colours
  // than the scene alone does.
  const Rect buttonRect = hud->GetTransform().Find("Actions/SwitchWeaponButton")->GetGameObject().GetComponent<RectTransform>()->WorldRect();
  ui::SceneView view;
  view.Zoom = window->Zoom();
  view.Centre = Vector2{CharacterIsland::kStart.x, CharacterIsland::kStart.z};
  ui::ScenePicture scene = ui::ScenePicture::TopDown(world, view);
  const ui::UiPicture& sceneAlone = scene.Everything().Picture();
  const Vector2 inScene{buttonRect.Center().x, static_cast<float>(app.Screen().Height()) - buttonRect.Center().y};
  const Vector2 inWindow = window->WindowPointOf(buttonRect.Center());
  const Color a = shown.At(static_cast<int>(inWindow.x), static_cast<int>(inWindow.y));
  const Color b = sceneAlone.At(static_cast<int>(inScene.x), static_cast<int>(inScene.y));
  EXPECT_GT(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 0.05f) << "the button shows";
}

TEST_F(GameWindowTest, TheWheelScrollsZoomKeysZoomMinimisingPausesAndClosingQuits) {
  // The wheel: a scroll and the axis for one frame.
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.windowID = window->WindowId();
  wheel.wheel.y = 2;
  wheel.wheel.preciseY = 2.0f;
  wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  ASSERT_EQ(SDL_PushEvent(&wheel), 1);
  Frame();
  EXPECT_EQ(Input::Of(world).MouseScrollDelta().y, 2.0f);
  EXPECT_FLOAT_EQ(Input::Of(world).GetAxis("Mouse ScrollWheel"), 0.2f);
  Frame();
  EXPECT_EQ(Input::Of(world).MouseScrollDelta().y, 0.0f);
  EXPECT_EQ(Input::Of(world).GetAxis("Mouse ScrollWheel"), 0.0f);

  // + and - zoom; a button key and the back key reach the input.
  PushKey(SDLK_EQUALS, true);
  PushKey(SDLK_EQUALS, false);
  Frame();
  EXPECT_FLOAT_EQ(window->Zoom(), kZoom * 1.25f);
  PushKey(SDLK_MINUS, true);
  PushKey(SDLK_MINUS, false);
  PushKey(SDLK_e, true);
  PushKey(SDLK_ESCAPE, true);
  Frame();
  EXPECT_FLOAT_EQ(window->Zoom(), kZoom);
  EXPECT_TRUE(Input::Of(world).GetButtonDown("Using"));
  EXPECT_TRUE(Input::Of(world).GetKeyDown(KeyCode::Escape));

  // Minimised, the world pauses as a phone's would; restored, it runs on.
  SDL_Event shown{};
  shown.type = SDL_WINDOWEVENT;
  shown.window.windowID = window->WindowId();
  shown.window.event = SDL_WINDOWEVENT_MINIMIZED;
  ASSERT_EQ(SDL_PushEvent(&shown), 1);
  window->PumpEvents();
  EXPECT_TRUE(world.IsPaused());
  shown.window.event = SDL_WINDOWEVENT_RESTORED;
  ASSERT_EQ(SDL_PushEvent(&shown), 1);
  window->PumpEvents();
  EXPECT_FALSE(world.IsPaused());

  // A new size lays the screen out anew at the window's scale; closing asks the app to quit.
  const int screenHeight = app.Screen().Height();
  SDL_SetWindowSize(SDL_GetWindowFromID(window->WindowId()), static_cast<int>(window->SizeInPixels().x),
                    static_cast<int>(window->SizeInPixels().y / 2.0f));
  SDL_Event resized{};
  resized.type = SDL_WINDOWEVENT;
  resized.window.windowID = window->WindowId();
  resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  ASSERT_EQ(SDL_PushEvent(&resized), 1);
  Frame();
  EXPECT_NEAR(app.Screen().Height(), screenHeight / 2, 3);
  resized.window.event = SDL_WINDOWEVENT_CLOSE;
  ASSERT_EQ(SDL_PushEvent(&resized), 1);
  window->PumpEvents();
  EXPECT_TRUE(window->CloseRequested());
  EXPECT_TRUE(world.QuitRequested());
}

}  // namespace
}  // namespace cairn::engine
