#pragma once
// The touch handlers of item holders that are not inventory cells (the pet screens' storage and
// ability cells, the hand-in holders): the full one reports every gesture of the shared rules
// (item_touch_gestures.h) as an event carrying the holder; the long one only a hold's start and
// finish. A screen (re)wires a holder as
//
//   handler.Clear(); handler.ClearEvents(); handler.Setup(&holder, &holder, scroll);
//   handler.LongClickStartEvent.AddListener([](IItemHolder* sender) { ShowHint(sender); });
//
// so that a re-wired holder never reports a gesture twice. A gesture along the scroll view's
// direction is handed to it: for a vertical one 60 < angle < 120, for a horizontal one
// angle < 30 or angle > 150 (strictly). A long press ends (LongClickFinishEvent) at the release
// or when the press turns into a drag. A drop reports the nearest holder upward from the
// front-most element under the finger (the dragged holder itself too); it reports nothing more
// when DragEndHitted has no subscriber.
//
// Orders: a tap OneClick, OneClickPointerUp; a long press OneClick, LongClickStart, then at the
// release LongClickFinish, OneClickPointerUp; a drag OneClick, DragStarted, DragEnded, then
// DragEndHitted or DragEndedNotHitted.

#include "client/ui/items/item_touch_gestures.h"
#include "engine/ui/ui_events.h"

namespace cairn::engine {
class ScrollRect;
}  // namespace cairn::engine

namespace cairn::ui {

class ITouchHandler;

// Something on screen that holds an item and can be touched.
class IItemHolder {
 public:
  virtual ~IItemHolder() = default;
  virtual bool HasItem() const = 0;
  virtual ITouchHandler* TouchHandler() = 0;
};

// Shows or hides the holder's own content while its item floats.
class IVisibilityHandler {
 public:
  virtual ~IVisibilityHandler() = default;
  virtual void ChangeVisibility(bool isVisible) = 0;
};

using TouchEvent = engine::UiEvent<IItemHolder*>;
using TouchOnHolderEvent = engine::UiEvent<IItemHolder*, IItemHolder*>;

class ITouchHandler {
 public:
  virtual ~ITouchHandler() = default;
  virtual engine::Vector2 TouchPosition() const = 0;
  virtual void Clear() = 0;
  virtual void ClearEvents() = 0;
  virtual void Setup(IItemHolder* itemHolder, IVisibilityHandler* visibilityHandler, engine::ScrollRect* scrollRect) = 0;
};

class ILongClickTransmitter : public ITouchHandler {
 public:
  virtual TouchEvent& LongClickStart() = 0;
  virtual TouchEvent& LongClickFinish() = 0;
};

class UIItemTouchHandler final : public ItemTouchGestures, public ILongClickTransmitter {
 public:
  UIItemTouchHandler() = default;
  // A copy has no subscribers and no holder.
  UIItemTouchHandler(const UIItemTouchHandler& original) : ItemTouchGestures(original) {}

  TouchEvent OneClickEvent;
  TouchEvent OneClickPointerUpEvent;
  TouchEvent DoubleClickEvent;
  TouchEvent LongClickStartEvent;
  TouchEvent LongClickFinishEvent;
  TouchEvent DragEndedEvent;
  TouchEvent DragStartedEvent;
  TouchEvent ScrollUseEvent;
  TouchEvent DragEndedNotHittedEvent;
  TouchOnHolderEvent DragEndHitted;

  engine::Vector2 TouchPosition() const override { return ItemTouchGestures::TouchPosition(); }
  void Clear() override;
  void ClearEvents() override;
  void Setup(IItemHolder* itemHolder, IVisibilityHandler* visibilityHandler, engine::ScrollRect* scrollRect) override;
  TouchEvent& LongClickStart() override { return LongClickStartEvent; }
  TouchEvent& LongClickFinish() override { return LongClickFinishEvent; }
  bool LongClickStarted() const { return _longClickStarted; }
  // Whether a gesture at the angle (0..180 degrees) belongs to a scroll view of those directions.
  static bool ScrollTakes(float angle, bool vertical, bool horizontal) {
    return (vertical && angle > 60.0f && angle < 120.0f) || (horizontal && (angle < 30.0f || angle > 150.0f));
  }

 protected:
  void OnPress() override;
  bool HasDoubleTapSubscriber() const override { return DoubleClickEvent.ListenerCount() > 0; }
  void OnDoubleTap() override;
  void OnLongPress() override;
  void OnMoved() override { FinishLongClick(); }
  void OnRelease(bool tap) override;
  bool HandsOver(float angle, const engine::ScrollRect& scroll) const override;
  void OnItemDragStart() override { DragStartedEvent.Invoke(_holder.Get()); }
  void OnScrollUse() override { ScrollUseEvent.Invoke(_holder.Get()); }
  void OnItemDragEnd() override { DragEndedEvent.Invoke(_holder.Get()); }
  void OnDrop(engine::Vector2 at) override;
  void OnDropOnNothing() override { DragEndedNotHittedEvent.Invoke(_holder.Get()); }
  void ShowContent(bool visible) override;
  engine::ScrollRect* Scroll() const override { return _scrollRect.Get(); }

 private:
  void FinishLongClick();

  engine::Ref<engine::ScrollRect> _scrollRect;
  engine::Ref<IItemHolder> _holder;
  engine::Ref<IVisibilityHandler> _visibilityHandler;
  bool _longClickStarted = false;
};

// A holder that only shows a hint while held: a press held past 0.3 s of frame time starts the
// long press, the release or the finger leaving the holder finishes it.
class UIItemLongTouchHandler final : public engine::Behaviour,
                                     public ILongClickTransmitter,
                                     public engine::PointerDownHandler,
                                     public engine::PointerUpHandler,
                                     public engine::PointerExitHandler {
 public:
  static constexpr float TimeLongClick = 0.3f;

  UIItemLongTouchHandler() = default;
  UIItemLongTouchHandler(const UIItemLongTouchHandler& original) : engine::Behaviour(original) {}

  TouchEvent LongClickStartEvent;
  TouchEvent LongClickFinishEvent;

  engine::Vector2 TouchPosition() const override { return _touchPosition; }
  void Clear() override { _holder = nullptr; }
  void ClearEvents() override;
  // Only the holder is kept.
  void Setup(IItemHolder* itemHolder, IVisibilityHandler*, engine::ScrollRect*) override { _holder = itemHolder; }
  TouchEvent& LongClickStart() override { return LongClickStartEvent; }
  TouchEvent& LongClickFinish() override { return LongClickFinishEvent; }

  void OnPointerDown(engine::PointerEventData& data) override;
  void OnPointerUp(engine::PointerEventData&) override { Release(); }
  void OnPointerExit(engine::PointerEventData&) override { Release(); }

 protected:
  void Awake() override { SetEnabled(true); }

 private:
  async::Task<void> Timer(async::CancellationToken stop);
  void Release();

  engine::Ref<IItemHolder> _holder;
  engine::Vector2 _touchPosition;
  float _timePressed = 0.0f;
  bool _longClickStarted = false;
  engine::Routine _timer;
};

}  // namespace cairn::ui
