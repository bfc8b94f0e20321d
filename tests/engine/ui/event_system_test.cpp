/*
 * Drives the event system with taps, drags, long presses, raw touches and mouse events, and checks
 * who hears what and in which order. Small listener behaviours append "<object>:<event>" lines to
 * one Log owned by the fixture, so the order across several objects can be compared as a single
 * list. A test builds a canvas, puts listeners on images at known screen positions, feeds input
 * and then compares the log. Input that is posted or played takes effect when frames are stepped,
 * so expectations follow a step; the Tap, Drag and LongPress helpers step the frames themselves.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "support/engine/engine_harness.h"
#include "support/engine/ui_gestures.h"

namespace cairn::engine {
namespace {

using Log = std::vector<std::string>;

// Hears every pointer event and writes "<object>:<event>".
class Recorder : public Behaviour,
                 public PointerEnterHandler,
                 public PointerExitHandler,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public PointerClickHandler,
                 public InitializePotentialDragHandler,
                 public BeginDragHandler,
                 public DragHandler,
                 public EndDragHandler,
                 public DropHandler {
 public:
  // The log is borrowed, and several listeners may share it.
  explicit Recorder(Log* log) : log_(log) {}
  void OnPointerEnter(PointerEventData&) override { Write("enter"); }
  void OnPointerExit(PointerEventData&) override { Write("exit"); }
  void OnPointerDown(PointerEventData&) override { Write("down"); }
  void OnPointerUp(PointerEventData&) override { Write("up"); }
  void OnPointerClick(PointerEventData& data) override {
    Write("click");
    // Kept apart from the log, whose lines carry no count; this way the expected logs don't depend
    // on how soon one tap follows another.
    lastClickCount = data.ClickCount;
  }
  void OnInitializePotentialDrag(PointerEventData&) override { Write("potential"); }
  void OnBeginDrag(PointerEventData&) override { Write("begindrag"); }
  void OnDrag(PointerEventData&) override { Write("drag"); }
  void OnEndDrag(PointerEventData&) override { Write("enddrag"); }
  void OnDrop(PointerEventData&) override { Write("drop"); }
  int lastClickCount = 0;

 private:
  void Write(const char* what) { log_->push_back(Name() + ":" + what); }
  Log* log_;
};

// A press-and-click element, as a button is: no drags of its own.
class Clickable : public Behaviour, public PointerDownHandler, public PointerUpHandler, public PointerClickHandler {
 public:
  explicit Clickable(Log* log) : log_(log) {}
  void OnPointerDown(PointerEventData&) override { log_->push_back(Name() + ":down"); }
  void OnPointerUp(PointerEventData&) override { log_->push_back(Name() + ":up"); }
  void OnPointerClick(PointerEventData&) override { log_->push_back(Name() + ":click"); }

 private:
  Log* log_;
};

// Drags only, as a scrolling list does.
class Draggable : public Behaviour, public BeginDragHandler, public DragHandler, public EndDragHandler {
 public:
  explicit Draggable(Log* log) : log_(log) {}
  void OnBeginDrag(PointerEventData&) override { log_->push_back(Name() + ":begindrag"); }
  void OnDrag(PointerEventData&) override { log_->push_back(Name() + ":drag"); }
  void OnEndDrag(PointerEventData&) override { log_->push_back(Name() + ":enddrag"); }

 private:
  Log* log_;
};

// Fails on the click alone, so the rest of the press can still be checked. Its text has to turn up
// in the logged error.
class Thrower : public Behaviour, public PointerClickHandler {
 public:
  void OnPointerClick(PointerEventData&) override { throw std::runtime_error("boom"); }
};

// Fetches the event system and the input in member initializers, before a test body builds its
// canvas.
class EventSystemTest : public test::EngineTest {
 protected:
  // An image with its lower left corner at `at` (screen pixels: the canvas is at scale 1).
  Image& Box(RectTransform& parent, const std::string& name, Vector2 at, Vector2 size) {
    // Anchors and pivot all sit at the lower left, so the anchored position is the offset between
    // the parent's lower left corner and the box's, and the size delta is the box's size.
    RectTransform& rect = ui::CreateElement(parent, name);
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    rect.SetPivot({0, 0});
    const Rect p = parent.WorldRect();
    // `at` is a screen position even for nested boxes, so the parent's corner is taken off: "SB"
    // at (50, 650) inside "S" at (0, 600) gets the anchored position (50, 50). The parent must
    // therefore be in place before its children are made.
    rect.SetAnchoredPosition({at.x - p.x, at.y - p.y});
    rect.SetSizeDelta(size);
    return rect.GetGameObject().AddComponent<Image>();
  }
  std::vector<std::string> NamesAt(Vector2 point) {
    std::vector<std::string> names;
    // Keeps the order of the hits, as the tests compare it too.
    for (const RaycastResult& hit : events.RaycastAll(point)) names.push_back(hit.Object.Get()->Name());
    return names;
  }
  // Runs the gesture to its end, so the log already holds the exit when this returns.
  void Tap(Vector2 at) { test::Tap(world, engine.driver, at); }

  EventSystem& events = EventSystem::Of(world);
  Input& input = Input::Of(world);
  Log log;
};

TEST_F(EventSystemTest, RaycastsFindWhatLiesUnderAPointFrontMostFirst) {
  // Made first, drawn in front by its sorting order.
  Canvas& popups = ui::CreateCanvas(world, "Popups");
  popups.SetSortingOrder(5);
  Canvas& main = ui::CreateCanvas(world, "Main");
  Image& back = Box(main.Rect(), "Back", {0, 0}, {1080, 1920});
  // Icon and Label below are children of this panel but are still placed by screen position.
  Image& panel = Box(main.Rect(), "Panel", {0, 0}, {500, 500});
  Box(panel.Rect(), "Icon", {100, 100}, {100, 100});
  // Covers exactly the Icon and is made after it, so it would come first at (160, 160) if it took
  // rays.
  Box(panel.Rect(), "Label", {100, 100}, {100, 100}).SetRaycastTarget(false);
  // This box and the next lie over the Panel as later siblings; if a disabled image or an inactive
  // object still counted, their names would show up at (400, 400).
  Box(main.Rect(), "Off", {0, 0}, {500, 500}).SetEnabled(false);
  Box(main.Rect(), "Hidden", {0, 0}, {500, 500}).GetGameObject().SetActive(false);
  Image& glass = Box(main.Rect(), "Glass", {0, 1000}, {1080, 100});
  glass.GetGameObject().AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
  // Spans 150 to 250 on both axes: (160, 160) is inside, while (120, 120) hits the Icon but misses
  // this.
  Box(popups.Rect(), "Popup", {150, 150}, {100, 100});
  (void)back;

  struct Case {
    Vector2 point;
    // Front-most first. At (200, 200) the Icon still counts, as its upper right corner is 100 +
    // 100 on both axes; (-5, 600) is left of everything, so the list is empty.
    std::vector<std::string> names;
  };
  const std::vector<Case> cases = {
      {{160, 160}, {"Popup", "Icon", "Panel", "Back"}},
      {{120, 120}, {"Icon", "Panel", "Back"}},
      {{200, 200}, {"Popup", "Icon", "Panel", "Back"}},  // edges count
      {{400, 400}, {"Panel", "Back"}},
      {{600, 1050}, {"Back"}},  // the glass lets rays through
      {{600, 600}, {"Back"}},
      {{-5, 600}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NamesAt(c.point), c.names) << c.point.x << "," << c.point.y;
  }
  // Disabling the canvas takes its elements out of the raycast, although the Popup image itself
  // stays enabled.
  popups.SetEnabled(false);
  EXPECT_EQ(NamesAt({160, 160}), (std::vector<std::string>{"Icon", "Panel", "Back"}));
}

TEST_F(EventSystemTest, GesturesSendPointerEventsInOrder) {
  Canvas& canvas = ui::CreateCanvas(world);
  Image& a = Box(canvas.Rect(), "A", {0, 0}, {200, 200});
  // Parent and child both listen, which shows the difference between events: a tap on A1 sends
  // enter and exit to both, child first, but down, up and click to A1 alone.
  a.GetGameObject().AddComponent<Recorder>(&log);
  Box(a.Rect(), "A1", {50, 50}, {50, 50}).GetGameObject().AddComponent<Recorder>(&log);
  Box(canvas.Rect(), "B", {500, 0}, {200, 200}).GetGameObject().AddComponent<Recorder>(&log);
  Image& list = Box(canvas.Rect(), "S", {0, 600}, {400, 400});
  // The list hears drags and its child SB hears presses, so one gesture starting on SB concerns
  // both objects.
  list.GetGameObject().AddComponent<Draggable>(&log);
  Box(list.Rect(), "SB", {50, 650}, {100, 100}).GetGameObject().AddComponent<Clickable>(&log);

  struct Case {
    const char* name;
    // `to` is unused for a tap.
    Vector2 from, to;
    int frames;  // 0: a tap
    // In the drop case the finger leaves A before it reaches B, so A's exit comes before its
    // begindrag, and B's drop falls between A's up and enddrag. In the last case S takes the drag
    // over: SB gets its up before S hears the first drag, and no click follows.
    Log expected;
  };
  const std::vector<Case> cases = {
      {"tap on a child", {75, 75}, {}, 0, {"A1:enter", "A:enter", "A1:down", "A1:potential", "A1:up", "A1:click", "A1:exit", "A:exit"}},
      {"tap on the parent", {150, 150}, {}, 0, {"A:enter", "A:down", "A:potential", "A:up", "A:click", "A:exit"}},
      {"tap on nothing", {900, 900}, {}, 0, {}},
      {"drag within the threshold stays a click", {150, 150}, {155, 150}, 2,
       {"A:enter", "A:down", "A:potential", "A:up", "A:click", "A:exit"}},
      {"drag and drop onto another", {150, 150}, {600, 100}, 3,
       {"A:enter", "A:down", "A:potential", "A:exit", "A:begindrag", "A:drag", "B:enter", "A:drag", "A:up", "B:drop",
        "A:enddrag", "B:exit"}},
      {"a drag taken by the parent cancels the click", {100, 700}, {100, 800}, 2,
       {"SB:down", "S:begindrag", "SB:up", "S:drag", "S:enddrag"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one log, so what the previous gesture wrote must go first.
    log.clear();
    if (c.frames == 0) {
      Tap(c.from);
    } else {
      test::Drag(world, engine.driver, c.from, c.to, c.frames);
    }
    // The whole list is compared, so an extra event fails the case just as a missing one does.
    EXPECT_EQ(log, c.expected);
  }
  // A canceled touch ends the press and the drag, without a click or a drop.
  log.clear();
  // Touch 0 is canceled while still over A, so only the cancel can explain the missing click.
  // Touch 1 is canceled over B in mid-drag: A still gets its up and enddrag, but B gets no drop.
  input.Play(InputScript()
                 .At(1, TouchEvent{0, TouchPhase::Began, {150, 150}})
                 .At(2, TouchEvent{0, TouchPhase::Canceled, {150, 150}})
                 .At(3, TouchEvent{1, TouchPhase::Began, {150, 150}})
                 .At(4, TouchEvent{1, TouchPhase::Moved, {600, 100}})
                 .At(5, TouchEvent{1, TouchPhase::Canceled, {600, 100}}));
  // The script's last event is in frame 5, so fewer steps would leave the drag open.
  StepFrames(5);
  EXPECT_EQ(log, (Log{"A:enter", "A:down", "A:potential", "A:up", "A:exit", "A:enter", "A:down", "A:potential", "A:exit",
                      "B:enter", "A:begindrag", "A:drag", "A:up", "A:enddrag", "B:exit"}));
}

TEST_F(EventSystemTest, ButtonsClickOnTapsOnlyWhenInteractable) {
  Canvas& canvas = ui::CreateCanvas(world);
  Image& image = Box(canvas.Rect(), "Ok", {100, 100}, {200, 100});
  Button& button = image.GetGameObject().AddComponent<Button>();
  // The group sits on the canvas object, above the button, so its setting has to reach down to a
  // descendant.
  CanvasGroup& group = canvas.GetGameObject().AddComponent<CanvasGroup>();
  int clicks = 0;
  button.OnClick().AddListener([&] { ++clicks; });

  struct Case {
    const char* name;
    bool groupInteractable;
    bool drag;
    // The button spans 100 to 300 across and 100 to 200 up. The drag ends at (150, 600), well off
    // it, and so counts no click.
    int clicks;
  };
  for (const Case& c : std::vector<Case>{{"tap", true, false, 1},
                                         {"dragged off", true, true, 0},
                                         {"group not interactable", false, false, 0}}) {
    SCOPED_TRACE(c.name);
    clicks = 0;
    // Set for each case, since the group keeps the value of the one before.
    group.SetInteractable(c.groupInteractable);
    if (c.drag) {
      test::Drag(world, engine.driver, {150, 150}, {150, 600}, 3);
    } else {
      Tap({150, 150});
    }
    EXPECT_EQ(clicks, c.clicks);
  }

  // A press selects the button; the submit button then clicks it.
  group.SetInteractable(true);
  clicks = 0;
  Tap({150, 150});
  // The finger has already lifted: the selection outlasts the press.
  EXPECT_EQ(events.CurrentSelectedGameObject(), &image.GetGameObject());
  input.Post(ButtonEvent{"Submit", true});
  Step();
  // One click from the tap and one from the submit button, which clicks on its press; no release
  // is posted.
  EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, PointersOverTheUiAndLongPresses) {
  Canvas& canvas = ui::CreateCanvas(world);
  Recorder& recorder = Box(canvas.Rect(), "A", {0, 0}, {200, 200}).GetGameObject().AddComponent<Recorder>(&log);

  // Two fingers land in the same frame, one on A and one on empty screen, so the answers must be
  // kept per touch id.
  input.Post(TouchEvent{0, TouchPhase::Began, {100, 100}});
  input.Post(TouchEvent{1, TouchPhase::Began, {900, 900}});
  Step();
  EXPECT_TRUE(events.IsPointerOverGameObject(0));
  EXPECT_FALSE(events.IsPointerOverGameObject(1));
  // An id that no finger has used is simply not over anything.
  EXPECT_FALSE(events.IsPointerOverGameObject(7));
  // One pointer over an element is enough, whatever the other one does.
  EXPECT_TRUE(events.IsPointerOverUi());
  input.Post(TouchEvent{0, TouchPhase::Ended, {100, 100}});
  input.Post(TouchEvent{1, TouchPhase::Ended, {900, 900}});
  Step();
  // A lifted finger is forgotten, even though it lifted over A.
  EXPECT_FALSE(events.IsPointerOverGameObject(0));
  EXPECT_FALSE(events.IsPointerOverUi());

  log.clear();
  // Finger 0 has just tapped the same spot; without this pause the long press could count as a
  // second click.
  RunFor(1.0f);
  test::LongPress(world, engine.driver, {100, 100}, 1.0f);
  // Holding for a second gives the same six events as a short tap.
  EXPECT_EQ(log, (Log{"A:enter", "A:down", "A:potential", "A:up", "A:click", "A:exit"}));
  EXPECT_EQ(recorder.lastClickCount, 1);

  // Presses in quick succession count up; a pause starts again.
  Tap({100, 100});
  // This tap comes right after the long press lifts, yet counts as the first: the long press began
  // over a second earlier.
  EXPECT_EQ(recorder.lastClickCount, 1);
  Tap({100, 100});
  EXPECT_EQ(recorder.lastClickCount, 2);
  RunFor(1.0f);
  Tap({100, 100});
  EXPECT_EQ(recorder.lastClickCount, 1);
}

TEST_F(EventSystemTest, TheMouseHoversAndClicks) {
  Canvas& canvas = ui::CreateCanvas(world);
  Box(canvas.Rect(), "A", {0, 0}, {200, 200}).GetGameObject().AddComponent<Recorder>(&log);
  // The mouse resting where it starts, over the element, is no pointer yet.
  Step();
  EXPECT_EQ(log, Log{});
  // The first move makes the mouse a pointer and brings the enter.
  input.Post(MouseMoveEvent{{100, 100}});
  Step();
  input.Post(MouseButtonEvent{0, true});
  Step();
  input.Post(MouseButtonEvent{0, false});
  Step();
  // Without an id the question is about the mouse. Unlike a finger, it is still over A after the
  // release.
  EXPECT_TRUE(events.IsPointerOverGameObject());
  input.Post(MouseMoveEvent{{900, 900}});
  Step();
  // The exit comes from the move to (900, 900), not from the release.
  EXPECT_EQ(log, (Log{"A:enter", "A:down", "A:potential", "A:up", "A:click", "A:exit"}));
  EXPECT_FALSE(events.IsPointerOverGameObject());
}

TEST_F(EventSystemTest, AnObjectDestroyedWhilePressedHearsNoMore) {
  Canvas& canvas = ui::CreateCanvas(world);
  Image& a = Box(canvas.Rect(), "A", {0, 0}, {200, 200});
  a.GetGameObject().AddComponent<Recorder>(&log);
  input.Post(TouchEvent{0, TouchPhase::Began, {100, 100}});
  Step();
  // The object goes between two frames, while the event system has a press open on it.
  world.DestroyImmediate(a.GetGameObject());
  input.Post(TouchEvent{0, TouchPhase::Moved, {100, 150}});
  Step();
  input.Post(TouchEvent{0, TouchPhase::Ended, {100, 150}});
  Step();
  // The move and the lift after the destruction add nothing: no drag, up, click or exit.
  EXPECT_EQ(log, (Log{"A:enter", "A:down", "A:potential"}));
}

TEST_F(EventSystemTest, AThrowingHandlerIsLoggedAndTheOthersStillHear) {
  Canvas& canvas = ui::CreateCanvas(world);
  Image& a = Box(canvas.Rect(), "A", {0, 0}, {200, 200});
  // Added before the Recorder, so the failure should come first; "A:click" in the log then shows
  // that the handler after it was still called.
  a.GetGameObject().AddComponent<Thrower>();
  a.GetGameObject().AddComponent<Recorder>(&log);
  Tap({100, 100});
  EXPECT_EQ(log, (Log{"A:enter", "A:down", "A:potential", "A:up", "A:click", "A:exit"}));
  const auto errors = TakeErrors();
  // Stops the test here if nothing was logged, as the next line reads the first entry.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("UI event handler on A failed: boom"), std::string::npos);
}

}  // namespace
}  // namespace cairn::engine
