#pragma once
// The gestures of an item cell: tap, tap release, double tap, long press (the item hint), drag
// and drop onto another cell, and vertical swipes handed to the surrounding scroll view.
//
//   handler.Configure(cell, item, scroll, &stack);
//   handler.DragEndHitted.AddListener([](const GameItemDef* item, IGameItemReciever* from, IGameItemReciever* to) {...});
//
// A press on a cell without an item is ignored. A double tap is a press less than 0.3 s (the
// single-precision value, strictly) after the last counted press on the wall clock; it is
// consumed only when DoubleClickEvent has subscribers, and a third press never pairs with the
// second. The cell decides itself when a drag begins: once the squared lengths of the steps sum
// past 36; the engine's begin-drag is ignored. The direction test runs once per gesture: with
// a scroll view, 60 < angle < 120 degrees from the press point hands the gesture to it. The
// floating copy is a clone of the dragged image under the window manager's root, keeping its
// world placement; a drop hit-tests the UI at the release point for the first item cell. The
// engine's end-drag after a release goes to the scroll view. Orders: a quick double tap gives
// OneClick, OneClickPointerUp, OneClick, DoubleClick; a drag onto a cell OneClick,
// DragStarted, DragEnded, DragEndHitted.

#include <vector>

#include "client/ui/items/item_cell_contracts.h"
#include "engine/async/cancellation.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/time/wall_time.h"
#include "engine/ui/ui_events.h"
#include "logic/items/game_items_stack.h"

namespace cairn::engine {
class GameObject;
class Image;
class ScrollRect;
}  // namespace cairn::engine

namespace cairn::ui {

class UIGameItemTouchHandler final : public engine::Behaviour,
                                     public engine::PointerDownHandler,
                                     public engine::PointerUpHandler,
                                     public engine::PointerExitHandler,
                                     public engine::BeginDragHandler,
                                     public engine::DragHandler,
                                     public engine::EndDragHandler {
 public:
  using OneClick = engine::UiEvent<IGameItemReciever*, const GameItemDef*>;
  using OneClickPointerUp = engine::UiEvent<IGameItemReciever*, const GameItemDef*>;
  using DoubleClick = engine::UiEvent<IGameItemReciever*, const GameItemDef*>;
  using DragStarted = engine::UiEvent<IGameItemReciever*, const GameItemDef*>;
  using DragEnded = engine::UiEvent<IGameItemReciever*>;
  using DragEndHittedEvent = engine::UiEvent<const GameItemDef*, IGameItemReciever*, IGameItemReciever*>;
  using DragEndedNotHitted = engine::UiEvent<IGameItemReciever*>;
  using ScrollUsingEvent = engine::UiEvent<IGameItemReciever*, const GameItemDef*>;

  static constexpr float TimeLongClick = 0.3f;
  static constexpr float TimeDoubleClick = 0.3f;
  static constexpr float kDragThreshold = 36.0f;  // squared pixels

  UIGameItemTouchHandler();
  UIGameItemTouchHandler(const UIGameItemTouchHandler& original);

  OneClick OneClickEvent;
  OneClickPointerUp OneClickPointerUpEvent;
  DoubleClick DoubleClickEvent;
  DragStarted DragStartedEvent;
  DragEnded DragEndedEvent;
  DragEndHittedEvent DragEndHitted;
  DragEndedNotHitted DragEndedNotHittedEvent;
  ScrollUsingEvent ScrollUseEvent;

  // Set in the template; the cell's own image when absent.
  engine::Ref<engine::Image> _draggableImage;

  void Configure(IGameItemReciever* owner, const GameItemDef* item, engine::ScrollRect* scrollRect,
                 const GameItemsStack* gameItemsStack);
  void Clear();
  void ClearEvents();
  void BlockDrag(bool block) { _dragBlocked = block; }
  void CloseHint();
  bool Hided() const { return _hided; }

  const GameItemDef* Item() const { return _item; }
  void SetItem(const GameItemDef* item) { _item = item; }
  const std::optional<GameItemsStack>& Stack() const { return _gameItemsStack; }
  void SetStack(const GameItemsStack* stack);
  void SetOwner(IGameItemReciever* owner) { _owner = owner; }
  void SetScrollRect(engine::ScrollRect* scrollRect);
  // The floating copy while a drag runs.
  engine::GameObject* Dragger() const;

  void OnPointerDown(engine::PointerEventData& data) override;
  void OnPointerUp(engine::PointerEventData& data) override;
  void OnPointerExit(engine::PointerEventData& data) override;
  void OnBeginDrag(engine::PointerEventData& data) override;
  void OnDrag(engine::PointerEventData& data) override;
  void OnEndDrag(engine::PointerEventData& data) override;

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  async::Task<void> HintTimer(async::CancellationToken stop);
  void EndDrag(engine::PointerEventData& data);
  void HideThis(bool hide);
  void DestroyDragger();

  float _timepressed = 0.0f;
  engine::Ref<engine::Image> _imageOfThis;
  std::optional<GameItemsStack> _gameItemsStack;
  const GameItemDef* _item = nullptr;
  engine::Ref<IGameItemReciever> _owner;
  engine::Ref<engine::ScrollRect> _scrollRect;
  engine::WallTime _lastTimeClick;
  engine::Vector2 _lastClickedPos;
  bool _dragInited = false;
  engine::Ref<engine::GameObject> _draggerObj;
  float _totalDragged = 0.0f;
  bool _dragStarted = false;
  engine::Vector2 _cachedDelta;
  bool _scrollDragCalculated = false;
  bool _hided = false;
  bool canExecute = false;
  engine::Vector2 _startPos;
  bool _dragBlocked = false;
  engine::Routine hintTimer_;
};

}  // namespace cairn::ui
