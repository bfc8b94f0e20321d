#pragma once
// The gesture rules every item holder on screen follows, turned from the engine's pointer
// notifications of the holder's own object; the handlers built on it (the cells' in
// ui_game_item_touch_handler.h, the other holders' in ui_item_touch_handler.h) say what each
// gesture reports.
//
// A double tap is a press less than 0.3 s (the single-precision value widened, strictly) after
// the last counted press on the wall clock; it is consumed only when the handler has a
// double-tap subscriber, and then the next press starts afresh, so a third quick press never
// pairs. A press held past 0.3 s of frame time becomes a long press unless it has turned into a
// drag. The holder decides itself when a drag begins: once the squared lengths of the steps sum
// past 36 (the engine's begin-drag is ignored). The direction test runs once per press: a
// gesture along the scroll view's direction is handed to it. The floating copy of the dragged
// image lives under the window manager's root, keeping its world placement, and is destroyed
// before the drop's hit test so that it is never hit. The engine's end-drag after the release
// goes to the scroll view. A holder disabled mid-drag ends the drag as a drop on nothing.

#include <vector>

#include "engine/async/cancellation.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/time/wall_time.h"
#include "engine/ui/ui_events.h"

namespace cairn::engine {
class GameObject;
class Image;
class ScrollRect;
}  // namespace cairn::engine

namespace cairn::ui {

class ItemTouchGestures : public engine::Behaviour,
                          public engine::PointerDownHandler,
                          public engine::PointerUpHandler,
                          public engine::PointerExitHandler,
                          public engine::BeginDragHandler,
                          public engine::DragHandler,
                          public engine::EndDragHandler {
 public:
  static constexpr float TimeLongClick = 0.3f;
  static constexpr float TimeDoubleClick = 0.3f;
  static constexpr float kDragThreshold = 36.0f;  // squared pixels

  // Set in the template; the holder's own image when absent.
  engine::Ref<engine::Image> _draggableImage;

  // The floating copy while a drag runs.
  engine::GameObject* Dragger() const;
  // The holder's content is hidden for a drag.
  bool Hided() const { return _hided; }
  // The screen point of the last press.
  engine::Vector2 TouchPosition() const { return _startPos; }

  void OnPointerDown(engine::PointerEventData& data) final;
  void OnPointerUp(engine::PointerEventData& data) final;
  void OnPointerExit(engine::PointerEventData& data) final;
  void OnBeginDrag(engine::PointerEventData& data) final;
  void OnDrag(engine::PointerEventData& data) final;
  void OnEndDrag(engine::PointerEventData& data) final;

 protected:
  ItemTouchGestures();
  // A copy is a holder of its own: no gesture under way.
  ItemTouchGestures(const ItemTouchGestures& original);

  void Awake() override;
  void OnDisable() override;

  // ---- what each handler reports; all run inside the engine's pointer callbacks ----
  // Whether this press counts at all (a cell without an item ignores it).
  virtual bool TakesPress() const { return true; }
  virtual void OnPress() = 0;
  virtual bool HasDoubleTapSubscriber() const = 0;
  virtual void OnDoubleTap() = 0;
  // The press lasted past the long-press time without becoming a drag.
  virtual void OnLongPress() = 0;
  // The press moved past the threshold: it is no tap and no long press any more.
  virtual void OnMoved() = 0;
  // Release, before the drag's end; tap: the press was neither a double tap nor a move.
  virtual void OnRelease(bool tap) = 0;
  // Whether a gesture at that angle (0..180 degrees from the press point) belongs to the scroll view.
  virtual bool HandsOver(float angle, const engine::ScrollRect& scroll) const = 0;
  // This press never drags the item; every move goes to the scroll view.
  virtual bool DragBlocked() const { return false; }
  virtual void OnItemDragStart() = 0;
  virtual void OnScrollUse() = 0;
  virtual void OnItemDragEnd() = 0;
  // The item drag ended at the point; the floating copy is gone already.
  virtual void OnDrop(engine::Vector2 at) = 0;
  virtual void OnDropOnNothing() = 0;
  // Hides (or shows again) the holder's content while its item floats.
  virtual void ShowContent(bool visible) = 0;

  virtual engine::ScrollRect* Scroll() const = 0;
  // The image copied for the floating copy (the template's, else the holder's own).
  engine::Image* DraggedImage() const { return _imageOfThis.Get(); }
  // The first object upward from the front-most element under the point that carries an H.
  template <class H>
  H* HolderUnder(engine::Vector2 at) const;
  std::vector<engine::GameObject*> ObjectsUnder(engine::Vector2 at) const;

 private:
  async::Task<void> LongPressTimer(async::CancellationToken stop);
  void EndDrag(engine::PointerEventData& data);
  void Hide(bool hide);
  void DestroyDragger();

  engine::Ref<engine::Image> _imageOfThis;
  engine::WallTime _lastTimeClick;
  float _timePressed = 0.0f;
  bool _canExecute = false;
  engine::Vector2 _startPos;
  bool _hided = false;
  engine::Ref<engine::GameObject> _draggerObj;
  float _totalDragged = 0.0f;
  bool _dragInited = false;
  bool _dragStarted = false;
  engine::Vector2 _cachedDelta;
  bool _scrollDragCalculated = false;
  engine::Routine _longPressTimer;
};

template <class H>
H* ItemTouchGestures::HolderUnder(engine::Vector2 at) const {
  for (engine::GameObject* object : ObjectsUnder(at)) {
    if (H* holder = object->GetComponentInParent<H>()) return holder;
  }
  return nullptr;
}

}  // namespace cairn::ui
