// An item cell's gestures through the real input and event system: taps, double taps on the
// wall clock, the long-press hint, drags past the threshold, vertical swipes handed to the
// scroll view, drops on another cell or on nothing, a cell disabled mid-drag, and the plain
// buttons' press relay.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/game_core.h"
#include "client/ui/hints/hint_view.h"
#include "client/ui/items/custom_button_touch_handler.h"
#include "client/ui/items/ui_game_item_touch_handler.h"
#include "core/defs/definitions.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "tests/client/ui/items/item_cells_support.h"
#include "tests/engine/ui/widget_builders.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui {
namespace {

using engine::Vector2;

// Each test places its cells by hand and lets their touch handlers write into one shared list, so
// the order of the events is checked together with the cells they name.
class ItemCellGesturesTest : public testsupport::UiTest {
 protected:
  ItemCellGesturesTest() : UiTest(testsupport::ItemUiDefinitions()) {
    testsupport::UseItemUiTexts(world);
    InstallHints(world);
    cellTemplate = &test::MakeBagCellTemplate(world);
  }

  const GameItemDef* ItemOf(const std::string& id) const {
    return GameCore::Instance(world)->GetDefinitions()->Get<GameItemDef>(std::string_view(id));
  }

  // A cell placed by its lower-left corner, showing the item (none for an empty cell).
  test::BagCell& PlaceCell(engine::RectTransform& parent, Vector2 at, const GameItemDef* item,
                           engine::ScrollRect* scroll = nullptr) {
    engine::GameObject& made = world.Instantiate(*cellTemplate, &parent.GetTransform());
    auto& rect = *made.GetComponent<engine::RectTransform>();
    // With both anchors and the pivot in the lower-left corner, the anchored position is the
    // distance from the parent's corner to the cell's own.
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    rect.SetPivot({0, 0});
    rect.SetAnchoredPosition(at);
    auto& cell = *made.GetComponent<test::BagCell>();
    cell.Shown = item;
    // Numbering starts at 1 and follows the order of placing; these are the numbers that appear in
    // the heard events.
    cell.Index = static_cast<int>(++placed);
    // The item goes to the handler as well as to the cell, and the null item of an empty cell is
    // what keeps its gestures silent. The scroll view is null for cells that stand outside a list.
    cell._touchHandler->Configure(&cell, item, scroll, nullptr);
    Listen(*cell._touchHandler);
    // A new cell counts its creation as a press: the first press comes later than a double tap.
    engine.driver.RunFor(0.5f);
    return cell;
  }

  void Listen(UIGameItemTouchHandler& touch) {
    // The listeners outlive this call, so each of them captures this helper by value; a reference
    // to it would dangle.
    auto name = [](IGameItemReceiver* cell) { return std::to_string(test::IndexOf(cell)); };
    touch.OneClickEvent.AddListener([this, name](IGameItemReceiver* c, const GameItemDef*) { heard.push_back("OneClick " + name(c)); });
    touch.OneClickPointerUpEvent.AddListener(
        [this, name](IGameItemReceiver* c, const GameItemDef*) { heard.push_back("OneClickPointerUp " + name(c)); });
    touch.DragStartedEvent.AddListener([this, name](IGameItemReceiver* c, const GameItemDef*) { heard.push_back("DragStarted " + name(c)); });
    touch.DragEndedEvent.AddListener([this, name](IGameItemReceiver* c) { heard.push_back("DragEnded " + name(c)); });
    touch.DragEndHitted.AddListener([this, name](const GameItemDef*, IGameItemReceiver* from, IGameItemReceiver* to) {
      heard.push_back("DragEndHitted " + name(from) + " on " + name(to));
    });
    touch.DragEndedNotHittedEvent.AddListener([this, name](IGameItemReceiver* c) { heard.push_back("DragEndedNotHitted " + name(c)); });
    touch.ScrollUseEvent.AddListener([this, name](IGameItemReceiver* c, const GameItemDef*) { heard.push_back("ScrollUse " + name(c)); });
  }
  // Kept apart from Listen because subscribing changes what the handler does: without a
  // double-click listener, quick presses count as plain taps, as one of the cases below checks.
  void ListenToDoubleTaps(UIGameItemTouchHandler& touch) {
    touch.DoubleClickEvent.AddListener([this](IGameItemReceiver* c, const GameItemDef*) {
      heard.push_back("DoubleClick " + std::to_string(test::IndexOf(c)));
    });
  }

  // The finger down (or up) in the next frame, which lasts the given seconds.
  void Touch(engine::TouchPhase phase, Vector2 at, float seconds = engine::test::kFrameSeconds) {
    engine::EventSystem::Of(world);
    engine::Input::Of(world).Play(engine::InputScript().At(1, engine::TouchEvent{0, phase, at}));
    Step(seconds);
  }

  engine::Canvas& canvas = engine::ui::CreateCanvas(world);
  engine::GameObject* cellTemplate = nullptr;
  std::size_t placed = 0;
  // One line per event, its name followed by the cell's number, such as "OneClick 1" or
  // "DragEndHitted 1 on 2" for a drop from the first cell onto the second.
  std::vector<std::string> heard;
};

TEST_F(ItemCellGesturesTest, APressOnACellWithoutAnItemRaisesNothingAndArmsNothing) {
  test::BagCell& empty = PlaceCell(canvas.Rect(), {100, 900}, nullptr);
  // With a listener attached, the two quick taps below would be heard if an empty cell paired
  // them.
  ListenToDoubleTaps(*empty._touchHandler);
  const Vector2 at = CenterOf(*empty.GetComponent<engine::RectTransform>());
  Tap(at);
  Tap(at);
  // Half a second is longer than the 0.3 s after which a cell with an item shows its hint.
  LongPress(at, 0.5f);
  Drag(at, {at.x + 300, at.y});
  // As the message is evaluated only on failure, front() never runs on an empty list here.
  EXPECT_TRUE(heard.empty()) << heard.front();
  EXPECT_FALSE(Windows().IsActive<HintView>());
}

TEST_F(ItemCellGesturesTest, ADoubleTapIsASecondPressWithinTheSinglePrecisionLimitOnTheWallClock) {
  struct Case {
    const char* name;
    float secondsBetweenPresses;
    bool subscribed;
    std::vector<std::string> expected;
  };
  // The pairing press still raises OneClick before DoubleClick, and its release raises nothing, so
  // the first list ends without a second OneClickPointerUp. The two gaps lie 0.01 s to either side
  // of the 0.3 s limit.
  const std::vector<Case> cases = {
      {"0.29 s apart pair", 0.29f, true, {"OneClick 1", "OneClickPointerUp 1", "OneClick 1", "DoubleClick 1"}},
      {"0.31 s apart are two taps", 0.31f, true,
       {"OneClick 1", "OneClickPointerUp 1", "OneClick 1", "OneClickPointerUp 1"}},
      {"without a subscriber quick presses are taps", 0.1f, false,
       {"OneClick 1", "OneClickPointerUp 1", "OneClick 1", "OneClickPointerUp 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting the numbering again lets every case expect cell 1.
    placed = 0;
    test::BagCell& cell = PlaceCell(canvas.Rect(), {100, 900}, ItemOf("wood"));
    if (c.subscribed) ListenToDoubleTaps(*cell._touchHandler);
    const Vector2 at = CenterOf(*cell.GetComponent<engine::RectTransform>());
    // The list is shared by all cases, so whatever the previous one left behind has to go before
    // the first press.
    heard.clear();
    // A frame's time has passed when its input is read: the release's frame and the second
    // press's frame make the gap.
    Touch(engine::TouchPhase::Began, at);
    Touch(engine::TouchPhase::Ended, at, 0.1f);
    // The release's frame already took 0.1 s, so this frame lasts the rest: 0.29 - 0.1 = 0.19 s
    // for the first case.
    Touch(engine::TouchPhase::Began, at, c.secondsBetweenPresses - 0.1f);
    Touch(engine::TouchPhase::Ended, at, 1.0f);
    EXPECT_EQ(heard, c.expected);
    // The next case puts its cell in the same place, so this one must be gone at once and not
    // linger to catch the presses.
    world.DestroyImmediate(cell.GetGameObject());
  }
}

TEST_F(ItemCellGesturesTest, AThirdPressNeverPairsWithTheSecond) {
  test::BagCell& cell = PlaceCell(canvas.Rect(), {100, 900}, ItemOf("wood"));
  ListenToDoubleTaps(*cell._touchHandler);
  const Vector2 at = CenterOf(*cell.GetComponent<engine::RectTransform>());
  // The presses come 0.05 + 0.05 = 0.1 s apart, well inside the limit. The third would pair with
  // the second if a double tap did not use up both of its presses; instead it begins a new tap.
  for (int press = 0; press < 3; ++press) {
    Touch(engine::TouchPhase::Began, at, 0.05f);
    Touch(engine::TouchPhase::Ended, at, 0.05f);
  }
  EXPECT_EQ(heard, (std::vector<std::string>{"OneClick 1", "OneClickPointerUp 1", "OneClick 1", "DoubleClick 1",
                                             "OneClick 1", "OneClickPointerUp 1"}));
}

TEST_F(ItemCellGesturesTest, HoldingStillShowsTheHintAtThePressPointAndMovingHidesItWithoutATapRelease) {
  test::BagCell& cell = PlaceCell(canvas.Rect(), {100, 900}, ItemOf("ember_blade"));
  const Vector2 at = CenterOf(*cell.GetComponent<engine::RectTransform>());
  Touch(engine::TouchPhase::Began, at);
  // The two runs of 0.2 s bracket the hint's delay: about 0.2 s after the press it is still
  // absent, about 0.4 s after it is there.
  engine.driver.RunFor(0.2f);
  EXPECT_FALSE(Windows().IsActive<HintView>()) << "not before 0.3 s";
  engine.driver.RunFor(0.2f);
  ASSERT_TRUE(Windows().IsActive<HintView>());
  HintView* hint = Windows().Get<HintView>();
  const float scale = Windows().GetCanvas()->ScaleFactor();
  EXPECT_NEAR(hint->_scaleFactor, scale, 1e-4f);
  // Taking half the scaled height off the centre gives the hint's lower edge, expected 1920 / 10 =
  // 192 above the press.
  EXPECT_NEAR(hint->GetTransform().Position().y - hint->_rectTransform->Size().y * scale / 2.0f, at.y + 1920.0f / 10.0f, 1.0f)
      << "above the press point by a tenth of the screen, centre " << hint->GetTransform().Position().y << " size "
      << hint->_rectTransform->Size().y << " scale " << scale;

  // Moving away past the threshold hides it; the release is no tap.
  engine::Input::Of(world).Play(engine::InputScript()
                                    .At(1, engine::TouchEvent{0, engine::TouchPhase::Moved, {at.x + 30, at.y}})
                                    .At(2, engine::TouchEvent{0, engine::TouchPhase::Moved, {at.x + 60, at.y}})
                                    .At(3, engine::TouchEvent{0, engine::TouchPhase::Ended, {at.x + 60, at.y}}));
  // The first step of 30 alone adds 30 x 30 = 900, far past the drag threshold of 36. The hint is
  // checked after the second move, while the finger is still down, so it is the movement that
  // hides it and not the release.
  StepFrames(1);
  StepFrames(1);
  EXPECT_FALSE(Windows().IsActive<HintView>());
  StepFrames(2);
  // The finger comes up 60 to the right, still over the same cell, so the drop hits the cell it
  // came from. No OneClickPointerUp follows once a drag has begun.
  EXPECT_EQ(heard, (std::vector<std::string>{"OneClick 1", "DragStarted 1", "DragEnded 1", "DragEndHitted 1 on 1"}));
}

TEST_F(ItemCellGesturesTest, ADragBeginsOnlyOnceTheSquaredStepsSumPast36) {
  test::BagCell& cell = PlaceCell(canvas.Rect(), {100, 900}, ItemOf("wood"));
  UIGameItemTouchHandler& touch = *cell._touchHandler;
  const Vector2 at = CenterOf(*cell.GetComponent<engine::RectTransform>());
  // The handler is called directly, without the event system, so that the steps it sums are
  // exactly the ones given here.
  engine::PointerEventData data;
  data.Position = at;
  touch.OnPointerDown(data);
  // The squares are added step by step and not taken from the distance covered: the finger ends 6
  // across and 6 up, 72 by squared distance, yet the sum is 36.
  for (Vector2 step : {Vector2{3, 0}, Vector2{0, 3}, Vector2{3, 0}, Vector2{0, 3}}) {  // 9 x 4 = 36
    data.Delta = step;
    data.Position = {data.Position.x + step.x, data.Position.y + step.y};
    touch.OnDrag(data);
  }
  EXPECT_EQ(touch.Dragger(), nullptr) << "exactly 36 is still a tap";
  // This adds 0.25 and brings the sum to 36.25; the comparison is strict, so the smallest excess
  // starts the drag.
  data.Delta = {0.5f, 0};
  data.Position.x += 0.5f;
  touch.OnDrag(data);
  ASSERT_NE(touch.Dragger(), nullptr);
  EXPECT_EQ(touch.Dragger()->GetTransform().Parent(), &Windows().GetTransform()) << "under the window manager's root";
  EXPECT_TRUE(touch.Hided());
  const engine::Vector3 copyAt = touch.Dragger()->GetTransform().Position();
  EXPECT_NEAR(copyAt.x, data.Position.x, 0.5f) << "the copy follows the finger";
  EXPECT_NEAR(copyAt.y, data.Position.y, 0.5f);
  // The release ends the drag and takes the copy off the finger. What it raises depends on what
  // lies below, so just the first two events are checked.
  touch.OnPointerUp(data);
  EXPECT_EQ(heard.front(), "OneClick 1");
  EXPECT_EQ(heard.at(1), "DragStarted 1");
}

TEST_F(ItemCellGesturesTest, ADropRaisesTheHitOrTheMissAfterTheEnd) {
  test::BagCell& from = PlaceCell(canvas.Rect(), {100, 900}, ItemOf("wood"));
  test::BagCell& to = PlaceCell(canvas.Rect(), {500, 900}, ItemOf("stone"));
  const Vector2 start = CenterOf(*from.GetComponent<engine::RectTransform>());
  Drag(start, CenterOf(*to.GetComponent<engine::RectTransform>()));
  // DragEnded comes before the result of the drop, so a listener to the hit already finds the drag
  // over.
  EXPECT_EQ(heard, (std::vector<std::string>{"OneClick 1", "DragStarted 1", "DragEnded 1", "DragEndHitted 1 on 2"}));
  EXPECT_EQ(from._touchHandler->Dragger(), nullptr);
  EXPECT_FALSE(from._touchHandler->Hided());
  EXPECT_EQ(from.HiddenForDrag, 0) << "hidden and shown again";

  heard.clear();
  // The drop point is far below both cells, which stand at 900, so there is no receiver under the
  // finger.
  Drag(start, {start.x + 150, 400});
  EXPECT_EQ(heard, (std::vector<std::string>{"OneClick 1", "DragStarted 1", "DragEnded 1", "DragEndedNotHitted 1"}));
}

TEST_F(ItemCellGesturesTest, AVerticalSwipeScrollsTheListAndAnAngledOneDragsTheItem) {
  engine::test::ScrollList list = engine::test::MakeScrollList(canvas.Rect(), "List", {40, 600}, {1000, 600}, 0, {1000, 200});
  // Content 2000 high in a view of 600 leaves 1400 to scroll; with clamped movement, shorter
  // content could not move at all.
  list.Content->SetSizeDelta({1000, 2000});
  list.View->SetMovementType(engine::ScrollRect::MovementType::Clamped);
  list.View->SetInertia(false);
  test::BagCell& cell = PlaceCell(*list.Content, {100, 1700}, ItemOf("wood"), list.View);
  // A frame passes before the centre is read, so that the position belongs to a settled list.
  Step();
  const Vector2 at = CenterOf(*cell.GetComponent<engine::RectTransform>());

  Drag(at, {at.x, at.y + 300});
  EXPECT_GT(list.Content->GetAnchoredPosition().y, 100.0f) << "the list scrolled";
  EXPECT_EQ(heard.front(), "OneClick 1");
  // The swipe is handed to the list before the item drag can start, so the cell never announces
  // one.
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "DragStarted 1"), 0);
  EXPECT_GE(std::count(heard.begin(), heard.end(), "ScrollUse 1"), 3) << "begin twice, then every step, then the end";
  EXPECT_EQ(heard.back(), "ScrollUse 1") << "the engine's end-drag after the release goes to the list";

  // Just under 60 degrees is no vertical swipe.
  list.Content->SetAnchoredPosition({0, 0});
  // The list is back at its start and a frame has to pass before the cell's new centre is read, as
  // the first swipe moved the cell along with the content.
  Step();
  heard.clear();
  const Vector2 from = CenterOf(*cell.GetComponent<engine::RectTransform>());
  // 173.2 / 100 = 1.732 is a hair under the tangent of 60 degrees, 1.73205, so the movement counts
  // as angled and drags the item.
  Drag(from, {from.x + 100.0f, from.y + 173.2f}, 2);
  EXPECT_NE(std::find(heard.begin(), heard.end(), "DragStarted 1"), heard.end());

  heard.clear();
  cell._touchHandler->BlockDrag(true);
  // A level movement would drag the item on an unblocked cell, so the ScrollUse events here come
  // from the block and not from the angle.
  Drag(from, {from.x + 300, from.y});
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "DragStarted 1"), 0) << "a blocked cell hands every move on";
  EXPECT_GE(std::count(heard.begin(), heard.end(), "ScrollUse 1"), 2);
}

TEST_F(ItemCellGesturesTest, ACellDisabledMidDragEndsItWithoutAHitTest) {
  test::BagCell& from = PlaceCell(canvas.Rect(), {100, 900}, ItemOf("wood"));
  // The second cell stands 400 to the right, exactly where the finger ends up. A hit test would
  // find it, so the miss expected at the end shows that none was made.
  PlaceCell(canvas.Rect(), {500, 900}, ItemOf("stone"));
  const Vector2 start = CenterOf(*from.GetComponent<engine::RectTransform>());
  // The script holds no release, which leaves the disabling as the one thing that can end the
  // drag.
  engine::Input::Of(world).Play(engine::InputScript()
                                    .At(1, engine::TouchEvent{0, engine::TouchPhase::Began, start})
                                    .At(2, engine::TouchEvent{0, engine::TouchPhase::Moved, {start.x + 200, start.y}})
                                    .At(3, engine::TouchEvent{0, engine::TouchPhase::Moved, {start.x + 400, start.y}}));
  engine::EventSystem::Of(world);
  StepFrames(3);
  ASSERT_NE(from._touchHandler->Dragger(), nullptr);
  from._touchHandler->SetEnabled(false);
  // No frame is stepped after the disabling: the copy must be gone and the events raised by the
  // time SetEnabled returns.
  EXPECT_EQ(from._touchHandler->Dragger(), nullptr);
  EXPECT_FALSE(from._touchHandler->Hided());
  EXPECT_EQ(heard, (std::vector<std::string>{"OneClick 1", "DragStarted 1", "DragEnded 1", "DragEndedNotHitted 1"}));
}

}  // namespace
}  // namespace cairn::ui

namespace cairn::ui {
namespace {

TEST_F(ItemCellGesturesTest, APlainButtonRelaysItsPressAndRelease) {
  engine::Image& face = engine::test::Box(canvas.Rect(), "Button", {100, 300}, {200, 100});
  auto& relay = face.GetGameObject().AddComponent<CustomButtonTouchHandler>();
  // The press must be dropped and not kept for later: the list below expects a single "down" and
  // "up" although the button is tapped twice.
  Tap(CenterOf(face.Rect()));  // no subscribers: nothing to raise
  std::vector<std::string> heardHere;
  // Both listeners hold the local list by reference, so no press may reach the button after this
  // test's body has ended.
  relay.PointerDownEvent.AddListener([&] { heardHere.push_back("down"); });
  relay.PointerUpEvent.AddListener([&] { heardHere.push_back("up"); });
  Tap(CenterOf(face.Rect()));
  EXPECT_EQ(heardHere, (std::vector<std::string>{"down", "up"}));
}

}  // namespace
}  // namespace cairn::ui
