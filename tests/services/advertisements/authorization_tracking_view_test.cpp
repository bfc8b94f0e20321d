// The tracking-authorisation view: its canvas is seen through the scene's main camera or a camera
// of its own, and a tap on any of its buttons raises a request only while it is enabled.

#include "services/advertisements/authorization_tracking_view.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "support/engine/engine_harness.h"
#include "support/engine/ui_gestures.h"

namespace cairn::ads {
namespace {

using engine::Vector2;

class AuthorizationTrackingViewTest : public engine::test::EngineTest {
 protected:
  // A button with its lower left corner at `at` (screen pixels: the canvas is at scale 1).
  engine::Button& ButtonAt(const std::string& name, Vector2 at) {
    engine::RectTransform& rect = engine::ui::CreateElement(canvas.Rect(), name);
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    rect.SetPivot({0, 0});
    const engine::Rect p = canvas.Rect().WorldRect();
    rect.SetAnchoredPosition({at.x - p.x, at.y - p.y});
    rect.SetSizeDelta({120, 60});
    rect.GetGameObject().AddComponent<engine::Image>();
    return rect.GetGameObject().AddComponent<engine::Button>();
  }
  // The view on an inactive object, so that it wakes once set up.
  AuthorizationTrackingView& View(std::initializer_list<engine::Button*> buttons) {
    engine::GameObject& object = world.CreateObject("TrackingView");
    object.SetActive(false);
    AuthorizationTrackingView& view = object.AddComponent<AuthorizationTrackingView>();
    view.SetCanvas(&canvas);
    std::vector<engine::Ref<engine::Button>> refs;
    for (engine::Button* b : buttons) refs.emplace_back(b);
    view.SetRequestButtons(std::move(refs));
    view.OnRequest().AddListener([this] { ++requests; });
    object.SetActive(true);
    return view;
  }
  void Tap(Vector2 at) { engine::test::Tap(world, engine.driver, at); }

  engine::Canvas& canvas = engine::ui::CreateCanvas(world);
  int requests = 0;
};

TEST_F(AuthorizationTrackingViewTest, TheCanvasIsSeenThroughTheMainCameraOrACameraOfItsOwn) {
  engine::GameObject& cameraObject = world.CreateObject("Main Camera");
  cameraObject.SetTag("MainCamera");
  engine::Camera& main = cameraObject.AddComponent<engine::Camera>();
  View({});
  EXPECT_EQ(canvas.WorldCamera(), &main);

  cameraObject.SetActive(false);
  AuthorizationTrackingView& alone = View({});
  engine::Camera* own = alone.GetComponent<engine::Camera>();
  ASSERT_NE(own, nullptr) << "a scene without a main camera gets one on the view";
  EXPECT_EQ(canvas.WorldCamera(), own);
}

TEST_F(AuthorizationTrackingViewTest, EachButtonAsksWhileTheViewIsEnabledAndNotAfter) {
  engine::Button& allow = ButtonAt("Allow", {100, 100});
  engine::Button& later = ButtonAt("Later", {300, 100});
  AuthorizationTrackingView& view = View({&allow, &later});

  Tap({150, 120});
  Tap({350, 120});
  EXPECT_EQ(requests, 2);

  view.SetEnabled(false);
  Tap({150, 120});
  EXPECT_EQ(requests, 2) << "a disabled view no longer listens to its buttons";

  view.SetEnabled(true);
  Tap({350, 120});
  EXPECT_EQ(requests, 3) << "enabled again, it listens once, not twice";
}

}  // namespace
}  // namespace cairn::ads
