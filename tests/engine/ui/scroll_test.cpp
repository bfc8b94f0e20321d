#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/scroll_rect.h"
#include "support/engine/engine_harness.h"
#include "support/engine/ui_gestures.h"
#include "tests/engine/ui/widget_builders.h"

namespace cairn::engine {
namespace {

// A view that hands a drag along the axis it does not scroll to every drag handler above it,
// as the client's nested lists do.
class ForwardingScrollRect final : public ScrollRect {
 public:
  void OnInitializePotentialDrag(PointerEventData& data) override {
    ForParents<InitializePotentialDragHandler>([&](auto& h) { h.OnInitializePotentialDrag(data); });
    ScrollRect::OnInitializePotentialDrag(data);
  }
  void OnBeginDrag(PointerEventData& data) override {
    const float dx = std::fabs(data.Delta.x);
    const float dy = std::fabs(data.Delta.y);
    routeToParent_ = (!Horizontal() && dx > dy) || (!Vertical() && dx < dy);
    if (routeToParent_) {
      ForParents<BeginDragHandler>([&](auto& h) { h.OnBeginDrag(data); });
    } else {
      ScrollRect::OnBeginDrag(data);
    }
  }
  void OnDrag(PointerEventData& data) override {
    if (routeToParent_) {
      ForParents<DragHandler>([&](auto& h) { h.OnDrag(data); });
    } else {
      ScrollRect::OnDrag(data);
    }
  }
  void OnEndDrag(PointerEventData& data) override {
    if (routeToParent_) {
      ForParents<EndDragHandler>([&](auto& h) { h.OnEndDrag(data); });
    } else {
      ScrollRect::OnEndDrag(data);
    }
    routeToParent_ = false;
  }

 private:
  template <typename H, typename F>
  void ForParents(const F& f) {
    for (Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
      for (H* h : t->GetGameObject().GetComponents<H>()) f(*h);
    }
  }
  bool routeToParent_ = false;
};

class ScrollTest : public test::EngineTest {
 protected:
  // A vertical list of ten rows of 100 in a 400 x 400 view whose lower left is (100, 100): 600
  // of its 1000 are hidden.
  test::ScrollList List() { return test::MakeScrollList(canvas.Rect(), "List", {100, 100}, {400, 400}, 10, {400, 100}); }

  float ContentY(const test::ScrollList& list) const { return list.Content->GetAnchoredPosition().y; }

  Canvas& canvas = ui::CreateCanvas(world);
};

TEST_F(ScrollTest, NormalisedPositionsPlaceTheContentBetweenItsEdges) {
  test::ScrollList list = List();
  struct Case {
    float normalized;
    float contentY;  // the content's top below the viewport's top is 0
  };
  for (const Case c : {Case{1.0f, 0.0f}, Case{0.0f, 600.0f}, Case{0.25f, 450.0f}, Case{0.5f, 300.0f}}) {
    SCOPED_TRACE(c.normalized);
    list.View->SetVerticalNormalizedPosition(c.normalized);
    EXPECT_NEAR(ContentY(list), c.contentY, 1e-3f);
    EXPECT_NEAR(list.View->VerticalNormalizedPosition(), c.normalized, 1e-5f);
  }
  // Content smaller than the viewport reads 0 and cannot be scrolled away.
  list.Content->SetSizeDelta({400, 300});
  list.Content->SetAnchoredPosition({0, 0});
  list.View->SetMovementType(ScrollRect::MovementType::Clamped);
  test::Drag(world, engine.driver, {300, 300}, {300, 500}, 5);
  EXPECT_NEAR(ContentY(list), 0.0f, 1e-3f);
}

TEST_F(ScrollTest, DragsPastAnEdgeFollowTheMovementType) {
  struct Case {
    const char* name;
    ScrollRect::MovementType type;
    float atRelease;   // content y in the frame the finger lifts
    float afterwards;  // a second later
  };
  // The finger goes 300 down in nine steps; the drag starts at the end of the first, so it
  // pulls 300 - 300 / 9.
  constexpr float kPulled = 300.0f - 300.0f / 9.0f;
  const std::vector<Case> cases = {
      {"unrestricted goes along", ScrollRect::MovementType::Unrestricted, -kPulled, -kPulled},
      {"clamped stops at the top", ScrollRect::MovementType::Clamped, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScrollList list = List();
    list.View->SetMovementType(c.type);
    list.View->SetInertia(false);
    test::Drag(world, engine.driver, {300, 400}, {300, 100}, 10);
    EXPECT_NEAR(ContentY(list), c.atRelease, 1e-2f);
    StepFrames(60);
    EXPECT_NEAR(ContentY(list), c.afterwards, 1e-2f);
    world.DestroyImmediate(list.View->GetGameObject());
  }

  // Elastic: the pull shows less than the finger moved, more the further it goes, and springs
  // back once let go.
  test::ScrollList list = List();
  list.View->SetInertia(false);
  EventSystem::Of(world);
  Input::Of(world).Play(InputScript().Drag(0, 1, 10, {300, 400}, {300, 100}));
  StepFrames(5);
  const float halfway = ContentY(list);
  StepFrames(5);
  const float pulled = ContentY(list);
  EXPECT_LT(halfway, 0.0f);
  EXPECT_LT(pulled, halfway);
  EXPECT_GT(pulled, -kPulled);
  StepFrames(1);  // the finger lifts
  EXPECT_GT(ContentY(list), pulled);
  StepFrames(60);
  EXPECT_NEAR(ContentY(list), 0.0f, 0.5f);
  EXPECT_NEAR(list.View->Velocity().y, 0.0f, 1e-6f);
}

TEST_F(ScrollTest, InertiaGlidesByFrameTimeAndAPressStopsIt) {
  // The same start velocity decelerates alike at 60 and at 30 frames a second: the glide
  // depends on the time that passed, not on the frames that ran.
  std::vector<float> glides;
  for (const float frame : {1.0f / 60.0f, 1.0f / 30.0f}) {
    SCOPED_TRACE(frame);
    test::ScrollList list = test::MakeScrollList(canvas.Rect(), "Long", {100, 100}, {400, 400}, 100, {400, 100});
    list.View->SetMovementType(ScrollRect::MovementType::Unrestricted);
    list.View->SetVelocity({0, 1000});
    StepFrames(static_cast<int>(std::lround(1.0f / frame)), frame);
    glides.push_back(ContentY(list));
    EXPECT_LT(list.View->Velocity().y, 1000.0f * 0.14f);
    StepFrames(static_cast<int>(std::lround(5.0f / frame)), frame);
    EXPECT_EQ(list.View->Velocity().y, 0.0f);
    world.DestroyImmediate(list.View->GetGameObject());
  }
  // 1000 per second decaying to 13.5 % in a second covers about 432.
  EXPECT_NEAR(glides[0], 432.0f, 432.0f * 0.05f);
  EXPECT_NEAR(glides[1], glides[0], glides[0] * 0.05f);

  // A quick flick keeps moving after the finger lifts, unless inertia is off.
  for (const bool inertia : {true, false}) {
    SCOPED_TRACE(inertia);
    test::ScrollList list = test::MakeScrollList(canvas.Rect(), "Flick", {100, 100}, {400, 400}, 100, {400, 100});
    list.View->SetInertia(inertia);
    test::Drag(world, engine.driver, {300, 150}, {300, 450}, 5);
    const float released = ContentY(list);
    StepFrames(10);
    if (inertia) {
      EXPECT_GT(ContentY(list), released + 20.0f);
      // A finger put down stops the glide where it is.
      EventSystem::Of(world);
      Input::Of(world).Play(InputScript().At(1, TouchEvent{0, TouchPhase::Began, {300, 300}}));
      Step();
      const float held = ContentY(list);
      StepFrames(5);
      EXPECT_NEAR(ContentY(list), held, 1e-3f);
      Input::Of(world).Play(InputScript().At(1, TouchEvent{0, TouchPhase::Ended, {300, 300}}));
      Step();
    } else {
      EXPECT_NEAR(ContentY(list), released, 1e-3f);
    }
    world.DestroyImmediate(list.View->GetGameObject());
  }
}

TEST_F(ScrollTest, ScrollBarsFollowTheViewAndScrollIt) {
  test::ScrollList list = List();
  list.View->SetMovementType(ScrollRect::MovementType::Clamped);
  list.View->SetInertia(false);
  Image& track = test::Box(canvas.Rect(), "Bar", {500, 100}, {20, 400});
  Scrollbar& bar = track.GetGameObject().AddComponent<Scrollbar>();
  bar.SetDirection(Scrollbar::Direction::BottomToTop);
  RectTransform& area = test::Filling(track.Rect(), "Sliding Area");
  Image& handle = test::Box(area, "Handle", {0, 0}, {0, 0}, Color::Black());
  handle.Rect().SetAnchoredPosition({0, 0});
  handle.Rect().SetPivot({0.5f, 0.5f});
  bar.SetHandleRect(&handle.Rect());
  list.View->SetVerticalScrollbar(&bar);
  StepFrames(1);
  // The viewport shows 400 of 1000; at the top the handle is at the bar's top.
  EXPECT_NEAR(bar.Size(), 0.4f, 1e-5f);
  EXPECT_NEAR(bar.Value(), 1.0f, 1e-5f);
  EXPECT_NEAR(handle.Rect().WorldRect().y, 340.0f, 1e-3f);
  EXPECT_NEAR(handle.Rect().WorldRect().height, 160.0f, 1e-3f);

  // The list dragged up by 300 in nine steps (the drag starts after the first) moves the bar
  // down.
  test::Drag(world, engine.driver, {300, 150}, {300, 450}, 10);
  StepFrames(1);
  EXPECT_NEAR(bar.Value(), 1.0f - (300.0f - 300.0f / 9.0f) / 600.0f, 1e-3f);

  // The bar's handle dragged to the bottom scrolls the list to its end; a press on the track
  // above the handle jumps the handle's centre there.
  const float handleCentre = handle.Rect().WorldRect().Center().y;
  test::Drag(world, engine.driver, {510, handleCentre}, {510, handleCentre - 400}, 4);
  EXPECT_NEAR(list.View->VerticalNormalizedPosition(), 0.0f, 1e-4f);
  EXPECT_NEAR(ContentY(list), 600.0f, 1e-2f);
  test::Tap(world, engine.driver, {510, 300});
  EXPECT_NEAR(bar.Value(), (300.0f - 100.0f - 80.0f) / 240.0f, 1e-4f);
  EXPECT_NEAR(list.View->VerticalNormalizedPosition(), bar.Value(), 1e-4f);

  // A bar that hides itself shows only while the content is taller than the viewport.
  list.View->SetVerticalScrollbarVisibility(ScrollRect::ScrollbarVisibility::AutoHide);
  StepFrames(1);
  EXPECT_TRUE(track.GetGameObject().ActiveSelf());
  list.Content->SetSizeDelta({400, 400});
  StepFrames(1);
  EXPECT_FALSE(track.GetGameObject().ActiveSelf());
  list.Content->SetSizeDelta({400, 401});
  StepFrames(1);
  EXPECT_TRUE(track.GetGameObject().ActiveSelf());
}

TEST_F(ScrollTest, RowsOutsideTheViewportNeitherTakeTapsNorShow) {
  test::ScrollList list = List();
  std::vector<int> clicked;
  for (int i = 0; i < 10; ++i) {
    list.Rows[static_cast<std::size_t>(i)]->GetGameObject().AddComponent<Button>().OnClick().AddListener(
        [&clicked, i] { clicked.push_back(i); });
  }
  EventSystem& events = EventSystem::Of(world);
  struct Case {
    const char* name;
    Vector2 at;
    const char* hit;  // the front-most object, or "" for none
  };
  // Row 4 lies at 100 below the viewport (its content spans y 100 - 1000 .. 500).
  const std::vector<Case> cases = {
      {"a row in view", {300, 450}, "List row 0"},
      {"the lowest row in view", {300, 150}, "List row 3"},
      {"a row below the viewport", {300, 50}, ""},
      {"a row far above the screen's list", {300, 520}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto hits = events.RaycastAll(c.at);
    EXPECT_EQ(hits.empty() ? std::string() : hits.front().Object.Get()->Name(), c.hit);
  }
  EXPECT_FALSE(ui::ClipRect(canvas.GetGameObject()).has_value());
  const auto clip = ui::ClipRect(list.Rows[0]->GetGameObject());
  ASSERT_TRUE(clip.has_value());
  EXPECT_NEAR(clip->y, 100.0f, 1e-3f);
  EXPECT_NEAR(clip->height, 400.0f, 1e-3f);

  // A tap clicks the row under it; a drag over the rows scrolls without clicking.
  test::Tap(world, engine.driver, {300, 250});
  EXPECT_EQ(clicked, std::vector<int>{2});
  test::Drag(world, engine.driver, {300, 250}, {300, 350}, 5);
  EXPECT_EQ(clicked, std::vector<int>{2});
  EXPECT_GT(ContentY(list), 50.0f);
}

TEST_F(ScrollTest, NestedMasksClipToTheirOverlap) {
  // An outer mask over x 0..400, an inner one over x 200..600 within it, a wide box inside both.
  Image& outer = test::Box(canvas.Rect(), "Outer", {0, 0}, {400, 400});
  Mask& outerMask = outer.GetGameObject().AddComponent<Mask>();
  Image& inner = test::Box(outer.Rect(), "Inner", {200, 0}, {400, 400});
  inner.GetGameObject().AddComponent<RectMask2D>();
  Image& wide = test::Box(inner.Rect(), "Wide", {-200, 0}, {1000, 400});
  EventSystem& events = EventSystem::Of(world);
  const auto front = [&](float x) {
    const auto hits = events.RaycastAll({x, 200});
    return hits.empty() ? std::string() : hits.front().Object.Get()->Name();
  };
  struct Case {
    const char* name;
    bool outerOn;
    bool showOuterGraphic;
    std::vector<std::string> fronts;  // at x 100, 300, 500
  };
  const std::vector<Case> cases = {
      {"both clip", true, true, {"Outer", "Wide", ""}},
      {"a hidden mask graphic still clips and takes rays", true, false, {"Outer", "Wide", ""}},
      {"the outer one off", false, true, {"Outer", "Wide", "Wide"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    outerMask.SetEnabled(c.outerOn);
    outerMask.SetShowMaskGraphic(c.showOuterGraphic);
    EXPECT_EQ((std::vector<std::string>{front(100), front(300), front(500)}), c.fronts);
  }
  outerMask.SetEnabled(true);
  const auto clip = ui::ClipRect(wide.GetGameObject());
  ASSERT_TRUE(clip.has_value());
  EXPECT_NEAR(clip->x, 200.0f, 1e-3f);
  EXPECT_NEAR(clip->width, 200.0f, 1e-3f);
  // Masks that do not overlap leave nothing.
  inner.Rect().SetAnchoredPosition({500, 0});
  EXPECT_EQ(ui::ClipRect(wide.GetGameObject())->width, 0.0f);
  EXPECT_EQ(front(700), "");
}

TEST_F(ScrollTest, ANestedListHandsTheOtherAxisToTheListAroundIt) {
  test::ScrollList outer = List();
  outer.View->SetMovementType(ScrollRect::MovementType::Clamped);
  outer.View->SetInertia(false);
  // A horizontal strip as the outer list's top row: 1200 wide in 400.
  RectTransform& strip = *outer.Rows[0];
  auto& inner = strip.GetGameObject().AddComponent<ForwardingScrollRect>();
  RectTransform& innerContent = test::Placed(strip, "Strip content", {0, 0}, {1200, 100});
  inner.SetContent(&innerContent);
  inner.SetVertical(false);
  inner.SetMovementType(ScrollRect::MovementType::Clamped);
  inner.SetInertia(false);
  test::Box(innerContent, "Cell", {0, 0}, {1200, 100}, Color::Green());

  struct Case {
    const char* name;
    Vector2 move;
    bool outerMoves;
    bool innerMoves;
  };
  const std::vector<Case> cases = {
      {"mostly vertical goes to the outer list", {-60, 200}, true, false},
      {"mostly horizontal stays with the strip", {-200, 60}, false, true},
      {"a perfect diagonal stays with the strip", {-150, 150}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    outer.Content->SetAnchoredPosition({0, 0});
    innerContent.SetAnchoredPosition({0, 0});
    test::Drag(world, engine.driver, {400, 450}, {400 + c.move.x, 450 + c.move.y}, 5);
    EXPECT_EQ(ContentY(outer) > 1.0f, c.outerMoves);
    EXPECT_EQ(innerContent.GetAnchoredPosition().x < -1.0f, c.innerMoves);
  }
}

}  // namespace
}  // namespace cairn::engine
