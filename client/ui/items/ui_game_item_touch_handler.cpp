/*
 * Translates a cell's touch gestures into events that carry the cell's owner and, for most of
 * them, its item. Configure supplies the owner, item, list and stack that the gesture hooks then
 * read. A press records its position, a long press shows the item's hint there, and movement or
 * release hides it. A finished drag is reported either with the receiver under the finger or as a
 * miss.
 */
#include "client/ui/items/ui_game_item_touch_handler.h"

#include "client/ui/hints/hint_view.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace cairn::ui {

UIGameItemTouchHandler::UIGameItemTouchHandler() = default;

// A copy is a cell of its own: no subscribers, no gesture under way.
UIGameItemTouchHandler::UIGameItemTouchHandler(const UIGameItemTouchHandler& original)
    : ItemTouchGestures(original),
      _gameItemsStack(original._gameItemsStack),
      _item(original._item),
      _owner(original._owner),
      _scrollRect(original._scrollRect),
      _dragBlocked(original._dragBlocked) {}

void UIGameItemTouchHandler::Configure(IGameItemReceiver* owner, const GameItemDef* item,
                                       engine::ScrollRect* scrollRect, const GameItemsStack* gameItemsStack) {
  _owner = owner;
  _item = item;
  _scrollRect = scrollRect;
  SetStack(gameItemsStack);
}

// The stack is kept as a copy, so later changes to the caller's stack require another call. Null
// drops the old copy.
void UIGameItemTouchHandler::SetStack(const GameItemsStack* stack) {
  if (stack != nullptr) _gameItemsStack = *stack;
  else _gameItemsStack.reset();
}

void UIGameItemTouchHandler::SetScrollRect(engine::ScrollRect* scrollRect) { _scrollRect = scrollRect; }

// Forgets the content but keeps the subscribers; ClearEvents does the opposite.
void UIGameItemTouchHandler::Clear() {
  _gameItemsStack.reset();
  _item = nullptr;
  _owner = nullptr;
  _scrollRect = nullptr;
}

void UIGameItemTouchHandler::ClearEvents() {
  OneClickEvent.RemoveAllListeners();
  OneClickPointerUpEvent.RemoveAllListeners();
  DoubleClickEvent.RemoveAllListeners();
  DragStartedEvent.RemoveAllListeners();
  DragEndedEvent.RemoveAllListeners();
  DragEndHitted.RemoveAllListeners();
  DragEndedNotHittedEvent.RemoveAllListeners();
  ScrollUseEvent.RemoveAllListeners();
}

void UIGameItemTouchHandler::CloseHint() { HintView::Hide(GetWorld()); }

void UIGameItemTouchHandler::OnPress() {
  // Stored before the event goes out, because the long press places its hint here.
  _lastClickedPos = TouchPosition();
  OneClickEvent.Invoke(_owner.Get(), _item);
}

void UIGameItemTouchHandler::OnDoubleTap() { DoubleClickEvent.Invoke(_owner.Get(), _item); }

// A cell's long press is its item's hint at the press point.
void UIGameItemTouchHandler::OnLongPress() {
  // A filled stack takes precedence over the bare item. With an empty stack the item is used, and
  // with neither no hint appears.
  if (_gameItemsStack && !_gameItemsStack->IsEmpty()) {
    HintView::ShowFor(GetWorld(), *_gameItemsStack, _lastClickedPos, 1.0f);
  } else if (_item != nullptr) {
    HintView::ShowFor(GetWorld(), static_cast<const LocalizableBaseItemDef&>(*_item), _lastClickedPos, 1.0f);
  }
}

void UIGameItemTouchHandler::OnMoved() { HintView::Hide(GetWorld()); }

void UIGameItemTouchHandler::OnRelease(bool tap) {
  HintView::Hide(GetWorld());
  // A press that was ignored (no item) gets no release either.
  if (tap && _item != nullptr) OneClickPointerUpEvent.Invoke(_owner.Get(), _item);
}

// The cells' lists scroll vertically: only a steep swipe belongs to the list.
bool UIGameItemTouchHandler::HandsOver(float angle, const engine::ScrollRect&) const {
  // Both bounds are exclusive: 90 goes to the list, while 45, 60 and 120 stay with the cell.
  return angle > 60.0f && angle < 120.0f;
}

void UIGameItemTouchHandler::OnItemDragStart() { DragStartedEvent.Invoke(_owner.Get(), _item); }

void UIGameItemTouchHandler::OnScrollUse() { ScrollUseEvent.Invoke(_owner.Get(), _item); }

void UIGameItemTouchHandler::OnItemDragEnd() { DragEndedEvent.Invoke(_owner.Get()); }

void UIGameItemTouchHandler::OnDrop(engine::Vector2 at) {
  // The argument order differs from the other events: item first, then owner, then receiver.
  if (IGameItemReceiver* receiver = HolderUnder<IGameItemReceiver>(at)) DragEndHitted.Invoke(_item, _owner.Get(), receiver);
  else DragEndedNotHittedEvent.Invoke(_owner.Get());
}

// Raises the same event as a drop that finds no receiver, so listeners handle both in one place.
void UIGameItemTouchHandler::OnDropOnNothing() { DragEndedNotHittedEvent.Invoke(_owner.Get()); }

engine::ScrollRect* UIGameItemTouchHandler::Scroll() const { return _scrollRect.Get(); }

void UIGameItemTouchHandler::ShowContent(bool visible) {
  if (engine::Image* image = DraggedImage()) {
    // Showing again sets plain white, so a tint given to the image earlier is not restored.
    image->SetColor(visible ? engine::Color::White() : engine::Color::Clear());
  }
  if (auto* label = GetComponentInChildren<engine::Text>(true)) label->SetEnabled(visible);
  // The owner hides its own remaining parts; the flag is inverted because it asks about hiding.
  if (IGameItemReceiver* owner = _owner.Get()) owner->HideForDrag(!visible);
}

}  // namespace cairn::ui
