// The main camera's controllers, driven each frame as the player controller drives them, with
// touches played through the world's input and the UI found by the event system's ray casts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/character/input/texture_camera_fit.h"
#include "client/character/input/camera_inputs.h"
#include "client/character/input/character_object.h"
#include "client/character/rendering/render_manager.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/events/use_events.h"
#include "core/events/client_events.h"
#include "engine/input/input.h"
#include "engine/math/scalar.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "logic/locations/motorcycle_module.h"
#include "tests/engine/ui/widget_builders.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/expect_near.h"
#include "tests/support/engine/test_island.h"

namespace cairn {
namespace {

using engine::InputScript;
using engine::TouchEvent;
using engine::TouchPhase;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

// Runs a controller's frame in the scene's update, after the input and the event system.
class EachFrame final : public engine::Behaviour {
 public:
  explicit EachFrame(std::function<void(float)> step) : step_(std::move(step)) {}

 protected:
  void Update() override { step_(GetWorld().Time().DeltaTime()); }

 private:
  std::function<void(float)> step_;
};

// The scene's lighting, as far as the camera asks anything of it.
class RecordingLighting final : public renderManager {
 public:
  void SetProfilerShadowSettings(float cameraSizeMultiplier) override { multipliers.push_back(cameraSizeMultiplier); }
  std::vector<float> multipliers;
};

engine::Camera& MainCamera(engine::World& world, Vector3 at, Vector3 euler) {
  engine::GameObject& object = world.CreateObject("Main Camera");
  object.SetTag("MainCamera");
  object.GetTransform().SetPosition(at);
  object.GetTransform().SetEulerAngles(euler);
  return object.AddComponent<engine::Camera>();
}

// ---- ClampPos ----

TEST(ClampPos, HoldsTheCameraInsideItsBoxAsTheGameAlwaysHas) {
  engine::test::EngineHarness harness;
  // A field of view of 60 goes into the cosine as 60 radians: |cos(60) x 0.5| = 0.4762.
  // Pitched 60 degrees, the rotation's x component is sin(30) = 0.5: |cos(0.5) x 0.5| = 0.4388.
  engine::Camera& camera = MainCamera(harness.world, {}, {60, 0, 0});
  const float fx = std::fabs(std::cos(60.0f) * 0.5f);
  const float fz = std::fabs(std::cos(camera.GetTransform().Rotation().x) * 0.5f);
  ASSERT_NEAR(camera.GetTransform().Rotation().x, 0.5f, 1e-6f);
  ASSERT_NEAR(fx, 0.4762f, 1e-4f);
  ASSERT_NEAR(fz, 0.4388f, 1e-4f);

  const CamBoundaries box{/*MinY*/ 5, /*MaxY*/ 20, /*UpZ*/ 10, /*DownZ*/ -20, /*LeftX*/ -10, /*RightX*/ 10};
  // Crossed on x and z: the lower bounds lie above the upper ones.
  const CamBoundaries crossed{/*MinY*/ 5, /*MaxY*/ 5, /*UpZ*/ -10, /*DownZ*/ 10, /*LeftX*/ 10, /*RightX*/ -10};
  struct Case {
    const char* what;
    CamBoundaries bounds;
    Vector3 pos;
    Vector3 expected;
  };
  const std::vector<Case> cases = {
      {"at the lowest height nothing shifts", box, {3, 5, 4}, {3, 5, 4}},
      {"below the range: lifted to MinY", box, {3, -1, 4}, {3, 5, 4}},
      {"above the range: held at MaxY, bounds shifted by 15", box, {-20, 30, 50},
       {-10 - 15 * fx, 20, 10 - 15 * fz}},
      {"higher up the box slides toward -x and -z", box, {100, 15, -100}, {10 - 10 * fx, 15, -20 - 10 * fz}},
      {"inside the shifted box", box, {4, 15, 5}, {4, 15, 5}},
      {"crossed: below the lower bound gives the lower bound", crossed, {0, 5, 0}, {10, 5, 10}},
      {"crossed: above the lower bound gives the upper one", crossed, {50, 5, 50}, {-10, 5, -10}},
      {"crossed: between them also gives the upper one", crossed, {12, 5, 12}, {-10, 5, -10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR3(c.expected, ClampPos(c.pos, c.bounds, camera), 1e-4f);
  }

  // A field of view of 90 degrees taken as radians: cos(90) = -0.448, so kx = h x 0.224.
  camera.SetFieldOfView(90);
  EXPECT_NEAR(ClampPos({100, 15, 0}, box, camera).x, 10 - 10 * std::fabs(std::cos(90.0f) * 0.5f), 1e-4f);
  harness.world.DestroyAllObjects();
}

// ---- top-down ----

class TopDownCameraTest : public engine::test::EngineTest {
 protected:
  TopDownCameraTest() {
    playerObject.GetTransform().SetPosition({2, 0, 3});
    world.CreateObject("Camera rig").AddComponent<EachFrame>([this](float dt) { controller.PosChange(dt); });
  }
  void Push(const auto& event) { GameCore::Instance(world)->GameEvents().PushEvent(event); }
  Vector3 Offset() const { return camera.Position() - player.Position(); }

  testsupport::LocalGame game{world};
  engine::GameObject& playerObject = world.CreateObject("Player");
  Transform& player = playerObject.GetTransform();
  Transform& camera = MainCamera(world, {0, 50, 0}, {}).GetTransform();
  CharacterObject settings;
  TopDownCameraInput controller;
};

TEST_F(TopDownCameraTest, StartsAtHalfItsOffsetAndDrawsBackFacingNorth) {
  controller.Init(player, camera, settings.TopDownCamera);
  EXPECT_NEAR3(Vector3(2, 7, -1.25f), camera.Position(), 1e-5f);
  EXPECT_NEAR3(Vector3(0, 7, -4.25f), controller.CamOffset(), 1e-6f);
  EXPECT_NEAR3((player.Position() - camera.Position()).Normalized(), camera.Forward(), 1e-5f);

  // One frame covers 7 x dt of the way, offset and position alike.
  Step();
  const float k = 7.0f * engine::test::kFrameSeconds;
  EXPECT_NEAR3(Vector3(0, 7 + 7 * k, -4.25f - 4.25f * k), controller.CamOffset(), 1e-5f);

  RunFor(3.0f);
  EXPECT_NEAR3(settings.TopDownCamera.CamOffsetDefault, controller.CamOffset(), 1e-3f);
  EXPECT_NEAR3(Vector3(0, 14, -8.5f), Offset(), 1e-3f);
  // Pitched down at the player: atan(14 / 8.5).
  EXPECT_NEAR(camera.EulerAngles().x, std::atan2(14.0f, 8.5f) * engine::kRad2Deg, 0.05f);

  // It follows the player; the heading stays 0 even when the look-at point lies to the side.
  player.SetPosition({-6, 0, 9});
  RunFor(3.0f);
  EXPECT_NEAR3(Vector3(-6, 14, 0.5f), camera.Position(), 1e-3f);
  EXPECT_NEAR(engine::DeltaAngle(0.0f, camera.EulerAngles().y), 0.0f, 1e-3f);
}

TEST_F(TopDownCameraTest, HeadingStaysZeroWhenTheLookAtWouldTurnIt) {
  settings.TopDownCamera.CamOffsetFromPlayer = {8, 0, 0};
  controller.Init(player, camera, settings.TopDownCamera);
  RunFor(2.0f);
  EXPECT_NEAR(engine::DeltaAngle(0.0f, camera.EulerAngles().y), 0.0f, 1e-3f);
  EXPECT_NEAR(engine::DeltaAngle(0.0f, camera.EulerAngles().z), 0.0f, 1e-3f);
}

TEST_F(TopDownCameraTest, RidingDrawsBackAndWidensTheShadowsThroughTheLighting) {
  RecordingLighting& lighting = world.CreateObject("Lighting").AddComponent<RecordingLighting>();
  controller.Init(player, camera, settings.TopDownCamera);
  RunFor(3.0f);

  Push(CharacterChangeTransportStateEvent{true});
  EXPECT_EQ(lighting.multipliers, std::vector<float>{1.5f});
  Step();
  // Smoothly: one frame's share of the way toward the riding offset, not a jump.
  const float k = 7.0f * engine::test::kFrameSeconds;
  EXPECT_NEAR(controller.CamOffset().y, 14 + 4 * k, 1e-3f);
  RunFor(3.0f);
  EXPECT_NEAR3(Vector3(0, 18, -10), controller.CamOffset(), 1e-3f);
  EXPECT_NEAR3(Vector3(0, 18, -10), Offset(), 1e-2f);

  Push(CharacterChangeTransportStateEvent{false});
  EXPECT_EQ(lighting.multipliers, (std::vector<float>{1.5f, 1.0f}));
  RunFor(3.0f);
  EXPECT_NEAR3(Vector3(0, 14, -8.5f), controller.CamOffset(), 1e-3f);
}

TEST_F(TopDownCameraTest, RidingWithoutALightingManagerStillMovesTheCamera) {
  controller.Init(player, camera, settings.TopDownCamera);
  Push(CharacterChangeTransportStateEvent{true});
  RunFor(3.0f);
  EXPECT_NEAR3(Vector3(0, 18, -10), controller.CamOffset(), 1e-3f);
  EXPECT_EQ(renderManager::Instance(world), nullptr);
}

TEST_F(TopDownCameraTest, ALongUseSinksTheCameraAndItGlidesBackAfter) {
  controller.Init(player, camera, settings.TopDownCamera);
  RunFor(3.0f);
  const Vector3 resting = camera.Position();

  Push(StartLongUseEvent{2.0f});
  RunFor(2.0f);
  EXPECT_NEAR(controller.OffsetDown(), 0.5f, 0.01f);
  // Lower and nearer, by nearly what it sank (the glide lags a little behind).
  EXPECT_LT(camera.Position().y, resting.y - 0.4f);
  EXPECT_GT(camera.Position().z, resting.z + 0.4f);
  EXPECT_NEAR(camera.Position().x, resting.x, 1e-4f);

  Push(EndLongUseEvent{});
  EXPECT_EQ(controller.OffsetDown(), 0.0f);
  RunFor(3.0f);
  EXPECT_NEAR3(resting, camera.Position(), 1e-3f);
  EXPECT_EQ(controller.OffsetDown(), 0.0f);
}

// ---- drag and cut-scene ----

// On the engine's test island, seen at a slant: the drag camera's box is the island's.
class DragCameraTest : public engine::test::EngineTest {
 protected:
  DragCameraTest() {
    engine::EventSystem::Of(world);
    settings.DragCamera.CamBounds = {/*MinY*/ 5, /*MaxY*/ 20, /*UpZ*/ 15, /*DownZ*/ -20, /*LeftX*/ -15, /*RightX*/ 15};
    settings.DragCamera.MoveCamSpeed = 6.0f;  // a tenth of the way each frame
    player.SetPosition({0, 0, 0});
    button = &engine::test::Box(canvas.Rect(), "Button", {40, 40}, {200, 200}).Rect();
  }
  void Start() {
    controller.Init(player, camera, settings.DragCamera);
    world.CreateObject("Camera rig").AddComponent<EachFrame>([this](float dt) { controller.PosChange(dt); });
  }
  // Started, aimed at the player and glided there; where it rests.
  Vector3 StartAtRest() {
    Start();
    controller.StartTrack();
    RunFor(3.0f);
    return At();
  }
  Vector3 At() const { return camera.GetTransform().Position(); }
  // The ground point the camera sees under a screen point.
  Vector3 GroundUnder(Vector2 screen) const {
    const engine::Ray ray = camera.ScreenPointToRay({screen.x, screen.y, 0});
    return ray.GetPoint(-ray.origin.y / ray.direction.y);
  }
  void Play(const InputScript& script) { engine::Input::Of(world).Play(script); }
  void Drag(Vector2 from, Vector2 to, int frames = 10) {
    Play(InputScript().Drag(0, 1, frames, from, to));
    StepFrames(frames + 1);
  }
  void Finger(TouchPhase phase, Vector2 at) {
    Play(InputScript().At(1, TouchEvent{0, phase, at}));
    Step();
  }

  engine::test::TestIsland island{world};
  Transform& player = world.CreateObject("Player").GetTransform();
  engine::Camera& camera = MainCamera(world, {0, 30, -30}, {60, 0, 0});
  engine::Canvas& canvas = engine::ui::CreateCanvas(world, "Hud");
  engine::RectTransform* button = nullptr;
  CharacterObject settings;
  DragCameraInput controller;

  static constexpr Vector2 kMiddle{540, 960};
};

TEST_F(DragCameraTest, AimedAtThePlayerItGlidesThereEvenWithAFingerDown) {
  Start();
  controller.StartTrack();
  const Vector3 target{0, 10, -5};  // the player plus the offset, inside the box
  EXPECT_EQ(controller.NewCamPos(), target);

  // The very next frame glides although a finger went down on the world.
  const Vector3 before = At();
  Finger(TouchPhase::Began, kMiddle);
  const Vector3 glided = before + (target - before) * 0.1f;
  EXPECT_NEAR3(glided, At(), 1e-4f);
  // From the next frame that finger holds the camera, and lifted it leaves it there: the
  // target is wherever the camera stood, clamped, at the held height (the gliding camera is
  // still high up, so the box's lower z bound lies further down: 20 - 5 = 15 above MinY).
  Finger(TouchPhase::Ended, kMiddle);
  RunFor(2.0f);
  const float kz = 15 * std::fabs(std::cos(camera.GetTransform().Rotation().x) * 0.5f);
  EXPECT_NEAR3(Vector3(0, 10, std::max(glided.z, -20 - kz)), At(), 1e-4f);

  // With no finger down it glides all the way.
  controller.StartTrack();
  RunFor(3.0f);
  EXPECT_NEAR3(target, At(), 1e-4f);

  // Aimed at something out of the box, it stops at the box's edge.
  Transform& far = world.CreateObject("Far").GetTransform();
  far.SetPosition({40, 0, 0});
  controller.MoveToTransformPosition(far);
  EXPECT_NEAR(controller.NewCamPos().x, 15 - 5 * std::fabs(std::cos(60.0f) * 0.5f), 1e-4f);
}

TEST_F(DragCameraTest, ADragMovesTheCameraSoTheGroundFollowsTheFingerWithinTheBox) {
  const Vector3 rest = StartAtRest();

  const Vector2 from{500, 1000};
  const Vector2 to{650, 800};
  const Vector3 grabbed = GroundUnder(from);
  Drag(from, to);
  // The height is held, and the point first touched lies under the finger again.
  EXPECT_NEAR(At().y, rest.y, 1e-4f);
  EXPECT_NEAR3(grabbed, GroundUnder(to), 0.05f);
  EXPECT_GT(Vector3::Distance(At(), rest), 1.0f);
  EXPECT_TRUE(std::isfinite(At().x) && std::isfinite(At().z));

  // Lifted, the camera stays where the drag left it.
  const Vector3 left = At();
  RunFor(1.0f);
  EXPECT_NEAR3(left, At(), 1e-5f);

  // A long drag to the right stops at the box's edge, shifted by the height above MinY.
  Drag({900, 960}, {100, 960}, 20);
  Drag({900, 960}, {100, 960}, 20);
  Drag({900, 960}, {100, 960}, 20);
  const float kx = (10 - 5) * std::fabs(std::cos(60.0f) * 0.5f);
  EXPECT_NEAR(At().x, 15 - kx, 1e-4f);
  EXPECT_EQ(At().y, 10.0f);
}

TEST_F(DragCameraTest, ATouchBegunOverTheUiDragsNothingUntilLifted) {
  const Vector3 rest = StartAtRest();

  // Down on the button, then out over the world: nothing moves, frame after frame.
  const Vector2 onButton{100, 100};
  Finger(TouchPhase::Began, onButton);
  Finger(TouchPhase::Moved, kMiddle);
  Finger(TouchPhase::Moved, {700, 1200});
  Finger(TouchPhase::Moved, {300, 700});
  EXPECT_NEAR3(rest, At(), 1e-4f);
  Finger(TouchPhase::Ended, {300, 700});
  Step();
  EXPECT_NEAR3(rest, At(), 1e-4f);

  // Lifted and down again on the world: this one drags, also when it passes over the button.
  Finger(TouchPhase::Began, {800, 1000});
  Finger(TouchPhase::Moved, {600, 900});
  const Vector3 dragged = At();
  EXPECT_GT(Vector3::Distance(dragged, rest), 0.5f);
  Finger(TouchPhase::Moved, onButton);
  EXPECT_GT(Vector3::Distance(At(), dragged), 0.5f);
  Finger(TouchPhase::Ended, onButton);
}

// Mended: such a touch stopped the glide for good, putting the camera where it stood that frame
// and making that its target; it now leaves the camera and its glide alone.
TEST_F(DragCameraTest, AButtonTappedDuringAGlideLeavesTheGlideGoing) {
  StartAtRest();
  Transform& house = world.CreateObject("House").GetTransform();
  house.SetPosition({8, 0, 6});
  controller.MoveToTransformPosition(house);
  const Vector3 target = controller.NewCamPos();
  Step();  // the first frame glides whatever the fingers do
  const float before = Vector3::Distance(At(), target);
  Finger(TouchPhase::Began, {100, 100});
  Finger(TouchPhase::Moved, {120, 110});
  Finger(TouchPhase::Ended, {100, 100});
  EXPECT_EQ(controller.NewCamPos(), target) << "the target stays";
  EXPECT_LT(Vector3::Distance(At(), target), before * 0.9f * 0.9f) << "still gliding while the button is held";
  RunFor(3.0f);
  EXPECT_NEAR3(target, At(), 1e-4f);
}

TEST_F(DragCameraTest, ADragBeforeTheCameraIsFirstAimedHoldsItOnTheGround) {
  // The held height starts at 0, so such a drag puts the camera at height 0.
  Start();
  Finger(TouchPhase::Began, kMiddle);
  Finger(TouchPhase::Moved, {560, 980});
  EXPECT_EQ(At().y, 0.0f);
  EXPECT_EQ(controller.NewCamPos().y, 0.0f);
  Finger(TouchPhase::Ended, {560, 980});
}

TEST_F(DragCameraTest, DraggingALevelViewLeavesTheCameraWhereItIs) {
  // Every ray runs along the ground: there is no ground point to follow, and the camera must
  // not take an infinite or NaN step.
  camera.GetTransform().SetEulerAngles({0, 0, 0});
  camera.SetOrthographic(true);
  const Vector3 rest = StartAtRest();
  Drag({300, 900}, {700, 1300});
  EXPECT_NEAR3(rest, At(), 1e-4f);
  EXPECT_TRUE(std::isfinite(controller.NewCamPos().x) && std::isfinite(controller.NewCamPos().z));
  RunFor(1.0f);
  EXPECT_NEAR3(rest, At(), 1e-4f);
}

TEST_F(DragCameraTest, TheCutSceneCameraGlidesAndIgnoresTouches) {
  CutSceneCamera cutScene;
  settings.CutSceneCamera = settings.DragCamera;
  settings.CutSceneCamera.MoveCamSpeed = 2.0f;
  cutScene.Init(player, camera, settings.CutSceneCamera);
  world.CreateObject("Cut-scene rig").AddComponent<EachFrame>([&cutScene](float dt) { cutScene.PosChange(dt); });
  Transform& chest = world.CreateObject("Chest").GetTransform();
  chest.SetPosition({4, 0, 6});
  cutScene.MoveToTransformPosition(chest);
  const Vector3 target{4, 10, 1};
  EXPECT_EQ(cutScene.NewCamPos(), target);

  Vector3 expected = At();
  const float k = 2.0f * engine::test::kFrameSeconds;
  Play(InputScript().Drag(0, 1, 10, {200, 200}, {900, 1500}));
  for (int frame = 0; frame < 12; ++frame) {
    Step();
    expected = expected + (target - expected) * k;
  }
  EXPECT_NEAR3(expected, At(), 1e-3f);
  RunFor(10.0f);
  EXPECT_NEAR3(target, At(), 1e-3f);
  world.DestroyAllObjects();
}

// ---- aspect ratio ----

TEST(CameraAspectRatio, FitsTheCameraToItsTextureWhenEnabled) {
  engine::test::EngineHarness harness;
  engine::GameObject& avatar = harness.world.CreateObject("Avatar camera");
  engine::Camera& camera = avatar.AddComponent<engine::Camera>();
  camera.SetTargetTexture(std::make_shared<engine::RenderTexture>("avatar", 512, 256));
  avatar.SetActive(false);
  avatar.AddComponent<CameraAspectRatio>().camera = &camera;
  avatar.SetActive(true);
  EXPECT_FLOAT_EQ(camera.Aspect(), 2.0f);
  bool logged = false;
  for (const auto& line : harness.log->Lines()) logged = logged || line.Text.find("width 512; height 256") != std::string::npos;
  EXPECT_TRUE(logged);

  // A camera that draws to the screen has no texture to fit: an error, and nothing changes.
  engine::GameObject& plain = harness.world.CreateObject("Plain");
  engine::Camera& screen = plain.AddComponent<engine::Camera>();
  screen.SetAspect(0.75f);
  plain.SetActive(false);
  plain.AddComponent<CameraAspectRatio>().camera = &screen;
  plain.SetActive(true);
  EXPECT_FLOAT_EQ(screen.Aspect(), 0.75f);
  const std::vector<std::string> errors = harness.TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("needs a camera that renders into a texture"), std::string::npos);
  harness.world.DestroyAllObjects();
}

}  // namespace
}  // namespace cairn
