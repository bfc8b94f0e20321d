// Pictures of the scene: the test island drawn top down (walls as boxes where they stand, a
// character as a disc, a test's own line), the same scene through a camera over the UI, and a
// small scene of every kind of thing drawn about the player with the UI over it.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>

#include "engine/math/quaternion.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/debug_draw.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/scene_picture.h"
#include "support/engine/engine_harness.h"
#include "support/engine/test_island.h"
#include "tests/engine/ui/widget_builders.h"
#include "tests/support/source_paths.h"

namespace cairn::engine {
namespace {

constexpr Color kRed{1.0f, 0.1f, 0.1f, 1.0f};

bool Near(Color a, Color b, float tolerance = 0.05f) {
  return std::fabs(a.r - b.r) < tolerance && std::fabs(a.g - b.g) < tolerance && std::fabs(a.b - b.b) < tolerance;
}

class ScenePictureTest : public test::EngineTest {
 protected:
  ScenePictureTest() {
    GameObject& walker = world.CreateObject("Walker");
    walker.GetTransform().SetPosition({-5, 0, -5});
    walker.AddComponent<CharacterController>().SetRadius(0.5f);
  }
  test::TestIsland island{world};
};

TEST_F(ScenePictureTest, TopDownTheRegionIsAMapOfBoxesCharactersAndLines) {
  // The island's whole 40 x 40 at 10 pixels a unit; x to the right, z up the picture.
  ui::ScenePicture picture = ui::ScenePicture::TopDown(world, Rect{-20, -20, 40, 40}, 10.0f);
  const Color background = picture.Picture().At(5, 5);
  picture.Colliders().Characters().Line({-15, 0, 10}, {15, 0, 10}, kRed, 3.0f);
  const ui::UiPicture& drawn = picture.Picture();
  ASSERT_EQ(drawn.Width, 400);
  ASSERT_EQ(drawn.Height, 400);
  const auto at = [&](float x, float z) {
    return drawn.At(static_cast<int>(std::lround((x + 20) * 10)), static_cast<int>(std::lround((20 - z) * 10)));
  };
  // The wall's edge (z 4.5 .. 5.5) is drawn, the ground beside it only tinted; the walker's disc
  // stands at its place; the line runs along z = 10.
  EXPECT_FALSE(Near(at(0, 4.5f), at(0, 2)));
  EXPECT_FALSE(Near(at(0, 2), background));
  EXPECT_GT(at(-5, -5).g, at(-5, -5).r + 0.2f);
  EXPECT_FALSE(Near(at(5, -5), at(-5, -5)));
  EXPECT_TRUE(Near(at(0, 10), kRed));
  EXPECT_TRUE(Near(at(-14, 10), kRed));
  EXPECT_FALSE(Near(at(0, 12), kRed));

  const std::filesystem::path path = testsupport::BuildDir() / "scene_pictures" / "test_island_top_down.png";
  picture.SavePng(path);
  EXPECT_TRUE(std::filesystem::is_regular_file(path));
}

TEST_F(ScenePictureTest, ThroughACameraThePictureIsTheScreensAndAwayFromTheCameraNothingIsDrawn) {
  GameObject& eye = world.CreateObject("Camera");
  eye.GetTransform().SetPosition({0, 20, -20});
  eye.GetTransform().LookAt({0, 0, 0});
  Camera& camera = eye.AddComponent<Camera>();
  ui::ScenePicture picture = ui::ScenePicture::ThroughCamera(world, camera);
  const ui::UiPicture before = picture.Picture();
  // A line wholly behind the camera leaves the picture as it was; one in view does not.
  picture.Line({0, 20, -30}, {5, 20, -40}, kRed);
  EXPECT_EQ(picture.Picture().Pixels, before.Pixels);
  picture.Colliders().Characters();
  EXPECT_NE(picture.Picture().Pixels, before.Pixels);
  EXPECT_EQ(picture.Picture().Width, before.Width);
  EXPECT_EQ(picture.Picture().Height, before.Height);
}

TEST_F(ScenePictureTest, ARegionOfNoSizeOrAScaleOfNoneIsRefused) {
  EXPECT_THROW(ui::ScenePicture::TopDown(world, Rect{0, 0, 0, 10}), std::invalid_argument);
  EXPECT_THROW(ui::ScenePicture::TopDown(world, Rect{0, 0, 10, 10}, 0.0f), std::invalid_argument);
}

// Every kind of thing the painter knows, about a player off the origin. The ground (and so the
// navigation mesh) covers only x 0..10; the triggers stand beside it, on the bare background.
class ScenePainterTest : public test::EngineTest {
 protected:
  static constexpr int kGround = 8;
  static constexpr int kWalls = 9;
  static constexpr Vector3 kPlayerAt{1, 0, -1};
  static constexpr Vector3 kDestination{8, 0, -8};

  ScenePainterTest() {
    Layers& layers = world.Layers();
    layers.Define(kGround, "Ground");
    layers.Define(kWalls, "Walls");
    layers.Define(10, "ZoneLeave");
    layers.Define(11, "SubLocationEnter");
    test::TestIsland::AddBox(world, "Ground", {5, -0.5f, 0}, {10, 1, 20}, kGround);
    // Turned by 45 degrees: its corners point along x and z.
    test::TestIsland::AddBox(world, "Crate", {5, 0.5f, 5}, {2, 1, 2}, kWalls).GetTransform().SetRotation(Quaternion::Euler(0, 45, 0));
    test::TestIsland::AddBox(world, "Exit", {-5, 1, 5}, {4, 2, 4}, 10).GetComponent<BoxCollider>()->SetIsTrigger(true);
    test::TestIsland::AddBox(world, "Cave", {-5, 1, -5}, {4, 2, 4}, 11).GetComponent<BoxCollider>()->SetIsTrigger(true);
    GameObject& palm = world.CreateObject("Palm");
    palm.SetLayer(kWalls);
    palm.GetTransform().SetPosition({8, 1, 2});
    palm.AddComponent<CapsuleCollider>().SetRadius(0.5f);
    GameObject& rock = world.CreateObject("Rock");
    rock.SetLayer(kWalls);
    rock.GetTransform().SetPosition({1, 0, 3});
    rock.AddComponent<MeshCollider>().SetPoints({{0, 0, 0}, {3, 0, 0}, {0, 0, 3}, {0, 1, 0}});
    Navigation::Of(world).BuildNavMesh({}, CollectSources(world, world.Layers().GetMask({"Ground"})));

    GameObject& player = world.CreateObject("Hero");
    player.SetTag("Player");
    player.GetTransform().SetPosition(kPlayerAt);
    GameObject& crab = world.CreateObject("Crab");
    crab.GetTransform().SetPosition({5, 0, -5});
    agent = &crab.AddComponent<NavMeshAgent>();
  }

  NavMeshAgent* agent = nullptr;
};

TEST_F(ScenePainterTest, TheViewAboutThePlayerShowsEachKindInItsColourWhereItStands) {
  ASSERT_TRUE(agent->SetDestination(kDestination));
  Step();
  ASSERT_FALSE(agent->Path().Corners().empty());
  const Color magenta{1, 0, 1, 1};
  DebugDraw::Of(world).Line({-9, 0, -9}, {-1, 0, -9}, magenta);

  ui::SceneView view;
  view.Width = 400;
  view.Height = 400;
  view.Zoom = 20.0f;
  ui::ScenePicture painter = ui::ScenePicture::TopDown(world, view);
  painter.Everything();
  const ui::UiPicture& drawn = painter.Picture();
  ASSERT_EQ(drawn.Width, 400);
  ASSERT_EQ(drawn.Height, 400);
  // The player is at the centre: x to the right, z up, 20 pixels a unit.
  const auto at = [&](float x, float z) {
    return drawn.At(static_cast<int>(std::floor((x - kPlayerAt.x) * 20 + 200)), static_cast<int>(std::floor((kPlayerAt.z - z) * 20 + 200)));
  };
  const Color bare = at(-9, 0);
  const Color ground = at(9, -4);
  const Color walls = ui::SceneLayerColour(world, kWalls, false);
  const auto looks = [](Color a, Color b) { return Near(a, b, 0.25f); };
  const auto apart = [](Color a, Color b) { return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b); };

  // Triggers are outlined in their layer's own colour and left unfilled.
  EXPECT_TRUE(looks(at(-7, 5), ui::SceneLayerColour(world, 10, true)));
  EXPECT_TRUE(looks(at(-7, -5), ui::SceneLayerColour(world, 11, true)));
  EXPECT_FALSE(looks(ui::SceneLayerColour(world, 10, true), ui::SceneLayerColour(world, 11, true)));
  EXPECT_TRUE(Near(at(-6, 4), bare, 0.01f));
  EXPECT_TRUE(Near(at(-6, -6), bare, 0.01f));
  // Solid colliders are tinted with theirs: the turned crate reaches past its unturned sides, the
  // rock is its triangle, the palm's capsule a disc.
  EXPECT_FALSE(Near(ground, bare));
  for (const Vector2 inside : {Vector2{5, 5}, Vector2{6.2f, 5}, Vector2{1.5f, 5}, Vector2{8, 2.2f}}) {
    SCOPED_TRACE(testing::Message() << inside.x << ", " << inside.y);
    const Color c = at(inside.x, inside.y);
    EXPECT_FALSE(Near(c, ground, 0.03f));
    EXPECT_LT(apart(c, walls), apart(ground, walls));
  }
  EXPECT_TRUE(looks(at(6.41f, 5), walls));
  EXPECT_TRUE(Near(at(3.5f, 5.5f), ground, 0.05f));
  EXPECT_TRUE(Near(at(8.6f, 3.3f), ground, 0.05f));
  // The agent is an amber disc, its path's last corner a dot at the destination.
  const Vector3 crab = agent->GetTransform().Position();
  const Color body = at(crab.x, crab.z);
  EXPECT_GT(body.r, ground.r + 0.2f);
  EXPECT_GT(body.r, body.b + 0.3f);
  EXPECT_TRUE(looks(at(kDestination.x, kDestination.z), at(crab.x + 0.45f, crab.z)));
  EXPECT_GT(at(kDestination.x, kDestination.z).r, 0.8f);
  // The player is ringed in white; the frame's debug line runs along z = -9.
  EXPECT_TRUE(looks(at(kPlayerAt.x + 0.9f, kPlayerAt.z), Color{1, 1, 1, 1}));
  EXPECT_TRUE(looks(at(kPlayerAt.x - 0.45f, kPlayerAt.z), ground));
  EXPECT_TRUE(Near(at(-5, -9), magenta));
  // Drawn in the next frame, the line is gone.
  Step();
  EXPECT_TRUE(Near(ui::ScenePicture::TopDown(world, view).DebugLines().Picture().At(80, 360), bare, 0.01f));

  const std::filesystem::path path = testsupport::BuildDir() / "scene_pictures" / "scene_painter_kinds.png";
  painter.SavePng(path);
  std::cout << "scene picture: " << path.string() << "\n";
}

// A frame's picture keeps its still colliders and mesh between frames: each one must still show
// the scene as it stands, the same as one drawn afresh, after colliders go or move.
TEST_F(ScenePainterTest, EachFramesPictureShowsTheSceneAsItStandsNow) {
  ASSERT_TRUE(agent->SetDestination(kDestination));
  Step();
  ui::SceneView view;
  view.Width = 400;
  view.Height = 400;
  const auto afresh = [&] { return ui::ScenePicture::TopDown(world, view).Everything().Picture().Pixels; };
  // A player's view leaves out what only the debug view shows: the agent's path among it.
  EXPECT_NE(ui::DrawScenePicture(world, view).Pixels, afresh());
  // In the debug view the frame's picture draws every layer Everything() draws.
  ui::SceneDebugView::Of(world).Shown = true;
  const auto at = [&](const ui::UiPicture& drawn, float x, float z) {
    return drawn.At(static_cast<int>(std::floor((x - kPlayerAt.x) * 20 + 200)), static_cast<int>(std::floor((kPlayerAt.z - z) * 20 + 200)));
  };
  const ui::UiPicture first = ui::DrawScenePicture(world, view);
  EXPECT_EQ(first.Pixels, afresh());
  const Color ground = at(first, 9, -4);
  const Color walls = ui::SceneLayerColour(world, kWalls, false);
  const auto apart = [](Color a, Color b) { return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b); };
  ASSERT_LT(apart(at(first, 8, 2.2f), walls), apart(ground, walls)) << "the palm";

  // The palm's collider goes: the next picture has none there.
  world.Find("Palm")->GetComponent<CapsuleCollider>()->SetEnabled(false);
  Step();
  const ui::UiPicture second = ui::DrawScenePicture(world, view);
  EXPECT_EQ(second.Pixels, afresh());
  EXPECT_FALSE(Near(at(second, 8, 2.2f), at(first, 8, 2.2f), 0.03f));

  // The crate moves, and again: drawn where it stands each time, nowhere it stood.
  Transform& crate = world.Find("Crate")->GetTransform();
  for (const Vector3 to : {Vector3{5, 0.5f, -5}, Vector3{7, 0.5f, -3}}) {
    SCOPED_TRACE(testing::Message() << to.x << ", " << to.z);
    const Vector3 from = crate.Position();
    crate.SetPosition(to);
    Step();
    const ui::UiPicture moved = ui::DrawScenePicture(world, view);
    ui::UiPicture drawn;
    drawn.Width = view.Width;
    drawn.Height = view.Height;
    drawn.Pixels = afresh();
    EXPECT_TRUE(Near(at(moved, from.x, from.z), at(drawn, from.x, from.z), 0.01f));
    EXPECT_LT(apart(at(moved, to.x, to.z), walls), apart(ground, walls));
    // Nothing changed since: the same again.
    EXPECT_EQ(ui::DrawScenePicture(world, view).Pixels, moved.Pixels);
  }
}

TEST_F(ScenePainterTest, TheUiOfTheFrameComesOverTheSceneAtTheScreensSize) {
  Canvas& canvas = ui::CreateCanvas(world);
  const Color red{0.9f, 0.1f, 0.1f, 1.0f};
  test::Box(canvas.Rect(), "Panel", {100, 100}, {200, 200}, red);
  Step();
  const ui::UiPicture picture = ui::DrawScenePicture(world);
  ASSERT_EQ(picture.Width, world.App().Screen().Width());
  ASSERT_EQ(picture.Height, world.App().Screen().Height());
  const int cx = picture.Width / 2;
  const int cy = picture.Height / 2;
  EXPECT_TRUE(Near(picture.At(200, picture.Height - 200), red));
  // Beside the UI the scene shows: the player's ring about the centre.
  EXPECT_TRUE(Near(picture.At(cx + 18, cy), Color{1, 1, 1, 1}, 0.25f));
  const std::filesystem::path path = testsupport::BuildDir() / "scene_pictures" / "scene_under_ui.png";
  ui::SaveScenePicture(world, path);
  EXPECT_TRUE(std::filesystem::is_regular_file(path));
}

// The window's picture is drawn again in the same pixels each frame, and only what the last frame
// drew over the still ground is put back: frame after frame it must be the picture drawn afresh,
// whatever moved, opened, closed, went or changed size since.
TEST_F(ScenePainterTest, TheWindowsPictureDrawnAgainEachFrameIsThePictureDrawnAfresh) {
  Canvas& canvas = ui::CreateCanvas(world);
  Image& panel = test::Box(canvas.Rect(), "Panel", {100, 300}, {500, 400}, Color{0.2f, 0.4f, 0.8f, 0.9f});
  Text& label = test::Label(panel.Rect(), "Wood 0", 40, Color::White());
  Image& dial = test::Box(canvas.Rect(), "Dial", {700, 1500}, {200, 200}, Color{0.95f, 0.75f, 0.1f, 1.0f});
  dial.SetType(Image::Type::Filled);
  dial.SetFillMethod(Image::FillMethod::Radial360);
  Vector2 window{640, 512};
  float zoom = 20.0f;
  const auto same = [&](const std::string& what) {
    SCOPED_TRACE(what);
    const ui::UiPicture& kept = ui::DrawWindowPicture(world, window, zoom);
    const ui::UiPicture afresh = ui::DrawScenePicture(world, ui::WindowSceneView(world, window, zoom));
    ASSERT_EQ(kept.Width, afresh.Width);
    ASSERT_EQ(kept.Height, afresh.Height);
    std::size_t differ = 0;
    for (std::size_t i = 0; i < afresh.Pixels.size(); ++i) differ += kept.Pixels[i] != afresh.Pixels[i] ? 1u : 0u;
    EXPECT_EQ(differ, 0u) << "pixels that differ from the picture drawn afresh";
  };
  ASSERT_TRUE(agent->SetDestination(kDestination));
  Step();
  same("the first frame");
  for (int i = 1; i <= 20; ++i) {
    label.SetText("Wood " + std::to_string(i * 7));
    dial.SetFillAmount(static_cast<float>(i) / 20.0f - 0.01f);
    Step();
    same("the crab walking, frame " + std::to_string(i));
  }
  DebugDraw::Of(world).Line({-9, 0, -9}, {-1, 0, -9}, Color{1, 0, 1, 1});
  same("a debug line");
  Step();
  same("the debug line gone");
  panel.GetGameObject().SetActive(false);
  Step();
  same("the panel closed");
  world.Find("Crate")->GetTransform().SetPosition({3, 0.5f, -4});
  Step();
  same("the crate moved");
  world.Find("Palm")->GetComponent<CapsuleCollider>()->SetEnabled(false);
  Step();
  same("the palm's collider gone");
  // A picture of another view draws the still ground again for itself.
  ui::SceneView other;
  other.Width = 300;
  other.Height = 200;
  EXPECT_EQ(ui::DrawScenePicture(world, other).Width, 300);
  same("after a picture of another view");
  window = {800, 600};
  Step();
  same("the window made larger");
  zoom = 35.0f;
  Step();
  same("zoomed in");
  world.FindWithTag("Player")->GetTransform().SetPosition({4, 0, -3});
  Step();
  same("the view following the player");
}

TEST_F(ScenePainterTest, TheViewCentresOnItsPointThePlayerOrTheMainCamerasTarget) {
  GameObject& eye = world.CreateObject("Eye");
  eye.SetTag("MainCamera");
  eye.GetTransform().SetPosition({3, 10, -10});
  eye.GetTransform().LookAt({3, 0, 2});
  eye.AddComponent<Camera>();
  ui::SceneView pinned;
  pinned.Centre = Vector2{-4, 7};
  EXPECT_EQ(ui::ScenePicture::CentreOf(world, pinned), (Vector2{-4, 7}));
  EXPECT_EQ(ui::ScenePicture::CentreOf(world, {}), (Vector2{kPlayerAt.x, kPlayerAt.z}));
  world.FindWithTag("Player")->SetActive(false);
  const Vector2 target = ui::ScenePicture::CentreOf(world, {});
  EXPECT_NEAR(target.x, 3.0f, 1e-3f);
  EXPECT_NEAR(target.y, 2.0f, 1e-3f);
  eye.SetActive(false);
  EXPECT_EQ(ui::ScenePicture::CentreOf(world, {}), (Vector2{0, 0}));
}

TEST_F(ScenePainterTest, AViewOfNoSizeOrZoomIsRefused) {
  for (const ui::SceneView& view : {ui::SceneView{-1, 10, 20.0f, {}}, ui::SceneView{10, 10, 0.0f, {}},
                                    ui::SceneView{10, 10, -2.0f, {}}}) {
    EXPECT_THROW(ui::ScenePicture::TopDown(world, view), std::invalid_argument);
  }
}

}  // namespace
}  // namespace cairn::engine
