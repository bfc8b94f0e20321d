// Item hints: each item kind's lines with their thresholds, the stack's durability, the window's
// layout and placement on screen, its destruction on hide, and the long press through the real
// input (also across an early release); a picture of a weapon's hint near the top; and the
// plain text hints.

#include "client/ui/hints/hint_view.h"

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "client/core/game_core.h"
#include "client/ui/hints/hints_extensions.h"
#include "client/ui/hints/text_hints.h"
#include "client/ui/text_fitters.h"
#include "core/defs/definitions.h"
#include "engine/engine_log.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "logic/items/game_items_stack.h"
#include "tests/engine/ui/widget_builders.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui {
namespace {

using engine::Vector2;

// The text without its rich-text tags, lines joined by " | ".
std::string Plain(const std::string& text) {
  // Anything from a '<' up to the next '>' is dropped, so "<color=#FFFFFFFF>12.5</color> damage"
  // becomes "12.5 damage". A '>' outside a tag is dropped too, and a line break inside a tag
  // leaves no separator, so expected strings must hold neither angle bracket.
  std::string plain;
  bool inTag = false;
  for (char c : text) {
    if (c == '<') inTag = true;
    else if (c == '>') inTag = false;
    else if (!inTag) plain += c == '\n' ? std::string(" | ") : std::string(1, c);
  }
  return plain;
}

// Fixture for the item hints: its own item definitions and texts, the hint window installed, and
// one canvas. The tests open hints through HintView or through a touch handler and then read the
// window back from Windows().
class HintsTest : public testsupport::UiTest {
 protected:
  HintsTest() : UiTest(testsupport::ItemUiDefinitions()) {
    testsupport::UseItemUiTexts(world);
    InstallHints(world);
  }
  // The lookup result is dereferenced unchecked, so the id must be one that the fixture's
  // definitions hold.
  const GameItemDef& Item(const std::string& id) const {
    return *GameCore::Instance(world)->GetDefinitions()->Get<GameItemDef>(std::string_view(id));
  }
  // Makes a stack of one whose durability is set after creation, so a test can tell the stack's
  // own value from the item's maximum.
  GameItemsStack StackOf(const std::string& id, int durability) const {
    GameItemsStack stack = GameItemsStack::Create(GameCore::Instance(world)->GetDefinitions().get(), Item(id), 1);
    stack.SetDurability(durability);
    return stack;
  }
  // Counts log lines equal to the whole text, whatever their kind; a line that merely contains it
  // does not count.
  int Warnings(const std::string& text) const {
    int count = 0;
    for (const auto& line : engine.log->Lines()) count += line.Text == text ? 1 : 0;
    return count;
  }

  // This initializer runs after the base class is built and before the constructor's body, so the
  // world exists by then and the canvas is there when InstallHints runs.
  engine::Canvas& canvas = engine::ui::CreateCanvas(world);
};

TEST_F(HintsTest, EachItemKindListsItsLinesWithTheThresholds) {
  struct Case {
    const char* id;
    std::string title, rarity, durability, main, optional, description;
  };
  // An empty string means the item has no such line. Rarity, main and optional data are compared
  // after Plain; title, durability and description are compared raw, so tags in those would fail
  // the test.
  const std::vector<Case> cases = {
      {"ember_blade", "EMBER BLADE", "Uncommon", "80 max durability",
       // pierce 0.05 is below 0.1; no critical chance, so no multiplier either
       "12.5 damage | 4 elemental damage | 1.3 attacks per second | 7 gear score",
       // a percentage of 0.1 is not shown, 0.15 is
       "3 physical armour penetration | 15% elemental armour penetration", "A blade forged in a volcano's heart."},
      {"reed_helm", "REED HELM", "Common", "50 max durability", "4 physical armour | 1 elemental armour | 5 gear score",
       "+2 accuracy | 0 evasion", "Woven reeds, surprisingly tough."},
      {"berry_tonic", "BERRY TONIC", "", "",
       "+4 health per second for 5 s | +10 thirst | +5 physical defence for 30 s | +10% attack speed for 60 s", "",
       "Sweet and sour."},
      {"wood", "WOOD", "", "", "", "", "Logs for building."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const HintData data = HintsExtensions::GetHintData(world, Item(c.id), {10, 20}, 0.5f);
    EXPECT_EQ(data.TitleText, c.title);
    EXPECT_EQ(Plain(data.RarityText), c.rarity);
    EXPECT_EQ(data.DurabilityText, c.durability);
    EXPECT_EQ(Plain(data.MainDataText), c.main);
    EXPECT_EQ(Plain(data.OptionalDataText), c.optional);
    EXPECT_EQ(data.DescriptionText, c.description);
    EXPECT_TRUE(data.SpecialPropertiesData.empty());
    EXPECT_EQ(data.Position, (Vector2{10, 20}));
    EXPECT_EQ(data.BGAlpha, 0.5f);
  }
  // The log is counted after the whole loop, and the loop builds each item's hint once. Building
  // the tonic's hint again before this line would upset the count.
  EXPECT_EQ(Warnings("Can't show unknown stat"), 1) << "the buff of no stat; the period buff is skipped silently";
  const HintData weapon = HintsExtensions::GetHintData(world, Item("ember_blade"));
  // Plain removed the colours in the loop above, so the raw text is searched here: main values are
  // white, optional ones have a colour of their own, and the percent sign lies inside the coloured
  // part.
  EXPECT_NE(weapon.MainDataText.find("<color=#FFFFFFFF>12.5</color>"), std::string::npos) << weapon.MainDataText;
  EXPECT_NE(weapon.OptionalDataText.find("<color=#FFBC8FFF>15%</color>"), std::string::npos) << weapon.OptionalDataText;
  EXPECT_EQ(weapon.RarityText, "<color=#7CFC7C>Uncommon</color>");
}

TEST_F(HintsTest, AStackShowsItsOwnDurabilityAndTicksChooseTheLongForm) {
  // The stack's 35 stands before the item's maximum of 80, where the definition alone gives "80
  // max durability". Wood has no durability, so its line is empty instead of "0/0".
  EXPECT_EQ(HintsExtensions::GetHintData(world, StackOf("ember_blade", 35), {}, 1.0f).DurabilityText, "35/80 durability");
  EXPECT_EQ(HintsExtensions::GetActualDurability(world, StackOf("wood", 0)), "");
  // One tick gives the bare amount; five ticks add the rate and the time. The amount is per tick
  // and not the total: 4 over 5 ticks reads "+4 ... for 5 s", not 20. A gain gets a plus sign, a
  // loss keeps its own minus.
  EXPECT_EQ(Plain(HintsExtensions::GetStatTickData(world, 4, 1, "health")), "+4 health");
  EXPECT_EQ(Plain(HintsExtensions::GetStatTickData(world, -4, 5, "health")), "-4 health per second for 5 s");
}

TEST_F(HintsTest, AHintLaysOutTwiceWhenNewIsRewrittenInPlaceAndDestroyedOnHide) {
  HintView::ShowFor(world, GameItemsStack(), {500, 500}, 1.0f);
  EXPECT_EQ(Windows().Get<HintView>(), nullptr) << "an empty stack opens no hint";

  HintView::ShowFor(world, StackOf("ember_blade", 80), {540, 600}, 1.0f);
  HintView* first = Windows().Get<HintView>();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->GetGameObject().ActiveInHierarchy());
  EXPECT_EQ(first->LayoutCount(), 2);
  // The window is still open, so this call rewrites it with a single further layout: 2 for opening
  // plus 1 makes 3.
  HintView::ShowFor(world, Item("wood"), {540, 600}, 1.0f);
  EXPECT_EQ(Windows().Get<HintView>(), first) << "rewritten in place";
  EXPECT_EQ(first->LayoutCount(), 3);
  EXPECT_FALSE(first->_mainData->GetGameObject().ActiveSelf()) << "wood has no stats";
  // The hidden blocks must take no room: with only a title and a description left, the window is
  // exactly as high as those two together.
  EXPECT_NEAR(first->_rectTransform->Size().y, first->_title->Height() + first->_description->Height(), 0.01f);

  // The frame after Hide lets the destruction take effect before the window is looked up. From
  // here on the pointer first must not be used.
  HintView::Hide(world);
  Step();
  EXPECT_EQ(Windows().Get<HintView>(), nullptr);
  HintView::ShowFor(world, Item("wood"), {540, 600}, 1.0f);
  ASSERT_NE(Windows().Get<HintView>(), nullptr);
  // A count of 2 shows that this is a new window; the old one, written once more, would have
  // reached 4.
  EXPECT_EQ(Windows().Get<HintView>()->LayoutCount(), 2) << "a fresh window after a hide";
}

TEST_F(HintsTest, AHintGoesAboveTheFingerWhenItFitsElseBesideItTouchingTheTop) {
  struct Case {
    const char* name;
    Vector2 finger;
    HintsExtensions::ShowVariant variant;
  };
  // At finger height 1800 the gap alone ends at 1800 + 192 = 1992, past the top at 1920, so no
  // hint fits above, however low it is. The finger's x then decides the side.
  for (const Case& c : {Case{"room above", {540, 600}, HintsExtensions::ShowVariant::Top},
                        Case{"near the top, right half: to the left", {900, 1800}, HintsExtensions::ShowVariant::Left},
                        Case{"near the top, left half: to the right", {150, 1800}, HintsExtensions::ShowVariant::Right},
                        Case{"room above at the left edge: kept on screen", {20, 300}, HintsExtensions::ShowVariant::Top}}) {
    SCOPED_TRACE(c.name);
    HintView::ShowFor(world, StackOf("ember_blade", 80), c.finger, 1.0f);
    HintView& hint = *Windows().Get<HintView>();
    const Vector2 size = hint._rectTransform->Size();  // the test canvas is not scaled
    const engine::Vector3 centre = hint.GetTransform().Position();
    // The choice is asked for again with the size the window really got, so the variant and the
    // placement below are checked separately.
    EXPECT_EQ(HintsExtensions::GetShowVariant(world, c.finger, size), c.variant);
    const float gap = 192.0f;
    switch (c.variant) {
      case HintsExtensions::ShowVariant::Top:
        // The hint's lower edge lies one gap above the finger: for a finger at 600 that is 600 +
        // 192 = 792, whatever the hint's height.
        EXPECT_NEAR(centre.y, c.finger.y + size.y / 2 + gap, 0.5f);
        // The centre may not come closer to the left edge than half the width. With the finger at
        // x 20, a hint wider than 40 is pushed right until its left edge is at 0.
        EXPECT_NEAR(centre.x, std::max(c.finger.x, size.x / 2), 0.5f);
        break;
      case HintsExtensions::ShowVariant::Left:
        // The gap now runs sideways: for a finger at x 900 the hint's right edge is at 900 - 192 =
        // 708. Its upper edge sits at the canvas top.
        EXPECT_NEAR(centre.x, c.finger.x - (size.x / 2 + gap), 0.5f);
        EXPECT_NEAR(centre.y, 1920 - size.y / 2, 0.5f);
        break;
      default:
        // The mirror of the left case: for a finger at x 150 the hint's left edge is at 150 + 192
        // = 342.
        EXPECT_NEAR(centre.x, c.finger.x + (size.x / 2 + gap), 0.5f);
        EXPECT_NEAR(centre.y, 1920 - size.y / 2, 0.5f);
    }
    // Each case must start without a window, or the next ShowFor would rewrite this one in place.
    HintView::Hide(world);
    Step();
  }
}

TEST_F(HintsTest, AHoldOpensTheHintAndAnEarlyReleaseLeavesItsTimeForTheNextPress) {
  engine::Image& slot = engine::test::Box(canvas.Rect(), "Slot", {60, 1640}, {200, 200}, {0.3f, 0.3f, 0.35f, 1});
  auto& touch = slot.GetGameObject().AddComponent<HintTouchHandler>();
  const GameItemsStack blade = StackOf("ember_blade", 64);
  // The handler is given the stack's address; blade is a local of the test, so it outlives every
  // touch played below.
  touch.SetupForStack(&blade, true);
  const Vector2 at = CenterOf(slot.Rect());
  // Plays one touch event at the slot's centre and steps a frame, so the event has been handled
  // when play returns.
  auto play = [&](engine::TouchPhase phase) {
    engine::EventSystem::Of(world);
    engine::Input::Of(world).Play(engine::InputScript().At(1, engine::TouchEvent{0, phase, at}));
    Step();
  };
  play(engine::TouchPhase::Began);
  RunFor(0.2f);
  play(engine::TouchPhase::Ended);
  EXPECT_EQ(Windows().Get<HintView>(), nullptr);
  // The first hold showed that 0.2 s is too short. If the release cleared the time, the 0.1 s held
  // now could not open the hint either; it opens because the two add up.
  play(engine::TouchPhase::Began);
  RunFor(0.1f);
  ASSERT_NE(Windows().Get<HintView>(), nullptr) << "0.2 s, a release and 0.1 s make a long press";
  HintView& hint = *Windows().Get<HintView>();
  // The 64 comes from the stack, so the handler passed on the stack and not just its item.
  EXPECT_EQ(hint._durability->_text->GetText(), "64/80 durability");
  EXPECT_NEAR(hint.GetTransform().Position().y, 1920 - hint._rectTransform->Size().y / 2, 0.5f) << "touching the top";
  std::cout << "a weapon's hint near the top of the screen: " << SavePicture("item_hint_weapon_near_top") << "\n";
  // The play already steps one frame for the release; the further Step lets the hidden window be
  // destroyed.
  play(engine::TouchPhase::Ended);
  Step();
  EXPECT_EQ(Windows().Get<HintView>(), nullptr) << "the release hides it";

  touch.Setup(nullptr, true);
  EXPECT_FALSE(touch.Enabled()) << "no item, no hint";
}

}  // namespace
}  // namespace cairn::ui

namespace cairn::ui {
namespace {

// Fixture for the plain text hints. The tests build these components by hand on a canvas, so it
// loads the texts but does not install the item hint window.
class TextHintsTest : public testsupport::UiTest {
 protected:
  TextHintsTest() { testsupport::UseItemUiTexts(world); }
  // A block of text on a background sized to it, inside the parent.
  template <class T>
  T& Block(engine::RectTransform& parent, const char* name, Vector2 at) {
    // The fitter controls the vertical axis only: the width stays 400 and the height follows the
    // text. T can be any component with a _text pointer to an engine::Text.
    engine::Image& bg = engine::test::Box(parent, name, at, {400, 80}, {0.1f, 0.1f, 0.1f, 1});
    engine::Text& text = engine::test::Label(bg.Rect(), "", 28, engine::Color::White());
    auto& fitter = bg.GetGameObject().AddComponent<BGTextFitter>();
    fitter._text = &text;
    fitter._controlAxes = BGTextFitter::Mode::Vertical;
    auto& block = bg.GetGameObject().AddComponent<T>();
    block._text = &text;
    return block;
  }
  engine::Canvas& canvas = engine::ui::CreateCanvas(world);
};

TEST_F(TextHintsTest, AnEmptyTextBlockHidesAndMeasuresNothing) {
  TextBlock& block = Block<TextBlock>(canvas.Rect(), "Block", {100, 100});
  // The block is first shown with words, so the empty text below has to hide a visible block and
  // bring a real height back to zero. The second argument ends up as the background's alpha.
  block.Setup("Some words", 0.25f);
  EXPECT_TRUE(block.GetGameObject().ActiveSelf());
  EXPECT_GT(block.GetSizeDelta().y, 0.0f);
  EXPECT_FLOAT_EQ(block.GetComponent<engine::Image>()->GetColor().a, 0.25f);
  block.Setup("", 1.0f);
  EXPECT_FALSE(block.GetGameObject().ActiveSelf());
  EXPECT_EQ(block.GetSizeDelta(), (Vector2{0, 0}));
}

TEST_F(TextHintsTest, TheLoggingHintShowsWhileTheFingerIsOnItsSwitch) {
  engine::Image& toggle = engine::test::Box(canvas.Rect(), "Logging", {100, 300}, {200, 100});
  engine::RectTransform& panel = engine::test::Placed(canvas.Rect(), "LoggingHint", {100, 450}, {400, 100});
  auto& hint = panel.GetGameObject().AddComponent<HintLogging>();
  hint._description = &Block<TextBlock>(panel, "Text", {0, 0});
  panel.GetGameObject().SetActive(false);
  // The touch component sits on the switch and not on the panel, so it gets the press while the
  // panel is inactive. One frame is enough to show the hint, with no hold time.
  toggle.GetGameObject().AddComponent<ImmediateHintLoggingTouch>()._hint = &hint;
  const Vector2 at = CenterOf(toggle.Rect());
  engine::EventSystem::Of(world);
  engine::Input::Of(world).Play(engine::InputScript().At(1, engine::TouchEvent{0, engine::TouchPhase::Began, at}));
  Step();
  EXPECT_TRUE(panel.GetGameObject().ActiveSelf());
  // The test sets no text itself: showing the hint fills in the description.
  EXPECT_EQ(hint._description->_text->GetText(), "Writes a log of the game for the developers to look at");
  engine::Input::Of(world).Play(engine::InputScript().At(1, engine::TouchEvent{0, engine::TouchPhase::Ended, at}));
  Step();
  EXPECT_FALSE(panel.GetGameObject().ActiveSelf());
}

TEST_F(TextHintsTest, APointerHintGoesWhereItStaysOnScreen) {
  engine::RectTransform& root = engine::test::Placed(canvas.Rect(), "Pointer", {0, 0}, {400, 80});
  root.SetPivot({0.5f, 0.5f});
  auto& pointer = root.GetGameObject().AddComponent<TextPointerHint>();
  pointer._left = &Block<HintBlock>(root, "Left", {0, 0});
  pointer._right = &Block<HintBlock>(root, "Right", {0, 0});
  pointer._top = &Block<HintBlock>(root, "Top", {0, 0});
  root.GetGameObject().SetActive(false);
  // The component was added to an active object while its blocks were still unset; switching the
  // object off and on activates it again with them in place.
  root.GetGameObject().SetActive(true);  // measured once its blocks are set
  struct Case {
    Vector2 at;
    const char* shown;
  };
  // At x 100 a block 400 wide has no room on the left, so the right one shows; x 1000 is the
  // opposite case, and in the middle the top one is used.
  for (const Case& c : {Case{{100, 900}, "Right"}, Case{{1000, 900}, "Left"}, Case{{540, 900}, "Top"}}) {
    SCOPED_TRACE(c.shown);
    pointer.Show({"Tap here", c.at, 50});
    // One pointer serves all the cases, so these three checks also prove that showing one block
    // hides the block of the case before.
    EXPECT_EQ(pointer._left->GetGameObject().ActiveSelf(), std::string(c.shown) == "Left");
    EXPECT_EQ(pointer._right->GetGameObject().ActiveSelf(), std::string(c.shown) == "Right");
    EXPECT_EQ(pointer._top->GetGameObject().ActiveSelf(), std::string(c.shown) == "Top");
  }
  const TextPointerHint::Data data = TextPointerHint::Data::FromRectTransform(root, "x");
  // The size is half the root's width, 400 / 2 = 200, and not half its height, which would be 40.
  EXPECT_FLOAT_EQ(data.Size, 200.0f);
}

}  // namespace
}  // namespace cairn::ui
