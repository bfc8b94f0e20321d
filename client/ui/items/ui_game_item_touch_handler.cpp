#include "client/ui/items/ui_game_item_touch_handler.h"

#include <cmath>

#include "client/ui/hints/hint_view.h"
#include "engine/ui/rect_transform.h"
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
#include "engine/ui/scroll_rect.h"

namespace cairn::ui {
namespace {

constexpr engine::Vector2 kScrollBegun{1.0f, 1.0f};

}  // namespace

UIGameItemTouchHandler::UIGameItemTouchHandler() : _lastTimeClick(engine::WallTime::min()) {}

// A copy is a cell of its own: no subscribers, no gesture under way.
UIGameItemTouchHandler::UIGameItemTouchHandler(const UIGameItemTouchHandler& original)
    : engine::Behaviour(original),
      _draggableImage(original._draggableImage),
      _gameItemsStack(original._gameItemsStack),
      _item(original._item),
      _owner(original._owner),
      _scrollRect(original._scrollRect),
      _lastTimeClick(engine::WallTime::min()),
      _dragBlocked(original._dragBlocked) {}

void UIGameItemTouchHandler::Awake() {
  SetEnabled(true);
  _imageOfThis = _draggableImage ? _draggableImage.Get() : GetComponent<engine::Image>();
  // The wall clock of the app, once it is there (a copy made before has no world yet).
  _lastTimeClick = GetWorld().App().WallClock().UtcNow();
}

void UIGameItemTouchHandler::Configure(IGameItemReciever* owner, const GameItemDef* item,
                                       engine::ScrollRect* scrollRect, const GameItemsStack* gameItemsStack) {
  _owner = owner;
  _item = item;
  _scrollRect = scrollRect;
  SetStack(gameItemsStack);
}

void UIGameItemTouchHandler::SetStack(const GameItemsStack* stack) {
  if (stack != nullptr) _gameItemsStack = *stack;
  else _gameItemsStack.reset();
}

void UIGameItemTouchHandler::SetScrollRect(engine::ScrollRect* scrollRect) { _scrollRect = scrollRect; }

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

engine::GameObject* UIGameItemTouchHandler::Dragger() const { return _draggerObj.Get(); }

void UIGameItemTouchHandler::OnPointerDown(engine::PointerEventData& data) {
  if (_item == nullptr) return;
  _lastClickedPos = data.Position;
  _startPos = data.Position;
  OneClickEvent.Invoke(_owner.Get(), _item);
  canExecute = true;

  const engine::WallTime now = GetWorld().App().WallClock().UtcNow();
  const bool paired = _lastTimeClick != engine::WallTime::min() &&
                      std::chrono::duration<double>(now - _lastTimeClick).count() < static_cast<double>(TimeDoubleClick);
  if (paired) {
    GetWorld().Log().Log("DoubleClick " + GetGameObject().Name());
    if (DoubleClickEvent.ListenerCount() > 0) {
      canExecute = false;
      DoubleClickEvent.Invoke(_owner.Get(), _item);
      _lastTimeClick = engine::WallTime::min();
      return;
    }
  } else {
    _lastTimeClick = now;
  }

  hintTimer_.Stop();
  hintTimer_ = StartRoutine([this](async::CancellationToken stop) { return HintTimer(std::move(stop)); });

  if (!_dragBlocked && canExecute) {
    _dragStarted = false;
    _totalDragged = 0.0f;
    _scrollDragCalculated = false;
    _cachedDelta = {0.0f, 0.0f};
    _dragInited = true;
  }
}

async::Task<void> UIGameItemTouchHandler::HintTimer(async::CancellationToken stop) {
  while (_timepressed <= TimeLongClick) {
    _timepressed += GetWorld().Time().DeltaTime();
    co_await WaitEndOfFrame(stop);
  }
  if (!canExecute) co_return;
  if (_gameItemsStack && !_gameItemsStack->IsEmpty()) {
    HintView::ShowFor(GetWorld(), *_gameItemsStack, _lastClickedPos, 1.0f);
  } else if (_item != nullptr) {
    HintView::ShowFor(GetWorld(), static_cast<const LocalizableBaseItemDef&>(*_item), _lastClickedPos, 1.0f);
  }
}

void UIGameItemTouchHandler::OnPointerUp(engine::PointerEventData& data) {
  HintView::Hide(GetWorld());
  // A press that was ignored (no item) gets no release either.
  if (canExecute && _item != nullptr) OneClickPointerUpEvent.Invoke(_owner.Get(), _item);
  _timepressed = 0.0f;
  hintTimer_.Stop();
  HideThis(false);
  if (_dragInited) {
    EndDrag(data);
    _dragInited = false;
  }
}

void UIGameItemTouchHandler::OnPointerExit(engine::PointerEventData&) { hintTimer_.Stop(); }

// The cell decides itself when its drag begins.
void UIGameItemTouchHandler::OnBeginDrag(engine::PointerEventData&) {}

void UIGameItemTouchHandler::OnDrag(engine::PointerEventData& data) {
  engine::ScrollRect* scroll = _scrollRect.Get();
  if (_dragInited) {
    _cachedDelta = {_cachedDelta.x + data.Delta.x, _cachedDelta.y + data.Delta.y};
    _totalDragged += data.Delta.x * data.Delta.x + data.Delta.y * data.Delta.y;
    if (_totalDragged <= kDragThreshold) return;
    HintView::Hide(GetWorld());
    canExecute = false;
    if (scroll != nullptr && !_scrollDragCalculated && scroll->IsActiveAndEnabled()) {
      _scrollDragCalculated = true;
      const float angle =
          std::fabs(std::atan2(data.Position.y - _startPos.y, data.Position.x - _startPos.x) * 180.0f / 3.14159265f);
      if (angle > 60.0f && angle < 120.0f) {
        _dragInited = false;
        return;
      }
    }
    if (!_dragStarted) {
      engine::GameObject& source = _imageOfThis ? _imageOfThis->GetGameObject() : GetGameObject();
      engine::Transform& root = UiWindowsManager::Instance(GetWorld()).GetTransform();
      _draggerObj = &GetWorld().Instantiate(source, &root, true);
      DragStartedEvent.Invoke(_owner.Get(), _item);
      _dragStarted = true;
    }
    HideThis(true);
    if (engine::GameObject* dragger = _draggerObj.Get()) {
      UIExtensions::SetWorldPosition(dragger->GetTransform(), {data.Position.x, data.Position.y, 0.0f});
    }
    return;
  }
  if (scroll == nullptr) return;
  if (!(_cachedDelta == kScrollBegun)) {
    ScrollUseEvent.Invoke(_owner.Get(), _item);
    scroll->OnBeginDrag(data);
    _cachedDelta = kScrollBegun;
  }
  ScrollUseEvent.Invoke(_owner.Get(), _item);
  scroll->OnDrag(data);
}

void UIGameItemTouchHandler::OnEndDrag(engine::PointerEventData& data) { EndDrag(data); }

void UIGameItemTouchHandler::EndDrag(engine::PointerEventData& data) {
  DestroyDragger();
  if (_dragInited) {
    _dragInited = false;
    HideThis(false);
    if (!_dragStarted) return;
    DragEndedEvent.Invoke(_owner.Get());
    IGameItemReciever* receiver = nullptr;
    for (const engine::RaycastResult& hit : engine::EventSystem::Of(GetWorld()).RaycastAll(data.Position)) {
      engine::GameObject* object = hit.Object.Get();
      if (object == nullptr) continue;
      receiver = object->GetComponentInParent<IGameItemReciever>();
      if (receiver != nullptr) break;
    }
    if (receiver != nullptr) DragEndHitted.Invoke(_item, _owner.Get(), receiver);
    else DragEndedNotHittedEvent.Invoke(_owner.Get());
    return;
  }
  if (engine::ScrollRect* scroll = _scrollRect.Get()) {
    ScrollUseEvent.Invoke(_owner.Get(), _item);
    scroll->OnEndDrag(data);
  }
}

void UIGameItemTouchHandler::OnDisable() {
  hintTimer_.Stop();
  if (!_draggerObj) return;
  DestroyDragger();
  _dragInited = false;
  HideThis(false);
  if (_dragStarted) {
    DragEndedEvent.Invoke(_owner.Get());
    DragEndedNotHittedEvent.Invoke(_owner.Get());
  }
}

void UIGameItemTouchHandler::DestroyDragger() {
  // At once, so the drop's hit test cannot meet the copy.
  if (engine::GameObject* dragger = _draggerObj.Get()) GetWorld().DestroyImmediate(*dragger);
  _draggerObj = nullptr;
}

void UIGameItemTouchHandler::HideThis(bool hide) {
  if (hide == _hided) return;
  _hided = hide;
  if (engine::Image* image = _imageOfThis.Get()) {
    image->SetColor(hide ? engine::Color{0, 0, 0, 0} : engine::Color{1, 1, 1, 1});
  }
  if (auto* label = GetComponentInChildren<engine::Text>(true)) label->SetEnabled(!hide);
  if (IGameItemReciever* owner = _owner.Get()) owner->HideForDrag(hide);
}

}  // namespace cairn::ui
