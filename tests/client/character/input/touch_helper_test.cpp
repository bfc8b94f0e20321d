// The first touch as the camera reads it: through the world's real input, the event system's UI
// ray casts and the camera's screen rays.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "client/character/input/touch_helper.h"
#include "engine/input/input.h"
#include "engine/math/shapes.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "tests/engine/ui/widget_builders.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/expect_near.h"

namespace cairn {
namespace {

using engine::InputScript;
using engine::TouchEvent;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

class TouchHelperTest : public engine::test::EngineTest {
 protected:
  TouchHelperTest() { engine::EventSystem::Of(world); }

  // A camera high above the ground looking down at it at a slant.
  engine::Camera& SlantCamera() {
    engine::GameObject& object = world.CreateObject("Main Camera");
    object.SetTag("MainCamera");
    object.GetTransform().SetPosition({0, 12, -6});
    object.GetTransform().SetEulerAngles({60, 0, 0});
    return object.AddComponent<engine::Camera>();
  }
  // The screen point (pixels) where the camera sees a ground point.
  static Vector2 OnScreen(const engine::Camera& camera, Vector3 ground) {
    const Vector3 p = camera.WorldToScreenPoint(ground);
    return {p.x, p.y};
  }
  void Touch(int finger, TouchPhase phase, Vector2 at) {
    engine::Input::Of(world).Play(InputScript().At(1, TouchEvent{finger, phase, at}));
    Step();
  }
};

TEST_F(TouchHelperTest, ARayMeetsTheGroundUnlessItRunsAlongIt) {
  struct Case {
    const char* what;
    Vector3 origin;
    Vector3 direction;  // set as it stands, not normalised
    std::optional<Vector2> expected;
  };
  const std::vector<Case> cases = {
      {"straight down", {3, 10, -4}, {0, -1, 0}, Vector2{3, -4}},
      {"slanting down", {0, 10, 0}, {1, -2, 3}, Vector2{5, 15}},
      {"from below, upward", {1, -2, 1}, {0, 1, 1}, Vector2{1, 3}},
      // Pointing away from the plane: the line still meets it, behind the origin.
      {"away from the ground", {0, 4, 0}, {1, 1, 0}, Vector2{-4, 0}},
      {"starting on the ground", {7, 0, 2}, {0, 0, 1}, std::nullopt},  // level: none, even here
      {"level above the ground", {0, 5, 0}, {0, 0, 1}, std::nullopt},
      {"level along a diagonal", {2, 1, 2}, {1, 0, -1}, std::nullopt},
      {"nearly level, meeting it beyond any float", {0, 1000, 0}, {1, 1e-37f, 0}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Ray ray;
    ray.origin = c.origin;
    ray.direction = c.direction;
    const std::optional<Vector2> point = TouchHelper::IntersectionVsZeroCoordPlane(ray);
    ASSERT_EQ(point.has_value(), c.expected.has_value());
    if (point) {
      EXPECT_FLOAT_EQ(point->x, c.expected->x);
      EXPECT_FLOAT_EQ(point->y, c.expected->y);
    }
  }
}

TEST_F(TouchHelperTest, WithoutATouchEverythingIsZeroAndFalse) {
  SlantCamera();
  engine::Canvas& canvas = engine::ui::CreateCanvas(world, "Hud");
  engine::test::Box(canvas.Rect(), "Panel", {0, 0}, {1080, 1920});
  Step();
  EXPECT_FALSE(TouchHelper::IsScreenTouched(world));
  EXPECT_FALSE(TouchHelper::IsPointerAboveUI(world));  // even with the UI covering the screen
  EXPECT_EQ(TouchHelper::GetTouchPosition(world), Vector3::Zero());
  EXPECT_EQ(TouchHelper::GetTouchDelta(world), Vector2::Zero());
}

TEST_F(TouchHelperTest, TheFirstTouchIsOverTheUiWhereARayHitsAnElement) {
  engine::Canvas& canvas = engine::ui::CreateCanvas(world, "Hud");
  engine::test::Box(canvas.Rect(), "Button", {100, 100}, {200, 200});
  engine::test::Box(canvas.Rect(), "Glass", {600, 600}, {200, 200}).SetRaycastTarget(false);

  Touch(0, TouchPhase::Began, {150, 150});
  EXPECT_TRUE(TouchHelper::IsScreenTouched(world));
  EXPECT_TRUE(TouchHelper::IsPointerAboveUI(world));
  EXPECT_EQ(TouchHelper::GetTouchPosition(world), Vector3(150, 150, 0));

  // A second finger over the UI changes nothing: only touch 0 is read.
  Touch(1, TouchPhase::Began, {700, 700});
  Touch(0, TouchPhase::Moved, {500, 500});
  EXPECT_FALSE(TouchHelper::IsPointerAboveUI(world));
  EXPECT_EQ(TouchHelper::GetTouchPosition(world), Vector3(500, 500, 0));
  Touch(1, TouchPhase::Moved, {150, 150});
  EXPECT_FALSE(TouchHelper::IsPointerAboveUI(world));

  // An element that takes no rays is no UI under the finger.
  Touch(0, TouchPhase::Moved, {700, 700});
  EXPECT_FALSE(TouchHelper::IsPointerAboveUI(world));
  EXPECT_FALSE(TouchHelper::IsPointerOverUiObject(world, {700, 700}));
  EXPECT_TRUE(TouchHelper::IsPointerOverUiObject(world, {299, 101}));
}

TEST_F(TouchHelperTest, TheDeltaIsHowFarTheGroundUnderTheFingerMoved) {
  engine::Camera& camera = SlantCamera();
  const Vector3 from{1, 0, 4};
  const Vector3 to{3, 0, 5.5f};
  Touch(0, TouchPhase::Began, OnScreen(camera, from));
  EXPECT_EQ(TouchHelper::GetTouchDelta(world), Vector2::Zero());  // the frame it went down
  Touch(0, TouchPhase::Moved, OnScreen(camera, to));
  Vector2 delta = TouchHelper::GetTouchDelta(world);
  EXPECT_NEAR(delta.x, 2.0f, 1e-3f);
  EXPECT_NEAR(delta.y, 1.5f, 1e-3f);

  // Another finger moving changes nothing; the given camera is used over the first one.
  Touch(1, TouchPhase::Began, {10, 10});
  Touch(1, TouchPhase::Moved, {900, 1500});
  EXPECT_EQ(TouchHelper::GetTouchDelta(world), Vector2::Zero());

  engine::GameObject& above = world.CreateObject("Above");
  above.GetTransform().SetPosition({0, 30, 0});
  above.GetTransform().SetEulerAngles({90, 0, 0});
  engine::Camera& straightDown = above.AddComponent<engine::Camera>();
  Touch(0, TouchPhase::Moved, OnScreen(straightDown, {-2, 0, 1}));
  Touch(0, TouchPhase::Moved, OnScreen(straightDown, {-1, 0, -1}));
  delta = TouchHelper::GetTouchDelta(world, &straightDown);
  EXPECT_NEAR(delta.x, 1.0f, 1e-3f);
  EXPECT_NEAR(delta.y, -2.0f, 1e-3f);
}

TEST_F(TouchHelperTest, ACameraLookingAlongTheGroundGivesNoDelta) {
  // Its rays all run level: they never meet the ground, and a drag through it must not move
  // anything by an infinite or NaN amount.
  engine::GameObject& object = world.CreateObject("Level");
  object.GetTransform().SetPosition({0, 5, 0});
  engine::Camera& camera = object.AddComponent<engine::Camera>();
  camera.SetOrthographic(true);
  Touch(0, TouchPhase::Began, {500, 900});
  Touch(0, TouchPhase::Moved, {560, 1000});
  ASSERT_EQ(camera.ScreenPointToRay({560, 1000, 0}).direction.y, 0.0f);
  EXPECT_EQ(TouchHelper::GetTouchDelta(world), Vector2::Zero());

  // Without any camera there is nothing to measure with.
  object.SetActive(false);
  Touch(0, TouchPhase::Moved, {600, 1100});
  EXPECT_EQ(TouchHelper::GetTouchDelta(world), Vector2::Zero());
}

}  // namespace
}  // namespace cairn
