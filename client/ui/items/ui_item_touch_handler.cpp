/*
 * Reports the gestures on an item holder as events that carry the holder. The full handler fills
 * in the callbacks its gesture base calls, while the long one runs its own hold timer from pointer
 * down to pointer up or exit. In both, a flag raised with the long press start gates the finish,
 * so a finish is reported only after a start.
 */
#include "client/ui/items/ui_item_touch_handler.h"

#include "engine/async/task.h"
#include "engine/scene/world.h"
#include "engine/time/frame_time.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace cairn::ui {

void UIItemTouchHandler::Clear() {
  _holder = nullptr;
  _visibilityHandler = nullptr;
  _scrollRect = nullptr;
}

void UIItemTouchHandler::ClearEvents() {
  // DragEndHitted carries two holders, so its type differs and it is cleared on its own below.
  for (TouchEvent* event : {&OneClickEvent, &OneClickPointerUpEvent, &DoubleClickEvent, &LongClickStartEvent,
                            &LongClickFinishEvent, &DragEndedEvent, &DragStartedEvent, &ScrollUseEvent,
                            &DragEndedNotHittedEvent}) {
    event->RemoveAllListeners();
  }
  DragEndHitted.RemoveAllListeners();
}

void UIItemTouchHandler::Setup(IItemHolder* itemHolder, IVisibilityHandler* visibilityHandler,
                               engine::ScrollRect* scrollRect) {
  _holder = itemHolder;
  _visibilityHandler = visibilityHandler;
  _scrollRect = scrollRect;
}

void UIItemTouchHandler::OnPress() { OneClickEvent.Invoke(_holder.Get()); }

void UIItemTouchHandler::OnDoubleTap() { DoubleClickEvent.Invoke(_holder.Get()); }

void UIItemTouchHandler::OnLongPress() {
  _longClickStarted = true;
  LongClickStartEvent.Invoke(_holder.Get());
}

// Runs on a move and again on the release; the lowered flag keeps the second call silent.
void UIItemTouchHandler::FinishLongClick() {
  if (!_longClickStarted) return;
  _longClickStarted = false;
  LongClickFinishEvent.Invoke(_holder.Get());
}

void UIItemTouchHandler::OnRelease(bool tap) {
  FinishLongClick();
  if (tap) OneClickPointerUpEvent.Invoke(_holder.Get());
}

bool UIItemTouchHandler::HandsOver(float angle, const engine::ScrollRect& scroll) const {
  // At 45 degrees neither direction matches, so the gesture is not handed over.
  return ScrollTakes(angle, scroll.Vertical(), scroll.Horizontal());
}

void UIItemTouchHandler::OnDrop(engine::Vector2 at) {
  IItemHolder* receiver = HolderUnder<IItemHolder>(at);
  if (receiver == nullptr) {
    DragEndedNotHittedEvent.Invoke(_holder.Get());
    return;
  }
  if (DragEndHitted.ListenerCount() > 0) DragEndHitted.Invoke(_holder.Get(), receiver);
}

void UIItemTouchHandler::ShowContent(bool visible) {
  if (IVisibilityHandler* handler = _visibilityHandler.Get()) handler->ChangeVisibility(visible);
}

void UIItemLongTouchHandler::ClearEvents() {
  LongClickStartEvent.RemoveAllListeners();
  LongClickFinishEvent.RemoveAllListeners();
}

void UIItemLongTouchHandler::OnPointerDown(engine::PointerEventData& data) {
  _touchPosition = data.Position;
  // A timer left from an earlier press would add to the same _timePressed.
  _timer.Stop();
  _timer = StartRoutine([this](async::CancellationToken stop) { return Timer(std::move(stop)); });
}

async::Task<void> UIItemLongTouchHandler::Timer(async::CancellationToken stop) {
  // With frames of 0.125 s the total runs 0.125, 0.25, 0.375, and the start is reported after the
  // third wait.
  while (_timePressed <= TimeLongClick) {
    _timePressed += GetWorld().Time().DeltaTime();
    co_await WaitEndOfFrame(stop);
  }
  _longClickStarted = true;
  LongClickStartEvent.Invoke(_holder.Get());
}

void UIItemLongTouchHandler::Release() {
  if (_longClickStarted) {
    _longClickStarted = false;
    LongClickFinishEvent.Invoke(_holder.Get());
  }
  // Timer does not zero the total itself, so a leftover would shorten the next hold.
  _timePressed = 0.0f;
  _timer.Stop();
}

}  // namespace cairn::ui
