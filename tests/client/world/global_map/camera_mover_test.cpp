// The global map's camera on a bare world: where it stands to look at a point, the bounds clamp
// with its tuned margins, one-finger pans and two-finger zooms through the world's real input
// (a gesture begun over a widget does nothing until every finger lifts), the exponential glide
// that ends near its goal unclamped, and the desktop mouse.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "client/world/global_map/camera_mover.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "tests/engine/ui/widget_builders.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn::global_map {
namespace {

using engine::InputScript;
using engine::TouchEvent;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

// Drives a real CameraMover in a bare test world and checks where its camera ends up after direct
// calls, touches, mouse events and stepped frames. MapCamera builds the camera object at a fixed
// pose, so expected positions can be worked out by hand. Frame turns a list of touches into a
// single simulated frame, and most expectations are relative to a position read just before the
// input. Order matters throughout: a gesture's first frame only arms it, and a lift is followed by
// another step before the flags are read. The clamp is checked apart from this, as a plain
// function of position, bounds, field of view and rotation.
constexpr CamBoundaries kWide{1.0f, 100.0f, 300.0f, -300.0f, -300.0f, 300.0f};

class CameraMoverTest : public engine::test::EngineTest {
 protected:
  // Runs before each test body, so the world's event system has been asked for before a test makes
  // its camera or canvas.
  CameraMoverTest() { engine::EventSystem::Of(world); }

  // High over the sea, looking down and north: tan of its tilt from straight down is 50/70.
  CameraMover& MapCamera(CamBoundaries bounds = kWide) {
    engine::GameObject& eye = world.CreateObject("GlobalMapCamera");
    eye.SetTag("MainCamera");
    eye.GetTransform().SetPosition({0.0f, 70.0f, -45.0f});
    eye.GetTransform().LookAt({0.0f, 0.0f, 5.0f});
    eye.AddComponent<engine::Camera>().SetFieldOfView(50.0f);
    CameraMover& mover = eye.AddComponent<CameraMover>();
    // Set after the component is added and before any frame is stepped, so the mover's first frame
    // already clamps to the bounds of this test.
    mover._camBoundaries = bounds;
    return mover;
  }
  // Touch events of one frame, then the frame.
  void Frame(const std::vector<TouchEvent>& touches) {
    InputScript script;
    // Every touch goes to the same step of the script, so two fingers in one list act in one
    // frame; spread over steps, a pinch would be seen as one finger first.
    for (const TouchEvent& touch : touches) script.At(1, touch);
    engine::Input::Of(world).Play(script);
    Step();
  }
  static void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
  }
};

TEST_F(CameraMoverTest, ItKeepsItsHeightAndStandsBackAlongZToLookAtAPoint) {
  CameraMover& mover = MapCamera();
  const Vector3 from = mover.GetCameraPosition();
  // From a height of 70 the camera stands 70 * 50 / 70 = 50 behind the point, at z -30. The next
  // case raises the point by 1, so only 69 of height counts and the distance back is 49.286.
  ExpectNear(mover.GetPosToMove({10.0f, 0.0f, 20.0f}, from), {10.0f, 70.0f, 20.0f - 70.0f * 50.0f / 70.0f});
  ExpectNear(mover.GetPosToMove({10.0f, 1.0f, 20.0f}, from), {10.0f, 70.0f, 20.0f - 69.0f * 50.0f / 70.0f});
  // The offset form: only the height of the shifted camera counts.
  mover.SetPositionToMove({10.0f, 0.0f, 20.0f}, true, {5.0f, -20.0f, 7.0f});
  // The offset lowers the camera from 70 to 50, so it stands 35.714 back, at z -15.714. The 5 and
  // 7 of the offset leave no trace in x and z.
  ExpectNear(mover.GetCameraPosition(), {10.0f, 50.0f, 20.0f - 50.0f * 50.0f / 70.0f});
  // The true passed above places the camera at once, so no glide is left running.
  EXPECT_FALSE(mover.IsMovingToPos());
  mover.ImmediateSetCameraYPosition(30.0f);
  // Only y changes: z stays at the -15.714 worked out for height 50 and is not recomputed for 30,
  // so the camera no longer looks at the point.
  ExpectNear(mover.GetCameraPosition(), {10.0f, 30.0f, 20.0f - 50.0f * 50.0f / 70.0f});
  // The goal follows an immediate placement; a stale one would still name the old height of 50.
  ExpectNear(mover.Goal(), mover.GetCameraPosition());
}

TEST_F(CameraMoverTest, TheClampShiftsBothLimitsByMarginsOfTheHeightAboveTheLowest) {
  // Field of view 60 (its cosine taken of 60 radians: -0.952413) and a rotation of x 0.5
  // (cos 0.5 = 0.877583).
  const CamBoundaries bounds{10.0f, 50.0f, 40.0f, -40.0f, -30.0f, 30.0f};
  const engine::Quaternion rotation{0.5f, 0.0f, 0.0f, 0.8660254f};
  struct Case {
    const char* what;
    Vector3 position;
    Vector3 expected;
  };
  // A margin is the height above the lowest, times the cosine's size, times 0.5. At the top, 50 -
  // 10 = 40 gives 19.048 in x; at height 30 the 20 above the lowest gives half of that, 9.524.
  const float mx40 = 40.0f * 0.952413f * 0.5f;  // 19.048
  const float mz40 = 40.0f * 0.877583f * 0.5f;  // 17.552
  const float mx20 = 20.0f * 0.952413f * 0.5f;
  const float mz20 = 20.0f * 0.877583f * 0.5f;
  // Margins are subtracted from upper and lower limits alike, so the allowed box slides towards
  // negative x and z and does not shrink. At height 30, x runs from -39.524 to 20.476. The height
  // is clamped before the margins are taken: the case at 80 uses the margins of 50, and the case
  // at 0 uses those of 10, which are zero.
  const std::vector<Case> cases = {
      {"inside stays", {0.0f, 30.0f, 0.0f}, {0.0f, 30.0f, 0.0f}},
      {"too high: down to the top, the widest margins", {100.0f, 80.0f, 100.0f}, {30.0f - mx40, 50.0f, 40.0f - mz40}},
      {"too low: up to the lowest, no margins", {-100.0f, 0.0f, -100.0f}, {-30.0f, 10.0f, -40.0f}},
      {"the margin shifts the lower limit too", {-45.0f, 30.0f, -55.0f}, {-30.0f - mx20, 30.0f, -40.0f - mz20}},
      {"the unshifted lower limit is inside", {-30.0f, 30.0f, -40.0f}, {-30.0f, 30.0f, -40.0f}},
      {"just inside the shifted upper limit", {29.0f - mx20, 30.0f, 39.0f - mz20}, {29.0f - mx20, 30.0f, 39.0f - mz20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Vector3 clamped = CameraMover::ClampAsTuned(c.position, bounds, 60.0f, rotation);
    EXPECT_NEAR(clamped.x, c.expected.x, 1e-3f);
    // Height is compared more tightly than x and z, since no cosine enters into it.
    EXPECT_FLOAT_EQ(clamped.y, c.expected.y);
    EXPECT_NEAR(clamped.z, c.expected.z, 1e-3f);
  }
}

TEST_F(CameraMoverTest, OneFingerPansTheMapAlongWithItAfterTheFrameThatStartsTheDrag) {
  CameraMover& mover = MapCamera();
  const Vector3 start = mover.GetCameraPosition();
  Frame({{0, TouchPhase::Began, {500, 500}}});
  // This first move sets the drag flag but pans nothing; the next move is the first to shift the
  // camera.
  Frame({{0, TouchPhase::Moved, {540, 500}}});
  EXPECT_TRUE(mover.IsDragStarted());
  ExpectNear(mover.GetCameraPosition(), start);  // that frame only starts it
  Frame({{0, TouchPhase::Moved, {580, 560}}});
  const Vector3 panned = mover.GetCameraPosition();
  // Only the direction is checked: the camera goes opposite to the finger in x and z, so the
  // ground seems to stick to it, while the height stays put.
  EXPECT_LT(panned.x, start.x) << "the finger went right: the map follows it";
  EXPECT_LT(panned.z, start.z) << "and up";
  EXPECT_FLOAT_EQ(panned.y, start.y);
  Frame({{0, TouchPhase::Ended, {580, 560}}});
  // One more frame after the lift, before the drag flag is expected to be down.
  Step();
  EXPECT_FALSE(mover.IsDragStarted());
}

TEST_F(CameraMoverTest, AGestureBegunOverAWidgetDoesNothingUntilEveryFingerLifts) {
  engine::Canvas& canvas = engine::ui::CreateCanvas(world, "Screen");
  engine::test::Box(canvas.Rect(), "Button", {100, 100}, {200, 200});
  struct Case {
    const char* what;
    std::vector<std::vector<TouchEvent>> frames;
  };
  // The second case needs just one of its two fingers on the widget to be blocked. In the third, a
  // finger landing off the widget later does not free the gesture, because the first one is still
  // held.
  const std::vector<Case> cases = {
      {"a finger leaving the widget",
       {{{0, TouchPhase::Began, {150, 150}}},
        {{0, TouchPhase::Moved, {250, 250}}},
        {{0, TouchPhase::Moved, {500, 500}}},
        {{0, TouchPhase::Moved, {700, 600}}}}},
      {"a pinch begun on the widget",
       {{{0, TouchPhase::Began, {150, 150}}, {1, TouchPhase::Began, {600, 600}}},
        {{0, TouchPhase::Moved, {120, 120}}, {1, TouchPhase::Moved, {700, 700}}},
        {{0, TouchPhase::Moved, {100, 100}}, {1, TouchPhase::Moved, {800, 800}}}}},
      {"a drag on the widget, then a second finger",
       {{{0, TouchPhase::Began, {150, 150}}},
        {{0, TouchPhase::Moved, {200, 200}}},
        {{1, TouchPhase::Began, {600, 600}}},
        {{0, TouchPhase::Moved, {300, 300}}, {1, TouchPhase::Moved, {800, 800}}},
        {{0, TouchPhase::Moved, {350, 350}}, {1, TouchPhase::Moved, {900, 900}}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CameraMover& mover = MapCamera();
    const Vector3 start = mover.GetCameraPosition();
    // The whole gesture is played before the check, so its last moves, well away from the widget,
    // must have been ignored too.
    for (const auto& frame : c.frames) Frame(frame);
    ExpectNear(mover.GetCameraPosition(), start);
    EXPECT_TRUE(mover.NeedsReset());
    // Every finger up: the next gesture off the widget moves the map again.
    Frame({{0, TouchPhase::Ended, {0, 0}}, {1, TouchPhase::Ended, {0, 0}}});
    // The lift has its own frame and a further one passes before the reset flag is expected to
    // clear. Both finger ids are ended in every case, even where only finger 0 was down.
    Step();
    EXPECT_FALSE(mover.NeedsReset());
    Frame({{0, TouchPhase::Began, {500, 500}}});
    Frame({{0, TouchPhase::Moved, {540, 500}}});
    // A third frame is needed because the move before it only starts the drag; this one pans by 40
    // pixels to the right, which lowers the camera's x.
    Frame({{0, TouchPhase::Moved, {580, 500}}});
    EXPECT_LT(mover.GetCameraPosition().x, start.x);
    Frame({{0, TouchPhase::Ended, {580, 500}}});
    Step();
    // The camera goes before the next case makes its own, so two movers never answer the same
    // touches.
    world.Destroy(mover.GetGameObject());
    Step();
  }
}

TEST_F(CameraMoverTest, SpreadingTwoFingersMovesTheCameraForwardAfterAFrameThatOnlyArmsTheZoom) {
  CameraMover& mover = MapCamera();
  const Vector3 start = mover.GetCameraPosition();
  // Taken before the gesture: zooming shifts the camera along this direction without turning it,
  // so one vector serves both checks.
  const Vector3 forward = mover.GetTransform().Forward();
  Frame({{0, TouchPhase::Began, {400, 500}}, {1, TouchPhase::Began, {600, 500}}});
  EXPECT_TRUE(mover.IsZoomStarted());
  ExpectNear(mover.GetCameraPosition(), start);
  // 200 pixels apart, then 300: a pinch of -100 at 0.005 a pixel.
  Frame({{0, TouchPhase::Moved, {350, 500}}, {1, TouchPhase::Moved, {650, 500}}});
  // The change is the old distance less the new one, 200 - 300 = -100, and -100 * 0.005 = -0.5
  // means half a unit forward. The height drops only from 70 to about 69.6, far from the limits of
  // 1 and 100, so no clamp hides the result.
  ExpectNear(mover.GetCameraPosition(), start + forward * 0.5f);
  // Closing them again moves it back.
  Frame({{0, TouchPhase::Moved, {400, 500}}, {1, TouchPhase::Moved, {600, 500}}});
  ExpectNear(mover.GetCameraPosition(), start);
}

TEST_F(CameraMoverTest, TheGlideIsExponentialEndsNearItsGoalUnclampedAndTheNextFrameClamps) {
  // Only x is tight, at -50 to 50, so a goal at x 200 lies far outside and shows whether the clamp
  // is at work.
  const CamBoundaries narrow{1.0f, 100.0f, 300.0f, -300.0f, -50.0f, 50.0f};
  CameraMover& mover = MapCamera(narrow);
  mover.SetPositionToMove({200.0f, 0.0f, 5.0f}, false);
  const Vector3 goal = mover.Goal();
  ASSERT_TRUE(mover.IsMovingToPos());
  // The goal is (200, 70, -45) and the camera starts at (0, 70, -45), so this is 200.
  const float before = Vector3::Distance(mover.GetCameraPosition(), goal);
  Step();
  const float after = Vector3::Distance(mover.GetCameraPosition(), goal);
  // A frame covers a fixed share of what is left, speed times frame time, so steps shrink as the
  // goal nears and the goal itself is never quite reached. That is why a stop distance ends the
  // glide.
  EXPECT_NEAR(after, before * (1.0f - CameraMover::kDefaultMoveSpeed * engine::test::kFrameSeconds), 1e-3f);
  ASSERT_TRUE(RunUntil([&] { return !mover.IsMovingToPos(); }, 5000));
  const float left = Vector3::Distance(mover.GetCameraPosition(), goal);
  EXPECT_LE(left, CameraMover::kStopDistance);
  EXPECT_GT(left, 0.0f) << "it does not snap onto the goal";
  EXPECT_GT(mover.GetCameraPosition().x, 199.0f) << "no clamp while gliding";
  Step();
  EXPECT_LT(mover.GetCameraPosition().x, 50.0f) << "the first frame after it clamps";
  // An overridden speed glides faster until the configured one is back.
  mover.SetOverrideMoveSpeed(3.0f);
  mover.SetPositionToMove({0.0f, 0.0f, 5.0f}, false);
  // Measured after the clamp has pulled the camera back and before the next step, so the ratio
  // below covers exactly one frame at speed 3.
  const float far = Vector3::Distance(mover.GetCameraPosition(), mover.Goal());
  Step();
  EXPECT_NEAR(Vector3::Distance(mover.GetCameraPosition(), mover.Goal()), far * (1.0f - 3.0f * engine::test::kFrameSeconds),
              1e-3f);
  mover.SetDefaultMoveSpeed();
  EXPECT_FLOAT_EQ(mover._cameraMoveSpeed, CameraMover::kDefaultMoveSpeed);
}

TEST_F(CameraMoverTest, TheMouseDragsWithItsSensitivityAndTheWheelZoomsAlongTheView) {
  CameraMover& mover = MapCamera();
  engine::Input& input = engine::Input::Of(world);
  input.Post(engine::MouseMoveEvent{{100, 100}});
  input.Post(engine::MouseButtonEvent{0, true});
  Step();
  // The test calls MouseMover itself after each step, once the posted events have been taken in by
  // that frame.
  mover.MouseMover();
  const Vector3 start = mover.GetCameraPosition();
  EXPECT_TRUE(mover.IsDragStarted());
  input.Post(engine::MouseMoveEvent{{110, 104}});
  Step();
  mover.MouseMover();
  const float t = CameraMover::kDefaultMoveSpeed * engine::test::kFrameSeconds;
  // The pointer moved by 10 and 4 pixels; each is multiplied by the sensitivity of 20 and by t,
  // and negated so that the map follows the pointer. Screen y becomes world z, and the height is
  // kept.
  ExpectNear(mover.GetCameraPosition(), start + Vector3{-10.0f * 20.0f * t, 0.0f, -4.0f * 20.0f * t});
  input.Post(engine::MouseButtonEvent{0, false});
  input.Post(engine::AxisEvent{"Mouse ScrollWheel", 0.5f});
  Step();
  // Read after the step and before MouseMover, so the difference is that call's work alone. The
  // wheel's 0.5 gives 2.5 units along the view, 5 per unit of wheel.
  const Vector3 released = mover.GetCameraPosition();
  mover.MouseMover();
  EXPECT_FALSE(mover.IsDragStarted());
  ExpectNear(mover.GetCameraPosition(), released + mover.GetTransform().Forward() * 2.5f);
}

}  // namespace
}  // namespace cairn::global_map
