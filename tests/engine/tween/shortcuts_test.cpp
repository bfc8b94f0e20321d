/*
 * Runs the ready-made tweens for widgets and transforms inside a real test world and compares the
 * properties they write with hand-computed values. A test starts tweens through the world's
 * Tweens, advances time with Step and reads the widget or transform back. Linear easing is set
 * wherever a number is predicted, so elapsed time maps straight to progress. Later parts of a test
 * often start from where a killed tween left the property, so the order of steps matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/tween/tween.h"
#include "support/engine/engine_harness.h"

namespace cairn::engine {
namespace {

// A widget as the screens' widgets will be: a component with a colour, an alpha, a fill and an
// anchored position.
class FakeWidget : public Component, public ColorTarget, public AlphaTarget, public FillTarget, public AnchoredTarget {
 public:
  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }
  float GetAlpha() const override { return alpha; }
  void SetAlpha(float a) override { alpha = a; }
  float GetFillAmount() const override { return fill; }
  void SetFillAmount(float f) override { fill = f; }
  Vector2 GetAnchoredPosition() const override { return anchored; }
  void SetAnchoredPosition(Vector2 p) override { anchored = p; }

  // These are the starting values the tweens read: the colour's alpha and the separate alpha both
  // begin at 1, the fill at 0.
  Color color{0.2f, 0.4f, 0.6f, 1.0f};
  float alpha = 1.0f;
  float fill = 0.0f;
  Vector2 anchored;
};

class TweenShortcutsTest : public test::EngineTest {
 protected:
  // The limit on a frame's delta is raised so that a single Step of up to a second counts in full.
  TweenShortcutsTest() { world.Time().SetMaximumDeltaTime(10.0f); }

  // Members initialise in this order, so the object must stay above the transform and widget taken
  // from it.
  Tweens& tweens = Tweens::Of(world);
  GameObject& object = world.CreateObject("Widget");
  Transform& transform = object.GetTransform();
  FakeWidget& widget = object.AddComponent<FakeWidget>();
};

TEST_F(TweenShortcutsTest, WidgetsFadeColourFillAndMove) {
  const Gradient gradient({{Color::Red(), 0.0f}, {Color::Blue(), 1.0f}}, {});
  // The gradient gets its own widget because it would overwrite the colour that the fade is
  // changing on the first one.
  FakeWidget& other = world.CreateObject("Other").AddComponent<FakeWidget>();
  // The widget is both a ColorTarget and an AlphaTarget, so the cast picks the overload. These
  // base references can have other addresses than the widget itself, yet the kill by &widget below
  // must find both fades.
  tweens.Fade(static_cast<ColorTarget&>(widget), 0.0f, 1.0f).SetEase(Ease::Linear);
  tweens.Fade(static_cast<AlphaTarget&>(widget), 0.5f, 1.0f).SetEase(Ease::Linear);
  tweens.FillAmount(widget, 1.0f, 1.0f).SetEase(Ease::Linear);
  tweens.AnchoredMove(widget, {100, -50}, 1.0f).SetEase(Ease::Linear);
  tweens.GradientColor(other, gradient, 1.0f).SetEase(Ease::Linear);
  Step(0.5f);
  EXPECT_TRUE(widget.color == Color(0.2f, 0.4f, 0.6f, 0.5f));  // a fade keeps the colour
  EXPECT_FLOAT_EQ(widget.alpha, 0.75f);
  EXPECT_FLOAT_EQ(widget.fill, 0.5f);
  EXPECT_TRUE(widget.anchored == Vector2(50, -25));
  EXPECT_TRUE(other.color == Color(0.5f, 0, 0.5f, 1));
  // The widget's tweens have it as their target.
  EXPECT_EQ(tweens.Kill(&widget), 4);
  tweens.ColorTo(widget, Color::Black(), 1.0f).SetEase(Ease::Linear);
  // The kill left the position at (50, -25). Only y is tweened, so x stays at 50.
  tweens.AnchoredMoveY(widget, 25, 1.0f).SetEase(Ease::Linear);
  Step(1.0f);
  EXPECT_TRUE(widget.color == Color::Black());
  EXPECT_TRUE(widget.anchored == Vector2(50, 25));
}

TEST_F(TweenShortcutsTest, TransformsMoveAndScale) {
  GameObject& parent = world.CreateObject("Parent");
  parent.GetTransform().SetPosition({10, 0, 0});
  // Passing false keeps the local position, so the child begins at world x = 10 and the move to 20
  // is at 15 halfway.
  transform.SetParent(&parent.GetTransform(), false);
  tweens.Move(transform, {20, 4, 0}, 1.0f).SetEase(Ease::Linear);
  tweens.Scale(transform, 3.0f, 1.0f).SetEase(Ease::Linear);
  Step(0.5f);
  EXPECT_TRUE(transform.Position() == Vector3(15, 2, 0));
  EXPECT_TRUE(transform.LocalScale() == Vector3(2, 2, 2));
  // Killing with true finishes the move first, leaving local (10, 4, 0) under the parent. Half of
  // the way from y = 4 to -2 is then 1.
  tweens.Kill(&transform, true);
  tweens.LocalMoveY(transform, -2, 1.0f).SetEase(Ease::Linear);
  Step(0.5f);
  EXPECT_TRUE(transform.LocalPosition() == Vector3(10, 1, 0));
  tweens.Kill(&transform);
  tweens.Move(transform, {0.4f, 0.6f, 2.5f}, 1.0f, true).SetEase(Ease::Linear);
  Step(1.0f);
  EXPECT_TRUE(transform.Position().Exactly({0, 1, 2}));  // snapped, halves to even
}

TEST_F(TweenShortcutsTest, APunchSwingsOutAndBackAndEndsWhereItBegan) {
  transform.SetLocalPosition({1, 1, 1});
  // The last argument scales the swings back: at 0.375 s the offset is 2 * 0.625 * -0.5, so y is
  // 0.375, against 2.75 at the first peak.
  tweens.PunchPosition(transform, {0, 2, 0}, 1.0f, 4, 0.5f).SetEase(Ease::Linear);
  // Four swings over a second: out at 0.125 s, back at 0.375 s, shrinking.
  struct Case {
    // Steps add up, so the samples fall at 0.125, 0.375 and 1 s.
    float step, y;
  } cases[] = {{0.125f, 1.0f + 2.0f * 0.875f}, {0.25f, 1.0f + 2.0f * 0.625f * -0.5f}, {0.625f, 1.0f}};
  for (const Case& c : cases) {
    Step(c.step);
    EXPECT_NEAR(transform.LocalPosition().y, c.y, 1e-5f);
    EXPECT_FLOAT_EQ(transform.LocalPosition().x, 1.0f);
  }
}

TEST_F(TweenShortcutsTest, AShakeStaysWithinItsStrengthFadesAndEndsWhereItBegan) {
  transform.SetLocalPosition({5, 5, 5});
  const Vector3 strength{1, 2, 0};
  tweens.ShakePosition(transform, 1.0f, strength, 10, 90.0f).SetEase(Ease::Linear);
  // The first six samples are early ones; the comparison skips eight of the late ones, setting
  // 0.05 to 0.3 s against 0.75 to 1 s.
  std::vector<float> early, late;
  for (int i = 0; i < 20; ++i) {
    Step(0.05f);
    const Vector3 offset = transform.LocalPosition() - Vector3(5, 5, 5);
    EXPECT_LE(std::abs(offset.x), strength.x + 1e-5f);
    EXPECT_LE(std::abs(offset.y), strength.y + 1e-5f);
    EXPECT_FLOAT_EQ(offset.z, 0.0f);
    (i < 6 ? early : late).push_back(offset.Magnitude());
  }
  EXPECT_TRUE(transform.LocalPosition() == Vector3(5, 5, 5));
  // Fading out: the late offsets are smaller than the early ones.
  EXPECT_LT(*std::max_element(late.begin() + 8, late.end()), *std::max_element(early.begin(), early.end()));

  // The same seed shakes the same way.
  auto path = [](std::uint64_t seed) {
    // A fresh world per run, seeded before the shake starts, leaves the seed as the only
    // difference between paths.
    test::EngineHarness h;
    h.world.Random().InitState(seed);
    h.world.Time().SetMaximumDeltaTime(10.0f);
    Transform& t = h.world.CreateObject("Camera").GetTransform();
    Tweens::Of(h.world).ShakeRotation(t, 1.0f, {0, 30, 0}, 5, 45.0f, false);
    std::vector<float> seen;
    for (int i = 0; i < 5; ++i) {
      h.driver.Step(0.1f);
      seen.push_back(t.LocalEulerAngles().y);
    }
    h.world.DestroyAllObjects();
    return seen;
  };
  // The floats are compared exactly, so a repeat must match bit for bit.
  EXPECT_EQ(path(7), path(7));
  EXPECT_NE(path(7), path(8));
}

TEST_F(TweenShortcutsTest, TweensOfADestroyedWidgetStopTouchingIt) {
  Tween t = tweens.Fade(static_cast<ColorTarget&>(widget), 0.0f, 1.0f);
  bool killed = false;
  t.OnKill([&] { killed = true; });
  Step(0.25f);
  world.Destroy(object);  // at the end of the next frame
  Step(0.25f);
  // Destruction is deferred, so a further frame is needed for the tween to notice. Only 0.75 s of
  // its 1 s has passed, so the kill cannot come from completion.
  Step(0.25f);
  EXPECT_TRUE(killed);
  EXPECT_FALSE(t.IsActive());
}

}  // namespace
}  // namespace cairn::engine
