/*
 * Turns pointer events into a tap, double tap, long press, item drag or scroll, and reports each
 * through virtual hooks that the derived holder fills in. OnPointerDown arms the state, OnDrag
 * chooses between dragging the item and feeding the scroll view, and the release or the engine's
 * end-drag finishes through EndDrag. _canExecute says the press can still be a tap or long press,
 * _dragInited that the item may be dragged, and _dragStarted that the floating copy has been made.
 */
#include "client/ui/items/item_touch_gestures.h"

#include <chrono>
#include <cmath>

#include "client/ui/ui_extensions.h"
#include "client/ui/ui_windows_manager.h"
#include "engine/app/application.h"
#include "engine/async/task.h"
#include "engine/engine_log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/time/frame_time.h"
#include "engine/time/wall_clock.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace cairn::ui {
namespace {

// _cachedDelta's marker: the drag's begin has been passed to the scroll view.
constexpr engine::Vector2 kScrollBegun{1.0f, 1.0f};

}  // namespace

ItemTouchGestures::ItemTouchGestures() : _lastTimeClick(engine::WallTime::min()) {}

// Carries over only the template's image reference; _imageOfThis stays empty until the copy's own
// Awake resolves it.
ItemTouchGestures::ItemTouchGestures(const ItemTouchGestures& original)
    : engine::Behaviour(original), _draggableImage(original._draggableImage), _lastTimeClick(engine::WallTime::min()) {}

void ItemTouchGestures::Awake() {
  SetEnabled(true);
  _imageOfThis = _draggableImage ? _draggableImage.Get() : GetComponent<engine::Image>();
  // The wall clock of the app, once it is there (a copy made before has no world yet).
  _lastTimeClick = GetWorld().App().WallClock().UtcNow();
}

engine::GameObject* ItemTouchGestures::Dragger() const { return _draggerObj.Get(); }

void ItemTouchGestures::OnPointerDown(engine::PointerEventData& data) {
  if (!TakesPress()) return;
  _startPos = data.Position;
  OnPress();
  _canExecute = true;

  const engine::WallTime now = GetWorld().App().WallClock().UtcNow();
  // WallTime::min() stands for no press to pair with, and testing it first keeps that extreme
  // value out of the subtraction. A press 0.25 s after the stored one pairs; one 0.35 s after does
  // not and becomes the stored one.
  const bool paired = _lastTimeClick != engine::WallTime::min() &&
                      std::chrono::duration<double>(now - _lastTimeClick).count() < static_cast<double>(TimeDoubleClick);
  if (paired) {
    GetWorld().Log().Log("DoubleClick " + GetGameObject().Name());
    // Without a subscriber the press is an ordinary one, and the first press's time stays.
    if (HasDoubleTapSubscriber()) {
      _canExecute = false;
      OnDoubleTap();
      _lastTimeClick = engine::WallTime::min();
      return;
    }
  } else {
    _lastTimeClick = now;
  }

  _longPressTimer.Stop();
  _longPressTimer = StartRoutine([this](async::CancellationToken stop) { return LongPressTimer(std::move(stop)); });

  if (!DragBlocked() && _canExecute) {
    _dragInited = true;
    _dragStarted = false;
    _totalDragged = 0.0f;
    _scrollDragCalculated = false;
    _cachedDelta = {0.0f, 0.0f};
  }
}

async::Task<void> ItemTouchGestures::LongPressTimer(async::CancellationToken stop) {
  // Reset only by the release, so a press right after a long one counts on from there.
  while (_timePressed <= TimeLongClick) {
    _timePressed += GetWorld().Time().DeltaTime();
    co_await WaitEndOfFrame(stop);
  }
  // A move or a double tap has cleared the flag by now. It is left set here, so the release after
  // a long press still reports tap as true.
  if (_canExecute) OnLongPress();
}

void ItemTouchGestures::OnPointerUp(engine::PointerEventData& data) {
  OnRelease(_canExecute);
  _timePressed = 0.0f;
  _longPressTimer.Stop();
  Hide(false);
  if (_dragInited) {
    EndDrag(data);
    _dragInited = false;
  }
}

void ItemTouchGestures::OnPointerExit(engine::PointerEventData&) { _longPressTimer.Stop(); }

void ItemTouchGestures::OnBeginDrag(engine::PointerEventData&) {}

void ItemTouchGestures::OnDrag(engine::PointerEventData& data) {
  engine::ScrollRect* scroll = Scroll();
  if (_dragInited) {
    _cachedDelta = {_cachedDelta.x + data.Delta.x, _cachedDelta.y + data.Delta.y};
    // Sums squared step lengths, not the distance from the press point: one step of (4, 4) gives
    // 32 and is still no drag, a second gives 64 and passes 36.
    _totalDragged += data.Delta.x * data.Delta.x + data.Delta.y * data.Delta.y;
    if (_totalDragged <= kDragThreshold) return;
    OnMoved();
    _canExecute = false;
    if (scroll != nullptr && !_scrollDragCalculated && scroll->IsActiveAndEnabled()) {
      _scrollDragCalculated = true;
      // The sign is dropped, so up and down count alike: a press at (100, 100) now at (100, 110)
      // or (100, 90) gives 90 degrees, and a move straight left gives 180.
      const double angle = std::fabs(std::atan2(static_cast<double>(data.Position.y - _startPos.y),
                                                static_cast<double>(data.Position.x - _startPos.x)) *
                                     180.0 / 3.14159265358979323846);
      if (HandsOver(static_cast<float>(angle), *scroll)) {
        // Later moves of this press take the scroll branch at the end of this method; this move
        // itself is not passed on.
        _dragInited = false;
        return;
      }
    }
    if (!_dragStarted) {
      // The copy is made before Hide(true) below, while the holder's content has not yet been
      // hidden for this drag.
      engine::GameObject& source = _imageOfThis ? _imageOfThis->GetGameObject() : GetGameObject();
      engine::Transform& root = UiWindowsManager::Instance(GetWorld()).GetTransform();
      engine::GameObject& copy = GetWorld().Instantiate(source, &root, true);
      // The copy floats under the finger: a drop's hit test looks through it.
      for (engine::Graphic* graphic : copy.GetComponentsInChildren<engine::Graphic>(true)) graphic->SetRaycastTarget(false);
      _draggerObj = &copy;
      OnItemDragStart();
      _dragStarted = true;
    }
    Hide(true);
    if (engine::GameObject* dragger = _draggerObj.Get()) {
      UIExtensions::SetWorldPosition(dragger->GetTransform(), {data.Position.x, data.Position.y, 0.0f});
    }
    return;
  }
  if (scroll == nullptr) return;
  // The scroll view needs its begin before its first drag step, and the marker keeps the begin
  // from being repeated on each move.
  if (!(_cachedDelta == kScrollBegun)) {
    OnScrollUse();
    scroll->OnBeginDrag(data);
    _cachedDelta = kScrollBegun;
  }
  OnScrollUse();
  scroll->OnDrag(data);
}

void ItemTouchGestures::OnEndDrag(engine::PointerEventData& data) { EndDrag(data); }

void ItemTouchGestures::EndDrag(engine::PointerEventData& data) {
  DestroyDragger();
  if (!_dragInited) {
    if (engine::ScrollRect* scroll = Scroll()) {
      OnScrollUse();
      scroll->OnEndDrag(data);
    }
    return;
  }
  // Cleared before the hooks run, so a second EndDrag for the same press goes to the scroll branch
  // and cannot drop the item twice.
  _dragInited = false;
  Hide(false);
  // The press was armed but never passed the threshold, so there is no item to drop.
  if (!_dragStarted) return;
  OnItemDragEnd();
  OnDrop(data.Position);
}

std::vector<engine::GameObject*> ItemTouchGestures::ObjectsUnder(engine::Vector2 at) const {
  std::vector<engine::GameObject*> objects;
  for (const engine::RaycastResult& hit : engine::EventSystem::Of(GetWorld()).RaycastAll(at)) {
    if (engine::GameObject* object = hit.Object.Get()) objects.push_back(object);
  }
  return objects;
}

void ItemTouchGestures::OnDisable() {
  _longPressTimer.Stop();
  // No floating copy means no item drag is running, so the drag-end hooks must not fire.
  if (!_draggerObj) return;
  DestroyDragger();
  _dragInited = false;
  Hide(false);
  if (_dragStarted) {
    OnItemDragEnd();
    OnDropOnNothing();
  }
}

void ItemTouchGestures::DestroyDragger() {
  // At once, so the drop's hit test cannot meet the copy.
  if (engine::GameObject* dragger = _draggerObj.Get()) GetWorld().DestroyImmediate(*dragger);
  _draggerObj = nullptr;
}

void ItemTouchGestures::Hide(bool hide) {
  // OnDrag calls this on each move of a drag; the guard lets ShowContent run only when the state
  // changes.
  if (hide == _hided) return;
  _hided = hide;
  ShowContent(!hide);
}

}  // namespace cairn::ui
