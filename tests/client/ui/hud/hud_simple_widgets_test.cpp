// The HUD's small view pieces: the extra-content button through taps, the text fade, and the
// glint's play, restart and stop.

#include "client/ui/hud/hud_simple_widgets.h"

#include <gtest/gtest.h>

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "tests/engine/ui/widget_builders.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui::hud {
namespace {

// Each test gets a fresh canvas in the fixture's world and puts its own widgets under one 1080 by
// 1920 box, so the positions in the tests are relative to that box.
class HudSimpleWidgetsTest : public testsupport::UiTest {
 protected:
  HudSimpleWidgetsTest() {
    engine::Canvas& canvas = engine::ui::CreateCanvas(world);
    root = &engine::test::Box(canvas.Rect(), "Hud", {0, 0}, {1080, 1920}, engine::Color{0.2f, 0.3f, 0.3f, 1}).Rect();
  }
  engine::RectTransform* root = nullptr;
};

TEST_F(HudSimpleWidgetsTest, TheExtraContentOpensOnATapClosesOnItsCloseButtonAndWithTheButton) {
  engine::Image& face = engine::test::Box(*root, "More", {100, 100}, {200, 100});
  face.GetGameObject().AddComponent<engine::Button>();
  // The panel starts at 300 while the button ends at 100 + 100 = 200, so the open panel doesn't
  // cover the button.
  engine::Image& panel = engine::test::Box(*root, "Panel", {100, 300}, {600, 600});
  engine::Image& close = engine::test::Box(panel.Rect(), "Close", {500, 500}, {100, 100});
  close.GetGameObject().AddComponent<engine::Button>();
  // Hidden first, so that finding it active later can only be the work of the tap.
  panel.GetGameObject().SetActive(false);
  auto& more = face.GetGameObject().AddComponent<AdditionalContentButton>();
  more._additionalContent = &panel.GetGameObject();
  more._closeBtn = close.GetGameObject().GetComponent<engine::Button>();
  Step();

  TapOn(face.Rect());
  EXPECT_TRUE(panel.GetGameObject().ActiveSelf());
  TapOn(close.Rect());
  EXPECT_FALSE(panel.GetGameObject().ActiveSelf());
  // The close button has just hidden the panel; it must be open again or the last check would pass
  // without testing anything.
  more.ChangeContentVisibility(true);
  // The panel is a child of the root, not of the button, and ActiveSelf reads its own flag, so the
  // component itself has to hide it.
  face.GetGameObject().SetActive(false);
  EXPECT_FALSE(panel.GetGameObject().ActiveSelf()) << "hidden with the button";
}

TEST_F(HudSimpleWidgetsTest, TheTextFadesInAndAnEmptyTextLeavesTheLabelAsItWas) {
  engine::Text& label = engine::test::Label(engine::test::Placed(*root, "Message", {100, 900}, {800, 100}), "before");
  auto& effect = label.GetGameObject().AddComponent<UIAlphaTextEffect>();
  effect._text = &label;
  effect._alphaChangeDuration = 0.4f;
  effect.SetupAndStart("");
  EXPECT_EQ(label.GetText(), "before");
  EXPECT_EQ(label.GetColor().a, 1.0f);

  effect.SetupAndStart("Saved");
  EXPECT_EQ(label.GetText(), "Saved");
  EXPECT_EQ(label.GetColor().a, 0.0f);
  // Half of the 0.4 second fade; the wide band leaves room for frame steps and easing.
  RunFor(0.2f);
  EXPECT_GT(label.GetColor().a, 0.2f);
  EXPECT_LT(label.GetColor().a, 0.8f);
  RunFor(0.3f);
  EXPECT_FLOAT_EQ(label.GetColor().a, 1.0f);
  effect.SetupAndStart("Again");
  EXPECT_EQ(label.GetColor().a, 0.0f) << "the same fade runs again from the start";
  RunFor(0.5f);
  EXPECT_FLOAT_EQ(label.GetColor().a, 1.0f);
}

TEST_F(HudSimpleWidgetsTest, TheGlintPlaysOnWithoutAJumpRestartsOnAskAndStopsAtItsStart) {
  engine::Image& bar = engine::test::Box(*root, "Bar", {100, 1200}, {600, 40});
  engine::RectTransform& glint = engine::test::Placed(bar.Rect(), "Glint", {0, 0}, {20, 40});
  glint.GetGameObject().SetActive(false);
  auto& shine = bar.GetGameObject().AddComponent<GlintProgressIndication>();
  shine._glint = &glint;
  shine._target = &bar.Rect();
  // The glint travels from -20 to the bar's width plus the offset, 600 + 20 = 620, in one second.
  shine._startGlintPosition = -20.0f;
  shine._endGlintOffset = 20.0f;
  shine._glintDuration = 1.0f;
  shine._glintDelay = 0.5f;
  shine._progress = &bar;
  shine._color1 = engine::Color{1, 1, 1, 1};
  shine._color2 = engine::Color{1, 0.8f, 0.2f, 1};
  shine._colorDuration = 0.5f;

  shine.Play(false);
  RunFor(0.5f);
  EXPECT_TRUE(glint.GetGameObject().ActiveSelf());
  const float halfway = glint.GetAnchoredPosition().x;
  EXPECT_GT(halfway, 100.0f);
  EXPECT_LT(halfway, 500.0f);
  // The glint is already running, so this call must leave it alone; a restart would throw it back
  // towards -20, below halfway.
  shine.Play(false);
  Step();
  EXPECT_GE(glint.GetAnchoredPosition().x, halfway) << "kept running";
  // With the earlier 0.5 seconds and one step, this passes the one-second run but stays within the
  // 0.5 second delay, so the glint is still resting at its end.
  RunFor(0.55f);
  EXPECT_NEAR(glint.GetAnchoredPosition().x, 620.0f, 1.0f) << "across the bar and its offset";

  shine.Play(true);
  Step();
  EXPECT_LT(glint.GetAnchoredPosition().x, 50.0f) << "restarted from its start";
  shine.Stop();
  // Read after the stop, so the comparison is about movement from here on; half a second of
  // running would show clearly.
  const float stopped = glint.GetAnchoredPosition().x;
  RunFor(0.5f);
  EXPECT_EQ(glint.GetAnchoredPosition().x, stopped) << "paused";
  EXPECT_FALSE(shine.GlintSequence().IsPlaying());
  EXPECT_FALSE(shine.ColorSequence().IsPlaying());
}

}  // namespace
}  // namespace cairn::ui::hud
