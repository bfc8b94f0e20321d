/*
 * Checks how UI elements are placed, scaled, grouped, measured, clicked and animated, by setting
 * properties and comparing what is read back with numbers worked out by hand. The tests build
 * small trees under one canvas that covers a 1080 x 1920 screen. Most of them read results
 * straight after a change, with no frame between; the screen resize and the tweens need frames to
 * run first. Tables of cases reuse or add elements in a loop, with a trace naming the case that
 * failed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/resources/asset.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "support/engine/engine_harness.h"

namespace cairn::engine {
namespace {

// Absolute tolerance in pixels, field by field, so one failure still reports the other fields.
// Failures point at these lines, which is why looping callers add a trace.
void ExpectRect(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.width, expected.width, 1e-3f);
  EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// The sprite covers the whole texture. Pass whole numbers, as the texture's size is cut to
// integers. Each call makes a new sprite, so tests can compare pointers.
std::shared_ptr<const Sprite> MakeSprite(float width, float height) {
  auto texture = std::make_shared<Texture2D>("pic", static_cast<int>(width), static_cast<int>(height));
  return std::make_shared<Sprite>("pic", texture, Rect{0.0f, 0.0f, width, height});
}

class UiTreeTest : public test::EngineTest {
 protected:
  Canvas& canvas = ui::CreateCanvas(world);
  // Must stay declared after canvas, since members are initialised in order of declaration.
  RectTransform& root = canvas.Rect();
};

// The screen is 1080 x 1920; the canvas covers it at scale 1 with its pivot at the centre.
TEST_F(UiTreeTest, AnchorsPivotAndSizePlaceTheRectangleInScreenPixels) {
  struct Case {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    Rect expected;
  };
  // In "moved" the anchor point is 540, 960; adding 10, -20 and taking off half the size gives
  // 500, 915. When anchors are spread, the size delta is added to their span: 1080 - 20 = 1060
  // wide. The top strip's upper edge is 1920 - 10 = 1910, so it starts at 1830.
  const std::vector<Case> cases = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {490, 935, 100, 50}},
      {"moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, -20}, {100, 50}, {500, 915, 100, 50}},
      {"lower left pivot", {0, 0}, {0, 0}, {0, 0}, {5, 6}, {100, 50}, {5, 6, 100, 50}},
      {"upper right corner", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {200, 100}, {880, 1820, 200, 100}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20, 1060, 1880}},
      {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 80}, {0, 1830, 1080, 80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform& rect = ui::CreateElement(root, c.name);
    rect.SetAnchorMin(c.anchorMin);
    rect.SetAnchorMax(c.anchorMax);
    rect.SetPivot(c.pivot);
    rect.SetAnchoredPosition(c.anchored);
    rect.SetSizeDelta(c.sizeDelta);
    ExpectRect(rect.WorldRect(), c.expected);
    const auto corners = rect.GetWorldCorners();
    EXPECT_NEAR(corners[0].x, c.expected.x, 1e-3f);                     // lower left
    EXPECT_NEAR(corners[1].y, c.expected.y + c.expected.height, 1e-3f);  // upper left
    EXPECT_NEAR(corners[2].x, c.expected.x + c.expected.width, 1e-3f);   // upper right
    EXPECT_NEAR(corners[3].y, c.expected.y, 1e-3f);                      // lower right
  }
}

TEST_F(UiTreeTest, AChildFollowsItsParentsRectangle) {
  RectTransform& panel = ui::CreateElement(root, "Panel");
  // Centred on 540, 960, the panel spans x 340 to 740 and y 860 to 1060. The child is a strip 30
  // high along its lower edge and takes its width from the anchors, so its own size delta stays 0
  // across.
  panel.SetSizeDelta({400, 200});
  RectTransform& child = ui::CreateElement(panel, "Child");
  child.SetAnchorMin({0, 0});
  child.SetAnchorMax({1, 0});
  child.SetPivot({0, 0});
  child.SetSizeDelta({0, 30});
  ExpectRect(child.WorldRect(), {340, 860, 400, 30});

  panel.SetSizeDelta({600, 200});
  panel.SetAnchoredPosition({0, 100});
  ExpectRect(child.WorldRect(), {240, 960, 600, 30});
  EXPECT_NEAR(child.Size().x, 600.0f, 1e-3f);
}

// Corners are kept between changes, so each way a rectangle can come to lie elsewhere is
// read back at once, with no frame between.
TEST_F(UiTreeTest, WorldCornersFollowEveryChangeAtOnce) {
  GameObject& holder = world.CreateObject("Holder", &root.GetTransform());
  RectTransform& child = ui::CreateElement(world, "Child", &holder.GetTransform());
  child.SetAnchorMin({0, 0});
  child.SetAnchorMax({1, 1});
  // The holder is a plain object, so the anchors have nothing to span and the size is -20 each
  // way. WorldRect still gives a positive size, from the lower left corner 530, 950.
  child.SetSizeDelta({-20, -20});
  // No rectangle above it: it is its size delta across, about the canvas's centre.
  ExpectRect(child.WorldRect(), {530, 950, 20, 20});
  holder.GetTransform().SetLocalPosition({100, 0, 0});
  ExpectRect(child.WorldRect(), {630, 950, 20, 20});

  // A rectangle comes above it: the child spans it, less its size delta.
  RectTransform& frame = holder.AddComponent<RectTransform>();
  // The new rectangle is 100 x 100 and keeps the holder's shift, so it is centred on 640, 960 and
  // starts at 590, 910. The child lies 10 inside it on all sides.
  ExpectRect(child.WorldRect(), {600, 920, 80, 80});
  frame.SetSizeDelta({400, 200});  // which also puts the holder back at its anchors
  ExpectRect(child.WorldRect(), {350, 870, 380, 180});

  // Scaling works about the canvas's centre: 380 x 180 becomes 760 x 360, starting at 540 - 380 =
  // 160 and 960 - 180 = 780.
  root.GetTransform().SetLocalScale({2, 2, 2});
  ExpectRect(child.WorldRect(), {160, 780, 760, 360});
  root.GetTransform().SetLocalScale({1, 1, 1});
  child.SetPivot({0, 0});
  ExpectRect(child.WorldRect(), {340, 860, 380, 180});

  world.DestroyImmediate(frame);
  // The child keeps its place at 340, 860, where its pivot is now its lower left corner. Its size
  // is -20 each way again, so it reaches down and left from there, to 320, 840.
  ExpectRect(child.WorldRect(), {320, 840, 20, 20});
}

TEST_F(UiTreeTest, OffsetsMoveOneCornerAndSizeFollowsTheAnchors) {
  RectTransform& rect = ui::CreateElement(root, "R");
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({1, 1});
  rect.SetSizeDelta({0, 0});
  rect.SetOffsetMin({10, 20});
  // The upper right corner goes to 1050, 1880 and the lower left stays at 10, 20, which leaves
  // 1040 x 1860.
  rect.SetOffsetMax({-30, -40});
  ExpectRect(rect.WorldRect(), {10, 20, 1040, 1860});
  EXPECT_NEAR(rect.OffsetMin().x, 10.0f, 1e-3f);
  EXPECT_NEAR(rect.OffsetMax().y, -40.0f, 1e-3f);

  // The anchors still span 1080, so a width of 500 is stored as a size delta of 500 - 1080 = -580.
  rect.SetSizeWithCurrentAnchors(RectAxis::Horizontal, 500.0f);
  EXPECT_NEAR(rect.Size().x, 500.0f, 1e-3f);
  EXPECT_NEAR(rect.SizeDelta().x, -580.0f, 1e-3f);
}

TEST_F(UiTreeTest, TheScaleFactorTurnsCanvasUnitsIntoScreenPixels) {
  struct Case {
    const char* name;
    CanvasScaler::ScaleMode mode;
    Vector2 reference;
    float match;
    float expected;
  };
  // A match of 0 takes the ratio of widths, 1080 / 720 = 1.5, and 1 that of heights, 1920 / 960 =
  // 2. In between the ratios are blended as powers: 2 and 1 at 0.5 give the square root of 2,
  // where a plain average would give 1.5.
  const std::vector<Case> cases = {
      {"constant", CanvasScaler::ScaleMode::ConstantPixelSize, {800, 600}, 0.0f, 1.0f},
      {"by width", CanvasScaler::ScaleMode::ScaleWithScreenSize, {720, 1280}, 0.0f, 1.5f},
      {"by height", CanvasScaler::ScaleMode::ScaleWithScreenSize, {1080, 960}, 1.0f, 2.0f},
      {"between", CanvasScaler::ScaleMode::ScaleWithScreenSize, {540, 1920}, 0.5f, 1.41421356f},
  };
  CanvasScaler& scaler = canvas.GetGameObject().AddComponent<CanvasScaler>();
  RectTransform& box = ui::CreateElement(root, "Box");
  box.SetAnchoredPosition({10, 0});
  box.SetSizeDelta({100, 100});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scaler.SetUiScaleMode(c.mode);
    scaler.SetReferenceResolution(c.reference);
    scaler.SetMatchWidthOrHeight(c.match);
    EXPECT_NEAR(canvas.ScaleFactor(), c.expected, 1e-4f);
    EXPECT_NEAR(root.Size().x, 1080.0f / c.expected, 1e-2f);
    // Still centred on the screen, ten canvas units to the right, a hundred units wide.
    ExpectRect(box.WorldRect(), {540.0f + (10.0f - 50.0f) * c.expected, 960.0f - 50.0f * c.expected,
                                 100.0f * c.expected, 100.0f * c.expected});
  }
  EXPECT_THROW(scaler.SetReferenceResolution({0, 600}), std::invalid_argument);
}

TEST_F(UiTreeTest, TheCanvasFollowsTheScreenInTheLayoutPhase) {
  canvas.GetGameObject().AddComponent<CanvasScaler>().SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  canvas.GetGameObject().GetComponent<CanvasScaler>()->SetReferenceResolution({1080, 1920});
  RectTransform& full = ui::CreateElement(root, "Full");
  full.SetAnchorMin({0, 0});
  full.SetAnchorMax({1, 1});
  full.SetSizeDelta({0, 0});
  app.Screen().SetSize(2160, 3840);
  // A changed screen size is taken up during a frame, so the step must come before the reads. Both
  // ratios are 2 here, so the match setting makes no difference.
  Step();
  EXPECT_NEAR(canvas.ScaleFactor(), 2.0f, 1e-5f);
  ExpectRect(full.WorldRect(), {0, 0, 2160, 3840});
}

TEST_F(UiTreeTest, CanvasGroupsNest) {
  RectTransform& outer = ui::CreateElement(root, "Outer");
  RectTransform& inner = ui::CreateElement(outer, "Inner");
  RectTransform& leaf = ui::CreateElement(inner, "Leaf");
  CanvasGroup& a = outer.GetGameObject().AddComponent<CanvasGroup>();
  CanvasGroup& b = inner.GetGameObject().AddComponent<CanvasGroup>();
  // The settings of the outer group a and the inner group b, then what the leaf below both should
  // get. Alphas multiply, 0.5 x 0.4 = 0.2, unless b ignores its parents or a is disabled, which
  // leaves b's 0.4. The loop writes all of them for each case, so nothing carries over.
  struct Case {
    const char* name;
    float alphaA, alphaB;
    bool interactableA, blocksA, ignoreB, enabledA;
    float alpha;
    bool interactable, raycasts;
  };
  const std::vector<Case> cases = {
      {"defaults", 1.0f, 1.0f, true, true, false, true, 1.0f, true, true},
      {"alphas multiply", 0.5f, 0.4f, true, true, false, true, 0.2f, true, true},
      {"outer not interactable", 1.0f, 1.0f, false, true, false, true, 1.0f, false, true},
      {"outer lets rays through", 1.0f, 1.0f, true, false, false, true, 1.0f, true, false},
      {"inner ignores the outer", 0.5f, 0.4f, false, false, true, true, 0.4f, true, true},
      {"disabled outer counts not", 0.5f, 0.4f, false, false, false, false, 0.4f, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    a.SetAlpha(c.alphaA);
    b.SetAlpha(c.alphaB);
    a.SetInteractable(c.interactableA);
    a.SetBlocksRaycasts(c.blocksA);
    b.SetIgnoreParentGroups(c.ignoreB);
    a.SetEnabled(c.enabledA);
    EXPECT_NEAR(CanvasGroup::GroupAlpha(leaf.GetGameObject()), c.alpha, 1e-6f);
    EXPECT_EQ(CanvasGroup::AllowsInteraction(leaf.GetGameObject()), c.interactable);
    EXPECT_EQ(CanvasGroup::AllowsRaycasts(leaf.GetGameObject()), c.raycasts);
  }
  a.SetAlpha(3.0f);
  EXPECT_EQ(a.GetAlpha(), 1.0f);
}

TEST_F(UiTreeTest, ImagesShowTheOverrideSpriteAndKeepTheirFillInRange) {
  Image& image = ui::CreateElement(root, "Icon").GetGameObject().AddComponent<Image>();
  const auto plain = MakeSprite(64, 32);
  const auto special = MakeSprite(16, 16);
  image.SetSprite(plain);
  EXPECT_EQ(image.ActiveSprite(), plain);
  image.SetOverrideSprite(special);
  EXPECT_EQ(image.ActiveSprite(), special);
  // Clearing the override brings the plain sprite back, so the native size is its 64 x 32 and not
  // 16 x 16.
  image.SetOverrideSprite(nullptr);
  image.SetNativeSize();
  EXPECT_NEAR(image.Rect().Size().x, 64.0f, 1e-4f);
  EXPECT_NEAR(image.Rect().Size().y, 32.0f, 1e-4f);

  for (const auto& [given, kept] : std::vector<std::pair<float, float>>{{0.25f, 0.25f}, {-1.0f, 0.0f}, {2.0f, 1.0f}}) {
    image.SetFillAmount(given);
    EXPECT_EQ(image.GetFillAmount(), kept) << given;
  }
  // NaN fails every ordered comparison, so a simple clamp could let it through; it has to end as
  // 0.
  image.SetFillAmount(std::nanf(""));
  EXPECT_EQ(image.GetFillAmount(), 0.0f);
}

TEST_F(UiTreeTest, PreserveAspectFitsTheSpriteInsideItsRectangle) {
  struct Case {
    const char* name;
    Vector2 sprite, size, pivot;
    bool preserve;
    Rect drawn;  // in the rectangle's own space
  };
  // The sprite is scaled by the smaller of the two ratios: 64 x 32 in 100 x 100 becomes 100 x 50.
  // The pivot shares out the space left over, so a middle pivot puts the lower edge at -25 and a
  // lower left one keeps the corner at 0, 0.
  const std::vector<Case> cases = {
      {"off", {64, 32}, {100, 100}, {0.5f, 0.5f}, false, {-50, -50, 100, 100}},
      {"wide sprite in a square", {64, 32}, {100, 100}, {0.5f, 0.5f}, true, {-50, -25, 100, 50}},
      {"tall sprite in a square", {32, 64}, {100, 100}, {0.5f, 0.5f}, true, {-25, -50, 50, 100}},
      {"kept at a lower left pivot", {32, 64}, {100, 100}, {0, 0}, true, {0, 0, 50, 100}},
      {"same aspect", {50, 25}, {200, 100}, {0.5f, 0.5f}, true, {-100, -50, 200, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image& image = ui::CreateElement(root, c.name).GetGameObject().AddComponent<Image>();
    image.SetSprite(MakeSprite(c.sprite.x, c.sprite.y));
    image.Rect().SetSizeDelta(c.size);
    image.Rect().SetPivot(c.pivot);
    image.SetPreserveAspect(c.preserve);
    ExpectRect(image.DrawnRect(), c.drawn);
  }
}

TEST_F(UiTreeTest, TextsAreMeasuredWithTheTextGenerator) {
  Text& text = ui::CreateElement(root, "Label").GetGameObject().AddComponent<Text>();
  text.Rect().SetSizeDelta({200, 40});
  text.SetFontSize(20);
  text.SetText("Wood");
  const float shortWidth = text.PreferredWidth();
  text.SetText("Wood and stone and more wood");
  EXPECT_GT(text.PreferredWidth(), shortWidth);
  // The preferred width is that of the text on one line, so it may exceed the rectangle's 200.
  EXPECT_GT(text.PreferredWidth(), 200.0f);
  // Wrapped in its 200 pixels the long text takes more lines than one.
  text.SetText("Wood");
  const float oneLine = text.PreferredHeight();
  text.SetText("Wood and stone and more wood");
  EXPECT_GT(text.PreferredHeight(), oneLine * 1.5f);

  // The long text is still set and is too big at size 20 for 200 x 40, so best fit must shrink it.
  // A single letter then goes back to the maximum.
  text.SetResizeTextForBestFit(true);
  text.SetResizeTextMinSize(6);
  text.SetResizeTextMaxSize(20);
  EXPECT_LT(text.CachedFontSize(), 20);
  EXPECT_TRUE(text.Layout().Fits);
  text.SetText("W");
  EXPECT_EQ(text.CachedFontSize(), 20);
}

TEST_F(UiTreeTest, ButtonListenersCanBeReplacedAndRemoved) {
  Button& button = ui::CreateElement(root, "Ok").GetGameObject().AddComponent<Button>();
  std::vector<std::string> calls;
  const auto first = button.OnClick().AddListener([&] { calls.push_back("first"); });
  // Empties the list while Press is going through it. The third listener must still run this time,
  // and a second press must find nobody.
  button.OnClick().AddListener([&] {
    calls.push_back("second, removes all");
    button.OnClick().RemoveAllListeners();
  });
  button.OnClick().AddListener([&] { calls.push_back("third"); });
  button.Press();
  // Removing during a click takes effect from the next one.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second, removes all", "third"}));
  button.Press();
  EXPECT_EQ(calls.size(), 3u);
  EXPECT_FALSE(button.OnClick().RemoveListener(first));

  calls.clear();
  const auto id = button.OnClick().AddListener([&] { calls.push_back("again"); });
  struct Case {
    const char* name;
    bool interactable, groupInteractable, enabled;
    bool clicks;
  };
  CanvasGroup& group = root.GetGameObject().AddComponent<CanvasGroup>();
  // A click needs all three switches on, so each of the last three cases turns off just one.
  for (const Case& c : std::vector<Case>{{"interactable", true, true, true, true},
                                         {"switched off", false, true, true, false},
                                         {"group says no", true, false, true, false},
                                         {"disabled", true, true, false, false}}) {
    SCOPED_TRACE(c.name);
    calls.clear();
    button.SetInteractable(c.interactable);
    group.SetInteractable(c.groupInteractable);
    button.SetEnabled(c.enabled);
    button.Press();
    EXPECT_EQ(calls.size(), c.clicks ? 1u : 0u);
  }
  EXPECT_TRUE(button.OnClick().RemoveListener(id));
  EXPECT_EQ(button.OnClick().ListenerCount(), 0u);
}

TEST_F(UiTreeTest, WidgetsAreTweenTargets) {
  Image& image = ui::CreateElement(root, "Bar").GetGameObject().AddComponent<Image>();
  Text& text = ui::CreateElement(root, "Label").GetGameObject().AddComponent<Text>();
  CanvasGroup& group = root.GetGameObject().AddComponent<CanvasGroup>();
  RectTransform& moved = image.Rect();
  image.SetFillAmount(0.0f);
  Tweens& tweens = Tweens::Of(world);
  tweens.FillAmount(image, 1.0f, 0.5f);
  // The casts pick which Fade is meant: one changes the alpha within the text's colour, the other
  // the group's own alpha.
  tweens.Fade(static_cast<ColorTarget&>(text), 0.0f, 0.5f);
  tweens.Fade(static_cast<AlphaTarget&>(group), 0.25f, 0.5f);
  tweens.AnchoredMove(moved, {100, 50}, 0.5f);
  // Runs twice as long as the tweens last, so the exact comparisons below see end values.
  RunFor(1.0f);
  EXPECT_EQ(image.GetFillAmount(), 1.0f);
  EXPECT_EQ(text.GetColor().a, 0.0f);
  EXPECT_EQ(group.GetAlpha(), 0.25f);
  // The default 100 x 100 box is now centred on 640, 1010.
  ExpectRect(moved.WorldRect(), {590, 960, 100, 100});
}

}  // namespace
}  // namespace cairn::engine
