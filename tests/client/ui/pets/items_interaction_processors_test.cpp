// The two processors through the real input and event system: what a slot screen hears for each
// gesture on full and empty slots, re-wiring, a handler of the other kind left alone, and the
// hint window that a hold opens, that a hold elsewhere replaces and that any release closes.

#include "client/ui/pets/items_interaction_processors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/ui/hints/hint_view.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/time/wall_clock.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "tests/engine/ui/widget_builders.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui {
namespace {

using engine::TouchPhase;
using engine::Vector2;

// A slot of a test screen; full slots hold something.
class Slot : public engine::Behaviour, public IInventoryItemElement, public IWithHintElement, public IVisibilityHandler {
 public:
  Slot() = default;
  Slot(const Slot&) = default;
  ITouchHandler* Touch = nullptr;
  std::string Name;
  // Drives both HasItem and CanSend, so an empty slot can't be the sender of an exchange.
  // CanReceive is true either way, which leaves the sender's state as the only thing a drag
  // between two slots depends on.
  bool Full = true;
  bool Hint = true;
  bool HasItem() const override { return Full; }
  ITouchHandler* TouchHandler() override { return Touch; }
  bool CanSend() const override { return Full; }
  bool CanReceive(IItemExchangeable&) const override { return true; }
  void ReceiveItem(IItemExchangeable&) override {}
  IVisibilityHandler* VisibilityHandler() override { return this; }
  void ChangeVisibility(bool) override {}
  bool HasHint() const override { return Hint; }
  // Reads the position from Touch, so Touch must be set before a hold can ask for a hint; Place
  // does that. The slot's name goes into the title so that a test can tell whose hint is open.
  HintData GetHint() override {
    HintData data;
    data.TitleText = "hint of " + Name;
    data.Position = Touch->TouchPosition();
    data.BGAlpha = 1.0f;
    return data;
  }
};

// A holder of another kind.
class Stranger final : public engine::Behaviour, public IItemHolder {
 public:
  Stranger() = default;
  Stranger(const Stranger&) = default;
  // This holder has a touch handler like a slot but does not implement IItemExchangeable, so it
  // can lie under a drop without being able to take part in an exchange.
  UIItemTouchHandler* Touch = nullptr;
  bool HasItem() const override { return true; }
  ITouchHandler* TouchHandler() override { return Touch; }
};

// Cross-casts from the interface to the concrete slot; a holder of another type gives "?" in the
// log instead of a failed cast.
std::string NameOf(IItemHolder& holder) {
  auto* slot = dynamic_cast<Slot*>(&holder);
  return slot == nullptr ? "?" : slot->Name;
}
std::string NameOf(IItemExchangeable& holder) {
  auto* slot = dynamic_cast<Slot*>(&holder);
  return slot == nullptr ? "?" : slot->Name;
}

// Writes each call down as text, in order, so one vector comparison checks which calls came, their
// arguments, their order and that none came twice.
class Screen final : public items_inventory::IInventoryView {
 public:
  void Select(IItemHolder& s) override { Heard.push_back("Select " + NameOf(s)); }
  void Deselect() override { Heard.push_back("Deselect"); }
  void HighlightSlots(IItemExchangeable& s) override { Heard.push_back("Highlight " + NameOf(s)); }
  void ResetHighlight() override { Heard.push_back("ResetHighlight"); }
  void ProcessInteract(IItemExchangeable& s, IItemExchangeable& r) override {
    Heard.push_back("Interact " + NameOf(s) + " on " + NameOf(r));
  }
  void ProcessAutoInteract(IItemExchangeable& s) override { Heard.push_back("AutoInteract " + NameOf(s)); }
  void SetItemInfo(IItemHolder& s, bool on) override { Heard.push_back(std::string("Info ") + (on ? "on " : "off ") + NameOf(s)); }
  std::vector<std::string> Heard;
};

class ItemsInteractionProcessorsTest : public testsupport::UiTest {
 protected:
  // The members declared below are initialised before this body runs, so the canvas and both
  // processors already exist when the hints are installed.
  ItemsInteractionProcessorsTest() {
    engine::EventSystem::Of(world).SetDragThreshold(0.0f);
    InstallHints(world);
  }

  // Puts the image, the handler and the slot on one game object and links the slot to its handler.
  // It calls no processor: each test chooses which one to set the slot up with. The reference is
  // good only until that game object is destroyed.
  template <class Handler>
  Slot& Place(const std::string& name, Vector2 at, bool full) {
    engine::Image& face = engine::test::Box(canvas.Rect(), name, at, {200, 200});
    auto& touch = face.GetGameObject().AddComponent<Handler>();
    auto& slot = face.GetGameObject().AddComponent<Slot>();
    slot.Touch = &touch;
    slot.Name = name;
    slot.Full = full;
    return slot;
  }
  static Vector2 At(engine::Behaviour& b) { return CenterOf(*b.GetComponent<engine::RectTransform>()); }
  // Plays one touch event and steps with zero time, so a hold grows only through the time a test
  // adds itself. Different finger numbers let several touches be down at once.
  void Finger(TouchPhase phase, Vector2 at, int finger = 0) {
    engine::Input::Of(world).Play(engine::InputScript().At(1, engine::TouchEvent{finger, phase, at}));
    Step(0.0f);
  }
  // Gives "none" both when there is no hint window and when one exists but is inactive, so a
  // window that is hidden rather than destroyed counts as closed.
  std::string HintTitle() {
    HintView* hint = Windows().Get<HintView>();
    if (hint == nullptr || !hint->GetGameObject().ActiveInHierarchy()) return "none";
    return hint->_title->_text->GetText();
  }

  engine::Canvas& canvas = engine::ui::CreateCanvas(world);
  // Must stay above the processor that is given a reference to it: members are built in this order
  // and destroyed in reverse, so the screen outlives its user.
  Screen screen;
  InventoryElementsInteractionProcessor<Slot> slots{screen};
  ItemHintProcessor<Slot> hints{world};
};

TEST_F(ItemsInteractionProcessorsTest, EachGestureReachesTheScreenAsItsSlotAllows) {
  struct Case {
    const char* name;
    bool fromFull;
    int target;  // 0: the other slot, 1: a holder of another kind, 2: nothing
    int gesture;  // 0: long press, 1: double tap, 2: drag
    std::vector<std::string> heard;
  };
  // The lists are exact. A full slot dragged onto B ends with "Interact A on B"; over a stranger
  // or nothing the same drag stops at "ResetHighlight". An empty slot is never selected, yet its
  // release still gives "Info off A" or "ResetHighlight".
  const std::vector<Case> cases = {
      {"long press, full", true, 0, 0, {"Info on A", "Info off A", "Select A"}},
      {"long press, empty", false, 0, 0, {"Info off A"}},
      {"double tap, full", true, 0, 1, {"Select A", "AutoInteract A"}},
      {"double tap, empty", false, 0, 1, {}},
      {"drag onto a slot, full", true, 0, 2, {"Select A", "Highlight A", "ResetHighlight", "Interact A on B"}},
      {"drag onto a slot, empty", false, 0, 2, {"ResetHighlight"}},
      {"drag onto a stranger", true, 1, 2, {"Select A", "Highlight A", "ResetHighlight"}},
      {"drag onto nothing", true, 2, 2, {"Select A", "Highlight A", "ResetHighlight"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Slot& a = Place<UIItemTouchHandler>("A", {100, 900}, c.fromFull);
    Slot& b = Place<UIItemTouchHandler>("B", {500, 900}, true);
    engine::Image& strangerFace = engine::test::Box(canvas.Rect(), "S", {100, 400}, {200, 200});
    auto& strangerTouch = strangerFace.GetGameObject().AddComponent<UIItemTouchHandler>();
    auto& stranger = strangerFace.GetGameObject().AddComponent<Stranger>();
    stranger.Touch = &strangerTouch;
    // Wired by hand rather than through the processor, so the stranger is a drop target that the
    // processor has not subscribed to.
    strangerTouch.Setup(&stranger, nullptr, nullptr);
    slots.SetupElement(a, nullptr);
    slots.SetupElement(b, nullptr);
    Step(0.5f);
    const Vector2 from = At(a);
    const Vector2 to = c.target == 0 ? At(b) : c.target == 1 ? At(stranger) : Vector2{900, 200};
    // The screen is shared by all cases, so whatever it heard from the previous case or during
    // set-up has to go before the gesture starts.
    screen.Heard.clear();
    if (c.gesture == 0) {
      LongPress(from, 0.6f);
    } else if (c.gesture == 1) {
      Finger(TouchPhase::Began, from);
      Finger(TouchPhase::Ended, from);
      // The taps themselves step by zero time, so the gap between them is made here on the wall
      // clock.
      wallClock.Advance(engine::WallTicks{1'000'000});
      Finger(TouchPhase::Began, from);
      Finger(TouchPhase::Ended, from);
    } else {
      Drag(from, to);
    }
    EXPECT_EQ(screen.Heard, c.heard);
    // The next case places its boxes at the same positions, so these must be gone at once or old
    // and new would overlap.
    for (engine::Behaviour* made : std::vector<engine::Behaviour*>{&a, &b, &stranger}) world.DestroyImmediate(made->GetGameObject());
  }
}

TEST_F(ItemsInteractionProcessorsTest, ASecondSetUpLeavesOneSubscriberAndAnotherKindOfHandlerIsLeftAlone) {
  Slot& a = Place<UIItemTouchHandler>("A", {100, 900}, true);
  slots.SetupElement(a, nullptr);
  slots.SetupElement(a, nullptr);
  auto& touch = static_cast<UIItemTouchHandler&>(*a.Touch);
  // Two set-ups that merely added listeners would give 2 here.
  for (const TouchEvent* event : {&touch.OneClickEvent, &touch.OneClickPointerUpEvent, &touch.DoubleClickEvent,
                                  &touch.LongClickStartEvent, &touch.LongClickFinishEvent, &touch.DragStartedEvent,
                                  &touch.DragEndedEvent, &touch.ScrollUseEvent})
    EXPECT_EQ(event->ListenerCount(), 1u);
  EXPECT_EQ(touch.DragEndHitted.ListenerCount(), 1u);
  // A drag that ends on nothing still resets the highlight in the test above, so that call doesn't
  // come through this event.
  EXPECT_EQ(touch.DragEndedNotHittedEvent.ListenerCount(), 0u);
  Step(0.5f);
  screen.Heard.clear();
  LongPress(At(a), 0.6f);
  EXPECT_EQ(screen.Heard, (std::vector<std::string>{"Info on A", "Info off A", "Select A"}));

  // A hold-only handler is no slot handler: its own subscriber stays and nothing is added.
  Slot& h = Place<UIItemLongTouchHandler>("H", {500, 900}, true);
  auto& hold = static_cast<UIItemLongTouchHandler&>(*h.Touch);
  int earlier = 0;
  hold.LongClickStartEvent.AddListener([&earlier](IItemHolder*) { ++earlier; });
  slots.SetupElement(h, nullptr);
  EXPECT_EQ(hold.LongClickStartEvent.ListenerCount(), 1u);
  EXPECT_EQ(hold.LongClickFinishEvent.ListenerCount(), 0u);

  // The hint processor takes either kind, and a second set-up replaces its first.
  hints.SetupElement(h, nullptr);
  hints.SetupElement(h, nullptr);
  // Still 1 although a listener was added by hand above: the hint set-up clears earlier
  // subscribers of the event, not just its own.
  EXPECT_EQ(hold.LongClickStartEvent.ListenerCount(), 1u);
  EXPECT_EQ(hold.LongClickFinishEvent.ListenerCount(), 1u);
  hints.SetupElement(a, nullptr);
  // The slot processor's drag listener went from 1 to 0 and the hold listener is now the hint
  // processor's. With both set up on one handler, the later one wins.
  EXPECT_EQ(touch.DragStartedEvent.ListenerCount(), 0u);
  EXPECT_EQ(touch.LongClickStartEvent.ListenerCount(), 1u);
}

TEST_F(ItemsInteractionProcessorsTest, AHoldShowsTheHintAHoldElsewhereReplacesItAndAnyReleaseClosesIt) {
  // All three slots are empty, which shows that a hint depends on HasHint and not on holding an
  // item.
  Slot& a = Place<UIItemLongTouchHandler>("A", {100, 900}, false);
  Slot& b = Place<UIItemLongTouchHandler>("B", {500, 900}, false);
  Slot& mute = Place<UIItemLongTouchHandler>("M", {100, 400}, false);
  mute.Hint = false;
  for (Slot* slot : {&a, &b, &mute}) hints.SetupElement(*slot, nullptr);
  Step(0.5f);

  Finger(TouchPhase::Began, At(a), 0);
  RunFor(0.5f);
  EXPECT_EQ(HintTitle(), "hint of A");
  // Finger 0 is still down on A, so it is the new hold that replaces the hint, not a release.
  Finger(TouchPhase::Began, At(b), 1);
  RunFor(0.5f);
  EXPECT_EQ(HintTitle(), "hint of B");

  // A slot without a hint opens nothing, yet its release closes the one open.
  Finger(TouchPhase::Began, At(mute), 2);
  RunFor(0.5f);
  EXPECT_EQ(HintTitle(), "hint of B");
  // B's hint closes here while fingers 0 and 1 are still down; the releases that follow find it
  // already closed and must not reopen it.
  Finger(TouchPhase::Ended, At(mute), 2);
  EXPECT_EQ(HintTitle(), "none");
  Finger(TouchPhase::Ended, At(b), 1);
  Finger(TouchPhase::Ended, At(a), 0);
  EXPECT_EQ(HintTitle(), "none");
}

}  // namespace
}  // namespace cairn::ui
