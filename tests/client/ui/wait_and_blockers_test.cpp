/*
 * Checks the widgets that make the player wait or hold back touches: the wait window, the icon
 * spinner, the modal blocker with its hole, and the lock on a single element. Time moves only
 * through RunFor, StepFrames and taps, so a timing check rests on the seconds stepped before it.
 * The blocker and the lock are assembled on objects that are switched off and are switched on
 * last, so that they start with their references in place.
 */
#include <gtest/gtest.h>

#include "client/ui/modal_blocker.h"
#include "client/ui/wait_view.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "core/events/client_events.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "engine/async/task.h"
#include "engine/render/material.h"
#include "engine/resources/asset.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "tests/engine/ui/widget_builders.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui {
namespace {

// The handler and GetLifetime are public because the event binding calls them from outside the
// class.
class WaitAndBlockersTest : public testsupport::UiTest {
 public:
  void OnLongWait(const LongShowingWaitView&) { ++longWaits; }
  const Lifetime& GetLifetime() const { return lifetime_; }
  int longWaits = 0;
  Lifetime lifetime_;
};

TEST_F(WaitAndBlockersTest, TheWaitViewReportsALongWaitOnceAndAPlainShowNever) {
  // The body of a TEST_F runs in a class derived from the fixture. The cast gives the binding the
  // very type that declares the handler.
  game.Root().GameEvents().SubscribeTo(BindEventHandler<&WaitAndBlockersTest::OnLongWait>(static_cast<WaitAndBlockersTest*>(this)));
  Windows().Show(WaitViewShowParams(true, 15.0f), false);
  // The limit is 15 seconds: 14.9 stay just short of it, the next second crosses it, and 20 more
  // must not bring a second report.
  RunFor(14.9f, 0.1f);
  EXPECT_EQ(longWaits, 0);
  RunFor(1.0f, 0.1f);
  RunFor(20.0f, 0.5f);
  EXPECT_EQ(longWaits, 1);
  Windows().Hide<WaitView>();
  // Shown without parameters, the view must not go on using the limit of the earlier show, so 30
  // seconds pass unreported.
  Windows().Show<WaitView>();
  RunFor(30.0f, 0.5f);
  EXPECT_EQ(longWaits, 1);
  EXPECT_NE(windowEvents.front(), "");
}

TEST_F(WaitAndBlockersTest, TheWaitViewsWheelTurnsClockwiseWithTheGamePaused) {
  // Scaled time stands still at 0, so the wheel can only turn if it runs on unscaled time.
  world.Time().SetTimeScale(0.0f);
  WaitView& view = Windows().Show<WaitView>();
  engine::Transform& wheel = view.GetTransform().GetChild(0);
  RunFor(0.25f, 0.05f);
  // A quarter of a second makes 90 degrees, and clockwise is negative about z, so -90 reads as
  // 270.
  EXPECT_NEAR(wheel.LocalEulerAngles().z, 270.0f, 1.0f);  // 360 a second, clockwise
}

TEST_F(WaitAndBlockersTest, AnIconShowsItsSpinnerUntilItsPictureHasLoaded) {
  engine::Canvas& canvas = engine::ui::CreateCanvas(world);
  engine::Image& icon = engine::test::Box(canvas.Rect(), "Icon", {0, 0}, {100, 100});
  engine::Image& spinner = engine::test::Box(canvas.Rect(), "Spinner", {0, 0}, {100, 100});
  WaitingUIUnit& unit = spinner.GetGameObject().AddComponent<WaitingUIUnit>();
  unit.SetImage(&spinner);
  AsyncSpriteChanger& changer = world.CreateObject("Changer").AddComponent<AsyncSpriteChanger>();
  changer.SetUp(&icon, &unit);
  // The test holds the completion source and thereby decides when the load ends; until then the
  // icon stays disabled and the spinner turns.
  async::TaskCompletionSource<std::shared_ptr<const engine::Sprite>> load;
  changer.ChangeSpriteAsync(load.GetTask());
  StepFrames(3);
  EXPECT_FALSE(icon.Enabled());
  EXPECT_NE(spinner.GetTransform().LocalEulerAngles().z, 0.0f);
  const auto sprite = std::make_shared<engine::Sprite>("wood_icon", nullptr, engine::Rect{0, 0, 64, 64});
  load.TrySetResult(sprite);
  // The frame lets the waiting code go on after the result has been set.
  StepFrames(1);
  EXPECT_TRUE(icon.Enabled());
  EXPECT_FALSE(unit.Enabled());
  EXPECT_EQ(icon.GetSprite(), sprite);
  unit.ChangeSprite(sprite);
  // The spinner's object now shows a real picture, so its rotation has to return to exactly 0 or
  // the picture would stand tilted.
  EXPECT_EQ(spinner.GetTransform().LocalEulerAngles().z, 0.0f);
}

TEST_F(WaitAndBlockersTest, TheBlockerHolePassesTouchesToWhatLiesBeneathAndItsMaterialDrawsTheHole) {
  engine::Canvas& canvas = engine::ui::CreateCanvas(world);
  // The button covers 440 to 640 across and 860 to 1060 up, so its centre (540, 960) is also the
  // centre of the blocker. It is created first and therefore lies beneath.
  engine::Image& target = engine::test::Box(canvas.Rect(), "Target button", {440, 860}, {200, 200});
  int clicks = 0;
  target.GetGameObject().AddComponent<engine::Button>().OnClick().AddListener([&] { ++clicks; });
  engine::Image& blocker = engine::test::Box(canvas.Rect(), "Blocker", {0, 0}, {1080, 1920}, engine::Color{0, 0, 0, 0.7f});
  engine::Image& hole = engine::test::Box(blocker.Rect(), "Hole", {0, 0}, {100, 100}, engine::Color{1, 1, 1, 0});
  hole.Rect().SetPivot({0.5f, 0.5f});
  hole.GetGameObject().AddComponent<ModalBlockerHole>();
  hole.GetGameObject().SetActive(false);
  blocker.GetGameObject().SetActive(false);
  ModalBlockerUI& ui = blocker.GetGameObject().AddComponent<ModalBlockerUI>();
  ui.SetUp(&hole.GetGameObject(), &blocker);
  blocker.GetGameObject().SetActive(true);

  Tap({540, 960});
  EXPECT_EQ(clicks, 0);  // blocked
  ui.ActivateHole(target.Rect(), 1.2f, 1.5f);
  EXPECT_TRUE(ui.IsHoleActive());
  // The figures follow from the target's 200 units: 200 x 1.5 = 300 is the size of the hole, three
  // times its own 100, hence the scale of 3 below. The radius is that 300 x 1.2 = 360. The centre
  // is zero because target and blocker share their middle.
  EXPECT_FLOAT_EQ(blocker.GetMaterial().GetFloat("_Radius"), 360.0f);
  EXPECT_FLOAT_EQ(blocker.GetMaterial().GetFloat("_ToAlphaLength"), 360.0f);
  EXPECT_EQ(blocker.GetMaterial().GetVector("_CenterPos"), (engine::Vector4{0, 0, 0, 0}));
  EXPECT_FLOAT_EQ(hole.GetTransform().LocalScale().x, 3.0f);
  Tap({540, 960});
  EXPECT_EQ(clicks, 1);
  // The hole reaches 150 to each side of 540, from 390 to 690, so 400 lies inside it but left of
  // the button's edge at 440.
  Tap({400, 960});  // in the hole beside the button: two hits only, nothing to pass to
  EXPECT_EQ(clicks, 1);
  ui.DeactivateHole();
  EXPECT_FALSE(ui.IsHoleActive());
  // A radius of 0 closes the hole in the picture as well as for touches.
  EXPECT_EQ(blocker.GetMaterial().GetFloat("_Radius"), 0.0f);
  ui.SetBackgroundAlpha(0.25f);
  EXPECT_EQ(blocker.GetColor(), (engine::Color{0, 0, 0, 0.25f}));
}

TEST_F(WaitAndBlockersTest, AnElementLockChangesItsLookOncePerChange) {
  engine::Canvas& canvas = engine::ui::CreateCanvas(world);
  engine::Image& element = engine::test::Box(canvas.Rect(), "Attack", {0, 0}, {200, 200});
  element.GetGameObject().SetActive(false);
  auto& button = element.GetGameObject().AddComponent<engine::Button>();
  auto& group = element.GetGameObject().AddComponent<engine::CanvasGroup>();
  engine::GameObject& lock = engine::test::Box(element.Rect(), "Lock", {0, 0}, {50, 50}).GetGameObject();
  UIElementBlocker& blocker = element.GetGameObject().AddComponent<UIElementBlocker>();
  blocker._lockImage = &lock;
  blocker._lockedAlpha = 0.4f;
  element.GetGameObject().SetActive(true);
  EXPECT_FALSE(blocker.IsLocked());
  // The blocker counts as unlocked from the start, so unlocking it then is no change and leaves
  // the lock image as it was built, switched on.
  EXPECT_TRUE(lock.ActiveSelf());  // the unlock at creation changed nothing
  blocker.SetIsLocked(true);
  EXPECT_FALSE(button.Interactable());
  EXPECT_FLOAT_EQ(group.GetAlpha(), 0.4f);
  // A foreign value serves as a probe: had the second lock applied its look again, the alpha would
  // be back at 0.4.
  group.SetAlpha(0.9f);
  blocker.SetIsLocked(true);
  EXPECT_FLOAT_EQ(group.GetAlpha(), 0.9f);
  blocker.SetIsLocked(false);
  EXPECT_TRUE(button.Interactable());
  EXPECT_FALSE(lock.ActiveSelf());
  // Unlocking sets full alpha and does not return to the 0.9 that stood there just before.
  EXPECT_FLOAT_EQ(group.GetAlpha(), 1.0f);
}

}  // namespace
}  // namespace cairn::ui
