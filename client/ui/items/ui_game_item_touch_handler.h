#pragma once
// The gestures of an item cell, on the rules every item holder follows (item_touch_gestures.h):
// tap, tap release, double tap, long press (the item hint), drag and drop onto another cell,
// and swipes between 60 and 120 degrees handed to the surrounding scroll view (it scrolls
// vertically).
//
//   handler.Configure(cell, item, scroll, &stack);
//   handler.DragEndHitted.AddListener([](const GameItemDef* item, IGameItemReceiver* from, IGameItemReceiver* to) {...});
//
// A press on a cell without an item is ignored. A drop hit-tests the UI at the release point
// for the first item cell. Orders: a quick double tap gives OneClick, OneClickPointerUp,
// OneClick, DoubleClick; a drag onto a cell OneClick, DragStarted, DragEnded, DragEndHitted.

#include <optional>

#include "client/ui/items/item_cell_contracts.h"
#include "client/ui/items/item_touch_gestures.h"
#include "engine/ui/ui_events.h"
#include "logic/items/game_items_stack.h"

namespace cairn::engine {
class ScrollRect;
}  // namespace cairn::engine

namespace cairn::ui {

class UIGameItemTouchHandler final : public ItemTouchGestures {
 public:
  using OneClick = engine::UiEvent<IGameItemReceiver*, const GameItemDef*>;
  using OneClickPointerUp = engine::UiEvent<IGameItemReceiver*, const GameItemDef*>;
  using DoubleClick = engine::UiEvent<IGameItemReceiver*, const GameItemDef*>;
  using DragStarted = engine::UiEvent<IGameItemReceiver*, const GameItemDef*>;
  using DragEnded = engine::UiEvent<IGameItemReceiver*>;
  using DragEndHittedEvent = engine::UiEvent<const GameItemDef*, IGameItemReceiver*, IGameItemReceiver*>;
  using DragEndedNotHitted = engine::UiEvent<IGameItemReceiver*>;
  using ScrollUsingEvent = engine::UiEvent<IGameItemReceiver*, const GameItemDef*>;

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

  void Configure(IGameItemReceiver* owner, const GameItemDef* item, engine::ScrollRect* scrollRect,
                 const GameItemsStack* gameItemsStack);
  void Clear();
  void ClearEvents();
  void BlockDrag(bool block) { _dragBlocked = block; }
  void CloseHint();

  const GameItemDef* Item() const { return _item; }
  void SetItem(const GameItemDef* item) { _item = item; }
  const std::optional<GameItemsStack>& Stack() const { return _gameItemsStack; }
  void SetStack(const GameItemsStack* stack);
  void SetOwner(IGameItemReceiver* owner) { _owner = owner; }
  void SetScrollRect(engine::ScrollRect* scrollRect);

 protected:
  bool TakesPress() const override { return _item != nullptr; }
  void OnPress() override;
  bool HasDoubleTapSubscriber() const override { return DoubleClickEvent.ListenerCount() > 0; }
  void OnDoubleTap() override;
  void OnLongPress() override;
  void OnMoved() override;
  void OnRelease(bool tap) override;
  bool HandsOver(float angle, const engine::ScrollRect& scroll) const override;
  bool DragBlocked() const override { return _dragBlocked; }
  void OnItemDragStart() override;
  void OnScrollUse() override;
  void OnItemDragEnd() override;
  void OnDrop(engine::Vector2 at) override;
  void OnDropOnNothing() override;
  void ShowContent(bool visible) override;
  engine::ScrollRect* Scroll() const override;

 private:
  std::optional<GameItemsStack> _gameItemsStack;
  const GameItemDef* _item = nullptr;
  engine::Ref<IGameItemReceiver> _owner;
  engine::Ref<engine::ScrollRect> _scrollRect;
  engine::Vector2 _lastClickedPos;
  bool _dragBlocked = false;
};

}  // namespace cairn::ui
