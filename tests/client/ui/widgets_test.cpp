/*
 * Builds small client widgets in the fixture's world and checks what they leave on the engine
 * components around them: text, colour, alpha, size, scale and active state. A test creates its
 * objects on the shared canvas or directly in the world, adds the widget under test and, where the
 * widget has them, fills its reference and tuning fields by hand. It then acts through a direct
 * call, a tap, or stepped frames, and reads the result back from the component the widget wrote
 * to. Changes that a widget picks up over time are checked after StepFrames or RunFor, immediate
 * ones straight after the call.
 */
#include "client/ui/ui_widgets.h"

#include <gtest/gtest.h>

#include <string>

#include "client/ui/safe_area_setter.h"
#include "client/ui/text_fitters.h"
#include "client/ui/time_format.h"
#include "engine/app/application.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "tests/client/ui/test_windows.h"
#include "tests/engine/ui/widget_builders.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui {
namespace {

// Stand-ins of the screens the view buttons switch between.
class ShopUI final : public test::RecordingWindow<ShopUI> {};
// Gets no template below: its opener merely counts, so no instance is ever built.
class QuestUI final : public test::RecordingWindow<QuestUI> {};
class DiaryUI final : public test::RecordingWindow<DiaryUI> {};

class WidgetsTest : public testsupport::UiTest {
 protected:
  // Initialised as a member, so it runs after the base fixture has set up the world and before the
  // test body starts.
  engine::Canvas& canvas = engine::ui::CreateCanvas(world);
};

// A count of zero switches the whole object off, while SetVisible(false) leaves it active and
// takes its alpha to 0. The two ways of hiding must stay apart.
TEST_F(WidgetsTest, ACounterShowsPositiveNumbersAndTurnsTransparentInPlace) {
  engine::RichText& label = engine::test::Placed(canvas.Rect(), "Badge", {0, 0}, {60, 60}).GetGameObject().AddComponent<engine::RichText>();
  CounterUnit& badge = label.GetGameObject().AddComponent<CounterUnit>();
  badge._text = &label;
  badge._canvasGroup = &label.GetGameObject().AddComponent<engine::CanvasGroup>();
  badge.Setup(0);
  EXPECT_FALSE(badge.GetGameObject().ActiveSelf());
  badge.Setup(5);
  EXPECT_TRUE(badge.GetGameObject().ActiveSelf());
  EXPECT_EQ(label.GetText(), "5");
  badge.SetVisible(false);
  EXPECT_TRUE(badge.GetGameObject().ActiveSelf());
  EXPECT_EQ(badge._canvasGroup->GetAlpha(), 0.0f);
}

TEST_F(WidgetsTest, ViewButtonsAreOnInTheirOwnScreenAndSwitchScreensThroughTheWindowManager) {
  WindowTypes& types = WindowTypes::Of(world);
  types.Register<ShopUI>();
  types.Register<QuestUI>();
  types.Register<DiaryUI>();
  int questOpens = 0;
  // The opener replaces the plain showing of the window, so a press on the quests button raises
  // questOpens and adds no "open QuestUI" to windowEvents.
  types.SetOpener(WindowType::Of<QuestUI>(), [&] { ++questOpens; });
  // The shop and the diary, each with a row of a shop and a quests button.
  const auto withButtons = [&](auto* tag, engine::Color color) {
    using W = std::remove_pointer_t<decltype(tag)>;
    const std::string name = WindowType::Of<W>().Name();
    // The colour is captured by value because the builder runs later, when the window is shown,
    // and the parameter of withButtons no longer exists by then.
    world.App().Resources().AddTemplate("UI/" + name, [color](engine::GameObject& root) {
      auto& rect = root.AddComponent<engine::RectTransform>();
      // Anchors from 0 to 1 with zero offsets stretch the root over its whole parent, which gives
      // the 1080 wide row its place.
      rect.SetAnchorMin({0, 0});
      rect.SetAnchorMax({1, 1});
      rect.SetOffsetMin({0, 0});
      rect.SetOffsetMax({0, 0});
      root.AddComponent<engine::Image>().SetColor(color);
      engine::RectTransform& row = engine::test::Placed(rect, "Buttons", {0, 0}, {1080, 200});
      row.GetGameObject().AddComponent<ViewButtonsGroup>();
      int i = 0;
      for (UIElementType type : {UIElementType::ShopBtn, UIElementType::QuestsBtn}) {
        // The faces start at 40 + 520 * 0 = 40 and 40 + 520 * 1 = 560. With a width of 480 the
        // second ends at 1040, inside the row and clear of the first, so a tap hits just one
        // button.
        engine::Image& face = engine::test::Box(row, "View button", {40.0f + 520.0f * static_cast<float>(i++), 20}, {480, 160});
        ViewButton& button = face.GetGameObject().AddComponent<ViewButton>();
        button._type = type;
        button._btn = &face.GetGameObject().AddComponent<engine::Button>();
        button._onState = &engine::test::Box(face.Rect(), "On", {0, 0}, {40, 40}).GetGameObject();
        button._offState = &engine::test::Box(face.Rect(), "Off", {440, 0}, {40, 40}).GetGameObject();
      }
      root.AddComponent<W>();
    });
  };
  // The null pointer is never dereferenced. It carries the window type into the generic lambda,
  // which strips the pointer to get W.
  withButtons(static_cast<ShopUI*>(nullptr), {0.6f, 0.5f, 0.2f, 1});
  withButtons(static_cast<DiaryUI*>(nullptr), {0.3f, 0.5f, 0.3f, 1});

  DiaryUI& diary = Windows().Show<DiaryUI>();
  StepFrames(1);  // laid out on the screen
  // The result follows the order in which the template added the buttons: index 0 is the shop's,
  // index 1 the quests'.
  auto buttons = diary.GetComponentsInChildren<ViewButton>();
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_TRUE(buttons[0]->_btn->Interactable());   // the shop's: off here
  EXPECT_FALSE(buttons[1]->_btn->Interactable());  // the quests': the diary is one of its screens
  EXPECT_TRUE(buttons[1]->_onState->ActiveSelf());
  TapOn(*buttons[0]->_btn->GetComponent<engine::RectTransform>());
  EXPECT_FALSE(Windows().IsActive<DiaryUI>());
  ShopUI* shop = Windows().Get<ShopUI>();
  ASSERT_NE(shop, nullptr);
  // The shop was created by the tap, so its buttons need a frame of layout before one of them can
  // be tapped.
  StepFrames(1);
  EXPECT_TRUE(Windows().IsActive<ShopUI>());
  auto shopButtons = shop->GetComponentsInChildren<ViewButton>();
  EXPECT_FALSE(shopButtons[0]->_btn->Interactable());
  EXPECT_FALSE(shopButtons[0]->_offState->ActiveSelf());
  TapOn(*shopButtons[1]->_btn->GetComponent<engine::RectTransform>());
  EXPECT_EQ(questOpens, 1);  // the quest family opens through its own operation
  // The shop closes even though the quest opener shows nothing in its place, and the quest window
  // itself leaves no event.
  EXPECT_EQ(windowEvents, (std::vector<std::string>{"open DiaryUI", "close DiaryUI", "open ShopUI", "close ShopUI"}));
}

TEST_F(WidgetsTest, ALabelFollowsItsButtonsEnabledLook) {
  engine::Image& face = engine::test::Box(canvas.Rect(), "Button", {0, 0}, {300, 100});
  auto& button = face.GetGameObject().AddComponent<engine::Button>();
  // The first colour is the enabled look, the second the disabled one, as the two checks below
  // show.
  button.SetColors({engine::Color{0.1f, 0.2f, 0.3f, 1}, engine::Color{0.5f, 0.5f, 0.5f, 0.5f}});
  engine::Text& label = engine::test::Label(face.Rect(), "Craft");
  label.GetGameObject().AddComponent<ButtonTextColor>();
  // The colour is there as soon as the component is added, with no frame stepped. The later change
  // is checked after a frame.
  EXPECT_EQ(label.GetColor(), (engine::Color{0.1f, 0.2f, 0.3f, 1}));
  button.SetInteractable(false);
  StepFrames(1);
  EXPECT_EQ(label.GetColor(), (engine::Color{0.5f, 0.5f, 0.5f, 0.5f}));
}

TEST_F(WidgetsTest, TextGraphicsAndWrappersWriteWhicheverLabelTheyHave) {
  engine::Text& plain = engine::test::Label(canvas.Rect(), "");
  engine::RichText& rich = engine::test::Placed(canvas.Rect(), "Rich", {0, 0}, {300, 60}).GetGameObject().AddComponent<engine::RichText>();
  TextGraphic graphic;
  // Without a target, reading gives an empty string instead of failing.
  EXPECT_FALSE(graphic.HasTarget());
  EXPECT_EQ(graphic.Text(), "");
  // One TextGraphic is pointed at a Text and then at a RichText, both passed as plain components,
  // so it has to find out itself which kind it holds.
  for (engine::Component* target : std::initializer_list<engine::Component*>{&plain, &rich}) {
    graphic.SetTarget(target);
    graphic.SetText("Stone axe");
    EXPECT_EQ(graphic.Text(), "Stone axe");
  }
  TMPTextWrapper& wrapper = rich.GetGameObject().AddComponent<TMPTextWrapper>();
  // Called through the base type, so the check covers the path of code that knows just a
  // TextWrapper.
  static_cast<TextWrapper&>(wrapper).SetupText("Raft");
  EXPECT_EQ(rich.GetText(), "Raft");
}

TEST_F(WidgetsTest, BestFitWrapperLeavesShortTextsAloneAndNeverGoesBelowBestFitsSize) {
  engine::Text& label = engine::test::Label(engine::test::Placed(canvas.Rect(), "Box", {100, 100}, {400, 120}), "", 40);
  label.SetResizeTextForBestFit(true);
  label.SetResizeTextMinSize(2);
  label.SetResizeTextMaxSize(40);
  TextBestFitWrapper& wrapper = label.GetGameObject().AddComponent<TextBestFitWrapper>();
  wrapper.SetupText("Axe");
  EXPECT_TRUE(label.ResizeTextForBestFit());  // drawn at the maximum: untouched

  // 200 times the ten characters of "driftwood " make 2000 characters, far too many for a 400 by
  // 120 box at size 40.
  std::string tooLong;
  for (int i = 0; i < 200; ++i) tooLong += "driftwood ";
  // Best fit is switched on again because the wrapper may have changed it. The size read below
  // must be the engine's own, taken before the wrapper acts, or it could not serve as the lower
  // bound.
  label.SetResizeTextForBestFit(true);
  label.SetText(tooLong);
  const int bestFit = label.CachedFontSize();
  wrapper.SetupText(tooLong);
  EXPECT_GE(label.CachedFontSize(), bestFit);
  EXPECT_GT(label.CachedFontSize(), 0);

  // Restored once more for the middle case, a text that is neither trivially short nor hopeless.
  // Its size must lie between best fit's own and the maximum of 40.
  label.SetResizeTextForBestFit(true);
  const std::string medium = "A long sentence about the driftwood raft that waits on the shore";
  label.SetText(medium);
  const int mediumBestFit = label.CachedFontSize();
  wrapper.SetupText(medium);
  EXPECT_GE(label.CachedFontSize(), mediumBestFit);
  EXPECT_LE(label.CachedFontSize(), 40);
}

TEST_F(WidgetsTest, ABackgroundFitsItsTextWithinBoundsAndRefitsOnlyOnChange) {
  engine::RectTransform& back = engine::test::Placed(canvas.Rect(), "Background", {100, 100}, {500, 100});
  engine::Text& label = engine::test::Label(back, "One line", 30);
  BGTextFitter& fitter = back.GetGameObject().AddComponent<BGTextFitter>();
  fitter._text = &label;
  fitter._controlAxes = BGTextFitter::Mode::Horizontal;
  fitter._padding = {40, 0};
  // The bound applies to the text, and the padding comes on top: the background may grow to 300 +
  // 40 = 340 wide.
  fitter._maxSize = {300, 1000};
  fitter.Refresh();
  const float fitted = back.Size().x;
  EXPECT_LE(fitted, 340.0f);
  // More than the bare padding of 40, so the text's own width was counted.
  EXPECT_GT(fitted, 40.0f);
  // In Horizontal mode the height stays as it was placed.
  EXPECT_EQ(back.Size().y, 100.0f);
  back.SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, 100.0f);
  label.SetText("One line");
  fitter.Refresh();
  EXPECT_EQ(back.Size().x, fitted);
  label.SetText("A much longer line of text than before, far past the bound");
  fitter.Refresh();
  // The long text is cut off at 300, and with the padding of 40 the width is exactly 340.
  EXPECT_EQ(back.Size().x, 340.0f);
}

TEST_F(WidgetsTest, TheSafeAreaSetterInsetsOnlyTheNotchSideInLandscape) {
  engine::RectTransform& safe = engine::test::Filling(canvas.Rect(), "Safe");
  safe.GetGameObject().AddComponent<SafeAreaSetter>();
  StepFrames(1);
  EXPECT_EQ(safe.OffsetMin(), (engine::Vector2{0, 0}));  // portrait: nothing
  app.Screen().SetOrientation(engine::ScreenOrientation::LandscapeLeft);
  // The 80 at which this rectangle starts turns up as the left inset, while the right edge keeps
  // an offset of 0.
  app.Screen().SetSafeArea({0, 80, 1080, 1780});
  StepFrames(1);
  EXPECT_FLOAT_EQ(safe.OffsetMin().x, 80.0f);
  EXPECT_FLOAT_EQ(safe.OffsetMax().x, 0.0f);
}

TEST_F(WidgetsTest, LinkedObjectsGoAndFollowWithTheirOwner) {
  engine::GameObject& owner = world.CreateObject("Line glow");
  engine::GameObject& linked = world.CreateObject("Glow copy");
  engine::GameObject& alreadyGone = world.CreateObject("Gone");
  DestroyLink& link = DestroyLink::Of(owner);
  // Asking again for the same owner returns the existing link, so callers can add to it without
  // creating a second one.
  EXPECT_EQ(&DestroyLink::Of(owner), &link);
  link.destroyOnDestroy = {&linked, &alreadyGone};
  // One linked object dies before its owner. Destroying the owner later has to cope with that
  // entry and still take the other object along.
  world.DestroyImmediate(alreadyGone);

  engine::GameObject& a = world.CreateObject("A");
  engine::GameObject& b = world.CreateObject("B");
  ActiveStateCopy& copy = owner.AddComponent<ActiveStateCopy>();
  copy.SetCopyTo({&a});
  owner.SetActive(false);
  EXPECT_FALSE(a.ActiveSelf());
  copy.SetCopyTo({&b});  // inactive owner: the new ones go off too
  EXPECT_FALSE(b.ActiveSelf());
  owner.SetActive(true);
  EXPECT_TRUE(b.ActiveSelf());

  // A Ref turns empty when its object is destroyed, so it can still be asked afterwards, when the
  // plain reference must no longer be used.
  engine::Ref<engine::GameObject> kept(&linked);
  world.DestroyImmediate(owner);
  StepFrames(1);
  EXPECT_FALSE(kept);
}

TEST_F(WidgetsTest, AGroupAppearsFadingAndGrowingEachTimeItIsShown) {
  engine::RectTransform& group = engine::test::Placed(canvas.Rect(), "Reward", {100, 100}, {400, 400});
  engine::Image& icon = engine::test::Box(group, "Icon", {0, 0}, {100, 100});
  engine::Text& label = engine::test::Label(group, "x3");
  // Switched off before the component is added, so the first pass of the loop is a real
  // appearance.
  group.GetGameObject().SetActive(false);
  ChildrensComponentTweenAnim& anim = group.GetGameObject().AddComponent<ChildrensComponentTweenAnim>();
  anim._animTime = 0.5f;
  anim._useAlphaAnim = true;
  anim._startAlpha = 0.0f;
  anim._endAlpha = 1.0f;
  anim._useScaleAnim = true;
  anim._startScale = 0.5f;
  anim._endScale = 1.0f;
  anim._useMoveAnim = true;
  anim._startPos = {100, 0};
  anim._endPos = {100, 100};
  // The second round proves that the start values are applied again, since the first round left
  // everything at its end values.
  for (int show = 0; show < 2; ++show) {
    group.GetGameObject().SetActive(true);
    // Checked before any frame runs: the start values must be in place at once, or the group would
    // flash at full alpha and size.
    EXPECT_EQ(icon.GetColor().a, 0.0f);
    EXPECT_EQ(label.GetTransform().LocalScale().x, 0.5f);
    // 0.6 seconds outlast the animation time of 0.5, so the end values must be reached exactly.
    RunFor(0.6f);
    EXPECT_EQ(icon.GetColor().a, 1.0f);
    EXPECT_EQ(label.GetTransform().LocalScale().x, 1.0f);
    // Alpha and scale are read from the children, but the movement is that of the group itself.
    EXPECT_EQ(group.GetAnchoredPosition(), (engine::Vector2{100, 100}));
    group.GetGameObject().SetActive(false);
  }
}

}  // namespace
}  // namespace cairn::ui
