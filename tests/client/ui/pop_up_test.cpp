/*
 * Checks the timed and switched parts of the UI: pop-ups that slide a panel over a fading
 * background, an image fade with a callback, and a panel with an open and a closed look. The
 * pop-up tests that move a panel build it with MakePopUp on the shared canvas, call ShowWindow or
 * DisableWindow, then run time on and read positions, colours and active flags. The fade is
 * stepped in chosen frame lengths, and the panel is driven by taps on its buttons.
 */
#include "client/ui/pop_up.h"

#include <gtest/gtest.h>

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "tests/engine/ui/widget_builders.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui {
namespace {

class PopUpTest : public testsupport::UiTest {
 protected:
  // Serves both pop-up classes, this namespace's PopUp and the older cairn::PopUp, which take the
  // same settings. They must be filled in before the first ShowWindow, as the slide needs the
  // panel and its points. The hidden point, y = -700, puts the 600 high panel wholly below the
  // shown area.
  template <class P>
  P& MakePopUp(bool disableAtEnd, bool destroyAtEnd) {
    engine::Image& back = engine::test::Box(canvas.Rect(), "PopUp", {0, 0}, {1080, 1920});
    engine::Image& panel = engine::test::Box(back.Rect(), "Panel", {240, 660}, {600, 600});
    P& popUp = back.GetGameObject().AddComponent<P>();
    auto& settings = popUp.Settings();
    settings.PanelToMove = &panel.Rect();
    settings.BackgroundImage = &back;
    settings.DisableAtEnd = disableAtEnd;
    settings.DestroyAtEnd = destroyAtEnd;
    settings.HidePos = {240, -700};
    settings.BetweenPos = {240, 900};
    settings.ShowPos = {240, 660};
    return popUp;
  }
  engine::Canvas& canvas = engine::ui::CreateCanvas(world);
};

TEST_F(PopUpTest, APopUpSlidesInOnUnscaledTimeEndingExactlyOnItsPointTheOlderOneOnGameTime) {
  // With game time standing still, only a pop-up that runs on unscaled time can move, which tells
  // the two classes apart.
  world.Time().SetTimeScale(0.0f);
  PopUp& popUp = MakePopUp<PopUp>(true, false);
  cairn::PopUp& older = MakePopUp<cairn::PopUp>(true, false);
  popUp.ShowWindow();  // before its start step: still from the hidden point
  older.ShowWindow();
  StepFrames(1);
  EXPECT_LT(popUp.Settings().PanelToMove->GetAnchoredPosition().y, 0.0f);
  RunFor(0.25f);
  EXPECT_EQ(popUp.Settings().PanelToMove->GetAnchoredPosition(), (engine::Vector2{240, 660}));
  EXPECT_FLOAT_EQ(popUp.Settings().BackgroundImage->GetColor().a, 0.75f);
  EXPECT_EQ(older.Settings().PanelToMove->GetAnchoredPosition(), (engine::Vector2{240, -700}));
}

TEST_F(PopUpTest, TheWayOutEndsAsTheSettingsSay) {
  PopUp& disabled = MakePopUp<PopUp>(true, false);
  PopUp& kept = MakePopUp<PopUp>(false, false);
  PopUp& destroyed = MakePopUp<PopUp>(false, true);
  // The Ref turns false once its pop-up is destroyed, so the end of the test can ask about it
  // without touching the plain reference, which dangles by then.
  engine::Ref<PopUp> gone(&destroyed);
  for (PopUp* p : {&disabled, &kept, &destroyed}) p->ShowWindow();
  RunFor(0.3f);
  for (PopUp* p : {&disabled, &kept, &destroyed}) p->DisableWindow();
  RunFor(0.3f);
  EXPECT_FALSE(disabled.GetGameObject().ActiveSelf());
  EXPECT_TRUE(kept.GetGameObject().ActiveSelf());
  EXPECT_EQ(kept.Settings().BackgroundImage->GetColor().a, 0.0f);
  EXPECT_EQ(kept.Settings().PanelToMove->GetAnchoredPosition(), (engine::Vector2{240, -700}));
  EXPECT_FALSE(gone);
}

TEST_F(PopUpTest, APopUpWithoutItsPanelSaysSoOnceAndNeverMoves) {
  engine::GameObject& object = world.CreateObject("Bare");
  PopUp& popUp = object.AddComponent<PopUp>();
  popUp.ShowWindow();
  StepFrames(20);
  popUp.DisableWindow();
  StepFrames(20);
  EXPECT_TRUE(object.ActiveSelf());
  // Exactly one message after both a show and a hide and 40 frames: the missing panel is not
  // reported again each frame or call.
  EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"Panel To PopUp menu name Bare do not set"}));
}

TEST_F(PopUpTest, AFadeCallsBackOnceInTheFirstFrameAfterItsTime) {
  engine::Image& image = engine::test::Box(canvas.Rect(), "Fade", {0, 0}, {1080, 1920}, engine::Color{0, 0, 0, 0});
  FadeView& fade = image.GetGameObject().AddComponent<FadeView>();
  fade.SetFadeImage(&image);
  int ended = 0;
  fade.Show(1.0f, [&] { ++ended; }, FadeView::FadeType::FadeIn);
  // 8 * 0.125 adds up to exactly 1 in binary floating point, so this tests the boundary itself:
  // the fade ends only when more than its time has passed.
  StepFrames(8, 0.125f);  // exactly 1 s: not yet over
  EXPECT_EQ(ended, 0);
  // One frame would be enough for the callback; the other four would show it being called again.
  StepFrames(5, 0.125f);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(image.GetColor(), (engine::Color{0, 0, 0, 1}));
  fade.Show(0.5f, [&] { ++ended; }, FadeView::FadeType::FadeOut);
  StepFrames(10, 0.1f);
  EXPECT_EQ(ended, 2);
  EXPECT_EQ(image.GetColor().a, 0.0f);
  // An empty callback is refused with an exception when the fade is started, not when it ends.
  EXPECT_THROW(fade.Show(1.0f, {}, FadeView::FadeType::FadeIn), std::invalid_argument);
}

class CountingPanel final : public HiddenPanel {
 public:
  int Opened = 0;
  int Closed = 0;

 protected:
  void OnOpen() override { ++Opened; }
  void OnClose() override { ++Closed; }
};

TEST_F(PopUpTest, AHiddenPanelSwitchesLooksByItsButtons) {
  engine::Image& open = engine::test::Box(canvas.Rect(), "Open look", {100, 100}, {400, 400});
  engine::Image& closed = engine::test::Box(canvas.Rect(), "Closed look", {600, 100}, {400, 400});
  engine::Image& openButton = engine::test::Box(closed.Rect(), "Open", {0, 0}, {200, 200});
  engine::Image& closeButton = engine::test::Box(open.Rect(), "Close", {0, 0}, {200, 200});
  CountingPanel& panel = world.CreateObject("Panel").AddComponent<CountingPanel>();
  panel.SetUp(&open.GetGameObject(), &closed.GetGameObject(), &openButton.GetGameObject().AddComponent<engine::Button>(),
              &closeButton.GetGameObject().AddComponent<engine::Button>());
  // Wired when woken: a panel made by hand wakes at once, so it is set up through a copy.
  CountingPanel& copy = world.Instantiate(panel);
  // The original goes before the first tap, so only the copy is left to answer the buttons. They
  // lie under the canvas, not under the panel, and so outlive it.
  world.DestroyImmediate(panel.GetGameObject());
  TapOn(openButton.Rect());
  EXPECT_TRUE(copy.IsOpen());
  EXPECT_FALSE(closed.GetGameObject().ActiveSelf());
  copy.Open();
  // The tap opened it once and the direct call counts again: Open runs OnOpen even when the panel
  // is already open.
  EXPECT_EQ(copy.Opened, 2);
  TapOn(closeButton.Rect());
  EXPECT_FALSE(copy.IsOpen());
  EXPECT_EQ(copy.Closed, 1);
}

}  // namespace
}  // namespace cairn::ui
