// The gestures of item holders that are not inventory cells, through the real input and event
// system: double taps measured press to press on the wall clock against the single-precision
// limit, a quick press without a double-tap subscriber, a third quick press, long presses and
// their finish, the drag threshold, the hand-over to vertical and horizontal scroll views, drops
// on a holder, on the holder itself and on nothing, re-wiring, and the hold-only handler.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/ui/items/ui_item_touch_handler.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/time/wall_clock.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "tests/engine/ui/widget_builders.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui {
namespace {

using engine::TouchPhase;
using engine::Vector2;

class TestHolder final : public engine::Behaviour, public IItemHolder, public IVisibilityHandler {
 public:
  TestHolder() = default;
  TestHolder(const TestHolder&) = default;
  engine::Ref<UIItemTouchHandler> Touch;
  std::string Name;
  std::vector<std::string>* Seen = nullptr;
  bool HasItem() const override { return true; }
  ITouchHandler* TouchHandler() override { return Touch.Get(); }
  void ChangeVisibility(bool isVisible) override { Seen->push_back(Name + (isVisible ? " shown" : " hidden")); }
};

class ItemHolderGesturesTest : public testsupport::UiTest {
 protected:
  ItemHolderGesturesTest() {
    // Every move reaches the holder, so the holder's own threshold is what decides.
    engine::EventSystem::Of(world).SetDragThreshold(0.0f);
  }

  TestHolder& Place(engine::RectTransform& parent, const std::string& name, Vector2 at,
                    engine::ScrollRect* scroll = nullptr) {
    engine::Image& face = engine::test::Box(parent, name, at, {200, 200});
    auto& touch = face.GetGameObject().AddComponent<UIItemTouchHandler>();
    auto& holder = face.GetGameObject().AddComponent<TestHolder>();
    holder.Touch = &touch;
    holder.Name = name;
    holder.Seen = &heard;
    Wire(holder, scroll);
    return holder;
  }

  // As a screen wires a holder: clear, clear the events, set up, one subscription per event.
  void Wire(TestHolder& holder, engine::ScrollRect* scroll) {
    UIItemTouchHandler& t = *holder.Touch;
    t.Clear();
    t.ClearEvents();
    t.Setup(&holder, &holder, scroll);
    auto say = [this](const char* what) {
      return [this, what](IItemHolder* sender) { heard.push_back(std::string(what) + " " + NameOf(sender)); };
    };
    t.OneClickEvent.AddListener(say("OneClick"));
    t.OneClickPointerUpEvent.AddListener(say("OneClickPointerUp"));
    t.LongClickStartEvent.AddListener(say("LongClickStart"));
    t.LongClickFinishEvent.AddListener(say("LongClickFinish"));
    t.DragStartedEvent.AddListener(say("DragStarted"));
    t.DragEndedEvent.AddListener(say("DragEnded"));
    t.ScrollUseEvent.AddListener(say("ScrollUse"));
    t.DragEndedNotHittedEvent.AddListener(say("DragEndedNotHitted"));
    t.DragEndHitted.AddListener(
        [this](IItemHolder* from, IItemHolder* to) { heard.push_back("DragEndHitted " + NameOf(from) + " on " + NameOf(to)); });
  }
  void ListenToDoubleTaps(TestHolder& holder) {
    holder.Touch->DoubleClickEvent.AddListener([this](IItemHolder* sender) { heard.push_back("DoubleClick " + NameOf(sender)); });
  }
  static std::string NameOf(IItemHolder* holder) {
    auto* test = dynamic_cast<TestHolder*>(holder);
    return test == nullptr ? "none" : test->Name;
  }

  // The finger's phase read in a frame that takes no time: the wall clock moves only as the test
  // moves it.
  void Finger(TouchPhase phase, Vector2 at) {
    engine::Input::Of(world).Play(engine::InputScript().At(1, engine::TouchEvent{0, phase, at}));
    Step(0.0f);
  }
  void WallAdvance(engine::WallTicks ticks) { wallClock.Advance(ticks); }
  // Moves from `from` by the steps, one frame each, then lifts the finger.
  void MoveBySteps(Vector2 from, const std::vector<Vector2>& steps) {
    Finger(TouchPhase::Began, from);
    Vector2 at = from;
    for (Vector2 step : steps) {
      at = {at.x + step.x, at.y + step.y};
      Finger(TouchPhase::Moved, at);
    }
    Finger(TouchPhase::Ended, at);
  }

  engine::Canvas& canvas = engine::ui::CreateCanvas(world);
  std::vector<std::string> heard;
};

TEST_F(ItemHolderGesturesTest, ADoubleTapIsASecondPressStrictlyWithinTheWidenedLimitPressToPress) {
  struct Case {
    const char* name;
    engine::WallTicks gap;  // first press to second press
    bool pairs;
  };
  // 0.3f widened is 0.30000001192092896 s: exactly 0.3 s is under it, 0.3000002 s is not.
  const std::vector<Case> cases = {
      {"0.29 s", engine::WallTicks{2'900'000}, true},
      {"exactly 0.3 s", engine::WallTicks{3'000'000}, true},
      {"0.3000002 s", engine::WallTicks{3'000'002}, false},
      {"0.31 s", engine::WallTicks{3'100'000}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestHolder& holder = Place(canvas.Rect(), "A", {100, 900});
    ListenToDoubleTaps(holder);
    Step(0.5f);  // the handler's creation counts as a press
    const Vector2 at = CenterOf(*holder.GetComponent<engine::RectTransform>());
    heard.clear();
    Finger(TouchPhase::Began, at);
    // The release comes 0.1 s after the first press: the interval runs from press to press.
    WallAdvance(engine::WallTicks{1'000'000});
    Finger(TouchPhase::Ended, at);
    WallAdvance(c.gap - engine::WallTicks{1'000'000});
    Finger(TouchPhase::Began, at);
    Finger(TouchPhase::Ended, at);
    const std::vector<std::string> paired = {"OneClick A", "OneClickPointerUp A", "OneClick A", "DoubleClick A"};
    const std::vector<std::string> twoTaps = {"OneClick A", "OneClickPointerUp A", "OneClick A", "OneClickPointerUp A"};
    EXPECT_EQ(heard, c.pairs ? paired : twoTaps);
    world.DestroyImmediate(holder.GetGameObject());
  }
}

TEST_F(ItemHolderGesturesTest, WithoutASubscriberAQuickPressIsPlainAndTheFirstPressTimeStays) {
  TestHolder& holder = Place(canvas.Rect(), "A", {100, 900});
  Step(0.5f);
  const Vector2 at = CenterOf(*holder.GetComponent<engine::RectTransform>());
  Finger(TouchPhase::Began, at);  // t = 0
  Finger(TouchPhase::Ended, at);
  WallAdvance(engine::WallTicks{2'000'000});
  Finger(TouchPhase::Began, at);  // t = 0.2: no subscriber, a plain press that keeps t = 0
  Finger(TouchPhase::Ended, at);
  ListenToDoubleTaps(holder);
  WallAdvance(engine::WallTicks{1'500'000});
  heard.clear();
  Finger(TouchPhase::Began, at);  // t = 0.35: 0.35 s after the kept time, 0.15 s after the last press
  Finger(TouchPhase::Ended, at);
  EXPECT_EQ(heard, (std::vector<std::string>{"OneClick A", "OneClickPointerUp A"}));
}

TEST_F(ItemHolderGesturesTest, AThirdQuickPressStartsAfresh) {
  TestHolder& holder = Place(canvas.Rect(), "A", {100, 900});
  ListenToDoubleTaps(holder);
  Step(0.5f);
  const Vector2 at = CenterOf(*holder.GetComponent<engine::RectTransform>());
  for (int press = 0; press < 3; ++press) {
    Finger(TouchPhase::Began, at);
    Finger(TouchPhase::Ended, at);
    WallAdvance(engine::WallTicks{1'000'000});
  }
  EXPECT_EQ(heard, (std::vector<std::string>{"OneClick A", "OneClickPointerUp A", "OneClick A", "DoubleClick A",
                                             "OneClick A", "OneClickPointerUp A"}));
}

TEST_F(ItemHolderGesturesTest, ALongPressStartsPastTheLimitAndFinishesAtTheReleaseOrAtTheDrag) {
  TestHolder& holder = Place(canvas.Rect(), "A", {100, 900});
  Step(0.5f);
  const Vector2 at = CenterOf(*holder.GetComponent<engine::RectTransform>());
  LongPress(at, 0.6f);
  EXPECT_EQ(heard, (std::vector<std::string>{"OneClick A", "LongClickStart A", "LongClickFinish A", "OneClickPointerUp A"}));

  // Held, then dragged: the long press finishes at the threshold step, and the release is no tap.
  heard.clear();
  Step(0.5f);
  Finger(TouchPhase::Began, at);
  RunFor(0.5f);
  Finger(TouchPhase::Moved, {at.x + 10, at.y});
  Finger(TouchPhase::Ended, {at.x + 10, at.y});
  EXPECT_EQ(heard, (std::vector<std::string>{"OneClick A", "LongClickStart A", "LongClickFinish A", "DragStarted A",
                                             "A hidden", "A shown", "DragEnded A", "DragEndHitted A on A"}));

  // A drag that starts before the limit never becomes a long press, however long the finger stays.
  heard.clear();
  Step(0.5f);
  Finger(TouchPhase::Began, at);
  Finger(TouchPhase::Moved, {at.x + 10, at.y});
  RunFor(1.0f);
  Finger(TouchPhase::Ended, {at.x + 10, at.y});
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "LongClickStart A"), 0);
}

TEST_F(ItemHolderGesturesTest, ADragBeginsOnceTheSquaredStepsSumPast36) {
  struct Case {
    const char* name;
    std::vector<Vector2> steps;
    bool drags;
  };
  const std::vector<Case> cases = {
      {"one 6-pixel step (36)", {{6, 0}}, false},
      {"four 3-pixel steps (36)", {{3, 0}, {0, 3}, {3, 0}, {0, 3}}, false},
      {"36 and one more half (36.5)", {{3, 0}, {0, 3}, {3, 0}, {0, 3}, {0.5f, 0.5f}}, true},
      {"ten 2-pixel steps (40)", std::vector<Vector2>(10, Vector2{2, 0}), true},
  };
  TestHolder& holder = Place(canvas.Rect(), "A", {100, 900});
  const Vector2 at = CenterOf(*holder.GetComponent<engine::RectTransform>());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Step(0.5f);
    heard.clear();
    MoveBySteps(at, c.steps);
    const bool dragged = std::count(heard.begin(), heard.end(), "DragStarted A") == 1;
    EXPECT_EQ(dragged, c.drags);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "OneClickPointerUp A"), c.drags ? 0 : 1) << "a move is no tap";
  }
}

TEST_F(ItemHolderGesturesTest, TheFloatingCopyIsUnderTheWindowRootAndNoHitTestTarget) {
  TestHolder& holder = Place(canvas.Rect(), "A", {100, 900});
  Step(0.5f);
  const Vector2 at = CenterOf(*holder.GetComponent<engine::RectTransform>());
  Finger(TouchPhase::Began, at);
  Finger(TouchPhase::Moved, {at.x + 40, at.y});
  engine::GameObject* copy = holder.Touch->Dragger();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetTransform().Parent(), &Windows().GetTransform());
  for (engine::Graphic* graphic : copy->GetComponentsInChildren<engine::Graphic>(true)) EXPECT_FALSE(graphic->RaycastTarget());
  EXPECT_NEAR(copy->GetTransform().Position().x, at.x + 40, 0.5f) << "it follows the finger";
  Finger(TouchPhase::Ended, {at.x + 40, at.y});
  EXPECT_EQ(holder.Touch->Dragger(), nullptr);
  EXPECT_EQ(heard.back(), "DragEndHitted A on A") << "the copy under the finger did not take the drop";
}

TEST_F(ItemHolderGesturesTest, ADropReportsTheHolderUnderTheFingerOrNothing) {
  TestHolder& a = Place(canvas.Rect(), "A", {100, 900});
  TestHolder& b = Place(canvas.Rect(), "B", {500, 900});
  engine::test::Box(canvas.Rect(), "Plain", {100, 300}, {200, 200});
  Step(0.5f);
  const Vector2 start = CenterOf(*a.GetComponent<engine::RectTransform>());
  Drag(start, CenterOf(*b.GetComponent<engine::RectTransform>()));
  EXPECT_EQ(heard, (std::vector<std::string>{"OneClick A", "DragStarted A", "A hidden", "A shown", "DragEnded A",
                                             "DragEndHitted A on B"}));
  heard.clear();
  Step(0.5f);
  Drag(start, {200, 400});  // over an element that is in no holder
  EXPECT_EQ(heard.back(), "DragEndedNotHitted A");

  // Without a DragEndHitted subscriber a drop on a holder reports nothing more.
  a.Touch->DragEndHitted.RemoveAllListeners();
  heard.clear();
  Step(0.5f);
  Drag(start, CenterOf(*b.GetComponent<engine::RectTransform>()));
  EXPECT_EQ(heard.back(), "DragEnded A");
}

TEST_F(ItemHolderGesturesTest, AGestureAlongTheScrollDirectionGoesToTheScrollViewStrictly) {
  struct Case {
    const char* name;
    bool vertical;
    Vector2 towards;  // from the press point
    bool scrolls;
  };
  const std::vector<Case> cases = {
      {"vertical list, straight up", true, {0, 200}, true},
      {"vertical list, 45 degrees", true, {200, 200}, false},
      {"vertical list, just above 60", true, {100, 174}, true},
      {"vertical list, just below 60", true, {100, 172}, false},
      {"vertical list, just below 120", true, {-100, 174}, true},
      {"vertical list, just above 120", true, {-100, 172}, false},
      {"horizontal list, straight right", false, {200, 0}, true},
      {"horizontal list, just below 30", false, {174, 100}, true},
      {"horizontal list, just above 30", false, {172, 100}, false},
      {"horizontal list, just above 150", false, {-174, 100}, true},
      {"horizontal list, straight up", false, {0, 200}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::test::ScrollList list = engine::test::MakeScrollList(canvas.Rect(), "List", {40, 500}, {1000, 800}, 0,
                                                                 {1000, 200}, c.vertical);
    list.View->SetVertical(c.vertical);
    list.View->SetHorizontal(!c.vertical);
    list.Content->SetSizeDelta({1000, 800});
    TestHolder& holder = Place(*list.Content, "A", {300, 300}, list.View);
    Step(0.5f);
    heard.clear();
    const Vector2 at = CenterOf(*holder.GetComponent<engine::RectTransform>());
    Drag(at, {at.x + c.towards.x, at.y + c.towards.y}, 4);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "DragStarted A"), c.scrolls ? 0 : 1);
    // An item drag still passes the engine's end of the drag, after the release, to the list.
    const auto scrollUses = std::count(heard.begin(), heard.end(), "ScrollUse A");
    if (c.scrolls) EXPECT_GE(scrollUses, 3) << "begin and step at the first step, then the end";
    else EXPECT_EQ(scrollUses, 1);
    world.DestroyImmediate(list.View->GetGameObject());
  }

  // The boundaries themselves leave the drag with the item.
  for (float angle : {30.0f, 60.0f, 120.0f, 150.0f}) {
    EXPECT_FALSE(UIItemTouchHandler::ScrollTakes(angle, true, true)) << angle;
  }
  EXPECT_TRUE(UIItemTouchHandler::ScrollTakes(90.0f, true, false));
  EXPECT_FALSE(UIItemTouchHandler::ScrollTakes(10.0f, true, false));
}

TEST_F(ItemHolderGesturesTest, ADisabledScrollViewNeverTakesADrag) {
  engine::test::ScrollList list = engine::test::MakeScrollList(canvas.Rect(), "List", {40, 500}, {1000, 800}, 0, {1000, 200});
  list.Content->SetSizeDelta({1000, 800});
  TestHolder& holder = Place(*list.Content, "A", {300, 300}, list.View);
  list.View->SetEnabled(false);
  Step(0.5f);
  const Vector2 at = CenterOf(*holder.GetComponent<engine::RectTransform>());
  Drag(at, {at.x, at.y + 300});
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "DragStarted A"), 1);
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "ScrollUse A"), 1) << "only the engine's end of the drag";
}

TEST_F(ItemHolderGesturesTest, RewiringTwiceLeavesOneSubscriptionPerEvent) {
  TestHolder& holder = Place(canvas.Rect(), "A", {100, 900});
  Wire(holder, nullptr);
  Wire(holder, nullptr);
  Step(0.5f);
  TapOn(*holder.GetComponent<engine::RectTransform>());
  EXPECT_EQ(heard, (std::vector<std::string>{"OneClick A", "OneClickPointerUp A"}));
}

TEST_F(ItemHolderGesturesTest, TheHoldOnlyHandlerStartsAndFinishesOnReleaseOrExit) {
  engine::Image& face = engine::test::Box(canvas.Rect(), "Hold", {100, 900}, {200, 200});
  auto& hold = face.GetGameObject().AddComponent<UIItemLongTouchHandler>();
  auto& holder = face.GetGameObject().AddComponent<TestHolder>();
  holder.Name = "H";
  hold.Setup(&holder, nullptr, nullptr);
  hold.LongClickStartEvent.AddListener([this](IItemHolder* s) { heard.push_back("start " + NameOf(s)); });
  hold.LongClickFinishEvent.AddListener([this](IItemHolder* s) { heard.push_back("finish " + NameOf(s)); });
  const Vector2 at = CenterOf(face.Rect());
  Tap(at);
  EXPECT_TRUE(heard.empty());
  LongPress(at, 0.5f);
  EXPECT_EQ(heard, (std::vector<std::string>{"start H", "finish H"}));
  EXPECT_EQ(hold.TouchPosition().x, at.x);

  // The finger leaving the holder finishes it as a release does.
  heard.clear();
  Finger(TouchPhase::Began, at);
  RunFor(0.5f);
  Finger(TouchPhase::Moved, {at.x + 600, at.y});
  EXPECT_EQ(heard, (std::vector<std::string>{"start H", "finish H"}));
  Finger(TouchPhase::Ended, {at.x + 600, at.y});
}

}  // namespace
}  // namespace cairn::ui
