// The desktop window over a bundled island, opened as the game opens it: the scene loader takes
// the player to the driftwood isle, whose map puts its palms, rock, chest and crab about the
// player's spawn point, with the HUD over it. Played with SDL input as a person would: keys walk
// the player, the mouse drags the on-screen joystick until the player's aiming selects the palm,
// the use key chops it and its wood reaches the inventory through the logic (both cores
// agreeing), a click on the HUD's switch button swaps the hands; the wheel and the zoom keys
// reach the input and the view. The window's pixels are read back into
// build/<preset>/window_pictures/ for a person to look at.
// Needs a display: the test command runs it under Xvfb; elsewhere it skips, saying why.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/character/animation/character_rigs.h"
#include "client/boot/world_content.h"
#include "client/character/components/aiming_target.h"
#include "client/character/player_controller.h"
#include "client/character/player_template.h"
#include "client/core/game_core.h"
#include "client/resources/client_scenes.h"
#include "client/resources/resource_manager.h"
#include "client/resources/scene_loader.h"
#include "client/ui/hud/game_hud.h"
#include "client/ui/hud/hud_scene_windows.h"
#include "client/ui/hud/hud_template.h"
#include "client/ui/hud/hud_view.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_system.h"
#include "client/world/objects/island_resources.h"
#include "client/world/population/island_map_tool.h"
#include "client/world/population/island_scenes.h"
#include "core/executors/action.h"
#include "engine/app/application.h"
#include "engine/input/input.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scene_picture.h"
#include "engine_window/game_window.h"
#include "tests/engine_window/window_events.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/equipment_module_cmd.h"
#include "logic/commands/members/player_inventory_module_cmd.h"
#include "tests/support/client/hud_test_items.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/source_paths.h"

namespace cairn::engine {
namespace {

constexpr float kZoom = 40.0f;
constexpr const char* kIsland = "driftwood_isle";
// The view stays on the island's spawn point, so the player's marker moves across it.
constexpr Vector2 kViewCentre{0.0f, 0.0f};

class GameWindowTest : public test::WindowTest {
 protected:
  void SetUp() override {
    if (const std::string why = GameWindow::Unavailable(); !why.empty()) {
      GTEST_SKIP() << "the window needs a display: " << why << " (the test command runs this under xvfb-run)";
    }
    game = std::make_unique<testsupport::LocalGame>(world);
    const Definitions& definitions = *game->Root().GetDefinitions();
    // What the game's start installs: the player as the spawn points make it, what the islands
    // are made of, the HUD and the windows the scene loader shows.
    Resources& resources = app.Resources();
    resources.AddTextFolder(testsupport::BundledDataDir());
    cairn::ui::GameItemExtensions::AddPlaceholderInteractionIcons(resources);
    if (!resources.Contains("ResourcesMap")) resources.AddResourceMapDocument();
    rigResources = std::make_unique<ResourceManager>(world, nullptr);
    InstallPlayerTemplate(world, LoadCharacterRigs(*rigResources), definitions);
    InstallWorldContent(world);
    InstallIslandDefinedContent(world, definitions);
    testsupport::AddItemIcons(world, definitions);
    cairn::ui::InstallWindowSystem(world);
    cairn::ui::InstallHud(world, &cairn::ui::AddHudWidgets);
    cairn::ui::UseWindowsForSceneLoader(world);
    RegisterClientScenes(world);
    FacadeBase(Cmd()).OnCommandEnd() += Action<>([this] {
      ++commands;
      if (!game->CoresAgree()) ++disagreements;
    });

    // The scene loader's road: the loading scene, the island's scene, its objects, the player.
    SceneLoader::LoadSceneByLocationId(world, kIsland, false);
    ASSERT_TRUE(RunUntil([this] { return Loaded() && !world.FindGameObjectsWithTag("Player").empty(); }, 2000))
        << "the island and its player";
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{}) << "every object of the island has its template";
    player = world.FindGameObjectsWithTag("Player").front();
    controller = player->GetComponent<PlayerController>();
    ASSERT_NE(controller, nullptr) << "the bundled player";
    hud = cairn::ui::UiWindowsManager::Instance(world).Get<cairn::ui::HUDView>();
    ASSERT_NE(hud, nullptr);
    StepFrames(2);

    GameWindowSettings settings;
    settings.Zoom = kZoom;
    settings.Centre = kViewCentre;
    std::string error;
    window = GameWindow::Open(world, settings, error);
    ASSERT_NE(window, nullptr) << error;
  }
  void TearDown() override {
    window.reset();
    test::EngineTest::TearDown();
  }

  Commands& Cmd() { return game->Facade(); }
  bool Loaded() {
    IslandMapTool* tool = IslandMapTool::Get(world);
    return tool != nullptr && tool->IsLoaded();
  }
  Vector3 At() const { return player->GetTransform().Position(); }
  int32_t SlotOf(const char* item) { return MemberOf<PlayerInventoryModuleCmd>(Cmd())->GetIndexOf(item); }
  // The island's own resource of a kind, as its map spawned it.
  IslandResource* Resource(const std::string& configId) {
    for (IslandResource* r : world.FindObjectsOfType<IslandResource>()) {
      if (r->GetConfigId() == configId) return r;
    }
    return nullptr;
  }

  // The window pixel where a ground point shows in the fixed view.
  Vector2 WindowPointOfGround(Vector3 at) const {
    const Screen& screen = app.Screen();
    const Vector2 screenPoint{static_cast<float>(screen.Width()) / 2.0f + (at.x - kViewCentre.x) * window->Zoom(),
                              static_cast<float>(screen.Height()) / 2.0f + (at.z - kViewCentre.y) * window->Zoom()};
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
  Rect HudRect(const char* path) {
    Transform* t = hud->GetTransform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t->GetGameObject().GetComponent<RectTransform>()->WorldRect();
  }
  Vector2 HudButtonInWindow(const char* path) { return window->WindowPointOf(HudRect(path).Center()); }

  std::unique_ptr<testsupport::LocalGame> game;
  std::unique_ptr<ResourceManager> rigResources;
  GameObject* player = nullptr;
  PlayerController* controller = nullptr;
  cairn::ui::HUDView* hud = nullptr;
  int commands = 0;
  int disagreements = 0;
};

TEST_F(GameWindowTest, OnTheIslandKeysWalkTheMouseSteersToThePalmAndTheUseKeyGathersIt) {
  ASSERT_NE(hud, nullptr);
  IslandResource* palm = Resource("palm_tree");
  ASSERT_NE(palm, nullptr) << "the island's map has a palm";
  AimingTarget* palmAim = palm->GetComponent<AimingTarget>();
  ASSERT_NE(palmAim, nullptr);
  EXPECT_NE(Resource("rock"), nullptr) << "and a rock";
  const Vector3 palmAt = palm->GetTransform().Position();
  cairn::ui::test::Give(Cmd(), "stone_axe");
  MemberOf<EquipmentModuleCmd>(Cmd()).EquipOffHandWeapon(0, cairn::ui::test::Give(Cmd(), "wooden_club"));
  Frames(2);
  const Vector3 start = At();
  const int reach = static_cast<int>(kZoom * 1.2f);  // the ring's radius of 0.9 units, at the window's scale and more
  const ui::UiPicture before = window->ReadPixels();
  const Vector2 startInWindow = WindowPointOfGround(start);
  ASSERT_GT(MarkerPixelsNear(before, startInWindow, reach), 10) << "the player's ring where it stands";

  // S held: the axis goes down; the player walks south, away from the palm.
  test::PushKey(*window, SDLK_s, true);
  Frames(3);
  EXPECT_EQ(Input::Of(world).GetAxis("Vertical"), -1.0f);
  Frames(30);
  test::PushKey(*window, SDLK_s, false);
  Frames(3);
  EXPECT_EQ(Input::Of(world).GetAxis("Vertical"), 0.0f);
  const Vector3 walked = At();
  EXPECT_LT(walked.z - start.z, -1.0f) << "south";

  // The mouse holds the on-screen joystick toward the palm: the player walks there until its
  // aiming selects the palm (its marker shows).
  const Vector2 stick = HudButtonInWindow("Joystick");
  const Vector3 toPalm = (palmAt - walked).Normalized();
  test::PushClick(*window, stick, true);
  Frame();
  // Window y grows downward, the ground's z upward.
  test::PushDrag(*window, stick + Vector2{toPalm.x, -toPalm.z} * (100.0f * test::WindowScale(*window)));
  ASSERT_TRUE(FramesUntil([&] { return controller->GetCurrentUsableTarget() == palmAim; }, 600))
      << "the palm becomes the usable target";
  test::PushClick(*window, stick, false);
  Frames(2);
  EXPECT_TRUE(palmAim->IsSelected());

  // The use key held: the player walks to the palm and chops it with the axe from the inventory;
  // the wood reaches the inventory through the logic's commands.
  const int commandsBefore = commands;
  test::PushKey(*window, SDLK_e, true);
  ASSERT_TRUE(FramesUntil([&] { return SlotOf("wood") >= 0; }, 3600)) << "the held use key chops until wood drops";
  test::PushKey(*window, SDLK_e, false);
  ASSERT_TRUE(FramesUntil([&] { return !controller->IsUsing(); }, 600));
  EXPECT_GT(commands, commandsBefore);
  EXPECT_LT(Vector3::Distance(At(), palmAt), 3.0f);

  // A click on the switch button: the hands swap through the logic.
  test::PushClick(*window, HudButtonInWindow("Actions/SwitchWeaponButton"), true);
  Frame();
  test::PushClick(*window, HudButtonInWindow("Actions/SwitchWeaponButton"), false);
  Frames(3);
  EXPECT_EQ(cairn::ui::test::Equipped(Cmd(), EquipType::MainWeapon), "wooden_club");
  EXPECT_EQ(disagreements, 0);
  EXPECT_TRUE(game->CoresAgree());
  EXPECT_TRUE(game->Failures().empty());

  const ui::UiPicture shown = window->ReadPixels();
  const std::filesystem::path path = testsupport::BuildDir() / "window_pictures" / "game_window_island.png";
  shown.SavePng(path);
  std::printf("the window as shown: %s\n", path.string().c_str());
  const Vector2 movedInWindow = WindowPointOfGround(At());
  EXPECT_GT(MarkerPixelsNear(shown, movedInWindow, reach), 10) << "the ring went with the player";
  EXPECT_GT(Vector2::Distance(movedInWindow, startInWindow), static_cast<float>(reach));
  // The HUD is drawn over the scene: where the joystick is, the window shows other colours
  // than the scene alone does.
  const Rect buttonRect = HudRect("Joystick");
  ui::SceneView view;
  view.Zoom = window->Zoom();
  view.Centre = kViewCentre;
  ui::ScenePicture scene = ui::ScenePicture::TopDown(world, view);
  const ui::UiPicture& sceneAlone = scene.Everything().Picture();
  const Vector2 inScene{buttonRect.Center().x, static_cast<float>(app.Screen().Height()) - buttonRect.Center().y};
  const Vector2 inWindow = window->WindowPointOf(buttonRect.Center());
  const Color a = shown.At(static_cast<int>(inWindow.x), static_cast<int>(inWindow.y));
  const Color b = sceneAlone.At(static_cast<int>(inScene.x), static_cast<int>(inScene.y));
  EXPECT_GT(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 0.05f) << "the joystick shows";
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
  // With no UI under the pointer the wheel zooms the view of the scene as the keys do (on the
  // island as on the global map): two notches in, two out.
  EXPECT_FLOAT_EQ(window->Zoom(), kZoom * 1.25f * 1.25f);
  wheel.wheel.y = -2;
  wheel.wheel.preciseY = -2.0f;
  ASSERT_EQ(SDL_PushEvent(&wheel), 1);
  Frame();
  EXPECT_FLOAT_EQ(window->Zoom(), kZoom);
  Frame();

  // + and - zoom; a button key and the back key reach the input.
  test::PushKey(*window, SDLK_EQUALS, true);
  test::PushKey(*window, SDLK_EQUALS, false);
  Frame();
  EXPECT_FLOAT_EQ(window->Zoom(), kZoom * 1.25f);
  test::PushKey(*window, SDLK_MINUS, true);
  test::PushKey(*window, SDLK_MINUS, false);
  test::PushKey(*window, SDLK_e, true);
  test::PushKey(*window, SDLK_ESCAPE, true);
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
