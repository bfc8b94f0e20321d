#pragma once
// What a screen does with the gestures of its elements. A screen makes one processor per kind of
// element and hands every element it makes to SetupElement; the processor then turns the
// element's touch handler's gestures into calls on the screen (selecting, dragging and dropping,
// double taps and long presses of inventory-like slots) or into the element's hint while it is
// held.
//
//   InventoryElementsInteractionProcessor<PetSlot> slots(screen);   // screen: items_inventory::IInventoryView
//   ItemHintProcessor<LockedElement> hints(world);
//   slots.SetupElement(slot, &scroll);
//   hints.SetupElement(lockedSlot, nullptr);
//
// Every SetupElement first removes every subscriber of the element's touch handler, so an element
// set up again reports each gesture once. An element whose handler is not of the kind the
// processor drives is left as it was. Neither processor sends commands: the screen decides what a
// gesture changes. Main thread only.

#include "client/ui/hints/hint_view.h"
#include "client/ui/hints/hints_extensions.h"
#include "client/ui/items/ui_item_touch_handler.h"
#include "client/ui/ui_windows_manager.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace cairn::engine {
class World;
}  // namespace cairn::engine

namespace cairn::ui {

// What an element holds can be handed to another element.
class IItemExchangeable {
 public:
  virtual ~IItemExchangeable() = default;
  virtual bool CanSend() const = 0;
  virtual bool CanReceive(IItemExchangeable& sender) const = 0;
  virtual void ReceiveItem(IItemExchangeable& sender) = 0;
};

// An element with a hint for a long press.
class IWithHintElement {
 public:
  virtual ~IWithHintElement() = default;
  virtual bool HasHint() const = 0;
  virtual HintData GetHint() = 0;
};

// A slot of an inventory-like screen.
class IInventoryItemElement : public IItemHolder, public IItemExchangeable {
 public:
  // Hides the slot's content while a copy of it is dragged.
  virtual IVisibilityHandler* VisibilityHandler() = 0;
};

namespace items_inventory {

// The screen an InventoryElementsInteractionProcessor drives.
class IInventoryView {
 public:
  virtual ~IInventoryView() = default;
  virtual void Select(IItemHolder& sender) = 0;
  virtual void Deselect() = 0;
  // Marks the slots that could take what sender holds.
  virtual void HighlightSlots(IItemExchangeable& sender) = 0;
  virtual void ResetHighlight() = 0;
  // sender was dropped on receiver.
  virtual void ProcessInteract(IItemExchangeable& sender, IItemExchangeable& receiver) = 0;
  // sender was double tapped.
  virtual void ProcessAutoInteract(IItemExchangeable& sender) = 0;
  // Details of sender start (true) or end (false) showing while it is held.
  virtual void SetItemInfo(IItemHolder& sender, bool isActive) = 0;
};

}  // namespace items_inventory

template <class T>
class IItemsInteractionProcessor {
 public:
  virtual ~IItemsInteractionProcessor() = default;
  virtual void SetupElement(T& element, engine::ScrollRect* scroll) = 0;
};

template <class T>
class InventoryElementsInteractionProcessor final : public IItemsInteractionProcessor<T> {
 public:
  explicit InventoryElementsInteractionProcessor(items_inventory::IInventoryView& view) : _view(&view) {}

  void SetupElement(T& element, engine::ScrollRect* scroll) override {
    auto* touch = dynamic_cast<UIItemTouchHandler*>(element.TouchHandler());
    if (touch == nullptr) return;
    touch->Clear();
    touch->ClearEvents();
    touch->Setup(&element, element.VisibilityHandler(), scroll);
    touch->OneClickEvent.AddListener([this](IItemHolder* sender) { ProceedOneClick(sender); });
    touch->OneClickPointerUpEvent.AddListener([this](IItemHolder* sender) { ProceedOneClickPointerUp(sender); });
    touch->DragStartedEvent.AddListener([this](IItemHolder* sender) { ProceedDragStarted(sender); });
    touch->DragEndedEvent.AddListener([this](IItemHolder* sender) { ProceedDragEnded(sender); });
    touch->DragEndHitted.AddListener(
        [this](IItemHolder* sender, IItemHolder* receiver) { ProceedDragOnHit(sender, receiver); });
    touch->DoubleClickEvent.AddListener([this](IItemHolder* sender) { ProceedDoubleClick(sender); });
    touch->ScrollUseEvent.AddListener([this](IItemHolder* sender) { ProceedStartScroll(sender); });
    touch->LongClickStartEvent.AddListener([this](IItemHolder* sender) { ProceedLongClickStart(sender); });
    touch->LongClickFinishEvent.AddListener([this](IItemHolder* sender) { ProceedLongClickFinish(sender); });
  }

  void ProceedStartScroll(IItemHolder*) {}
  void ProceedOneClick(IItemHolder*) {}
  void ProceedOneClickPointerUp(IItemHolder* sender) {
    if (sender != nullptr && sender->HasItem()) _view->Select(*sender);
  }
  void ProceedDoubleClick(IItemHolder* sender) {
    if (T* element = Holding(sender)) _view->ProcessAutoInteract(*element);
  }
  void ProceedDragStarted(IItemHolder* sender) {
    if (T* element = Holding(sender)) {
      _view->Select(*element);
      _view->HighlightSlots(*element);
    }
  }
  void ProceedDragEnded(IItemHolder*) { _view->ResetHighlight(); }
  void ProceedDragOnHit(IItemHolder* sender, IItemHolder* receiver) {
    T* from = Holding(sender);
    T* to = dynamic_cast<T*>(receiver);
    if (from != nullptr && to != nullptr) _view->ProcessInteract(*from, *to);
  }
  void ProceedLongClickStart(IItemHolder* sender) {
    if (sender != nullptr && sender->HasItem()) _view->SetItemInfo(*sender, true);
  }
  // Whatever the element holds, the details it started end.
  void ProceedLongClickFinish(IItemHolder* sender) {
    if (sender != nullptr) _view->SetItemInfo(*sender, false);
  }

 private:
  // The sender as a T that holds something, else null.
  static T* Holding(IItemHolder* sender) {
    T* element = dynamic_cast<T*>(sender);
    return element != nullptr && element->HasItem() ? element : nullptr;
  }

  items_inventory::IInventoryView* _view;
};

// Shows an element's hint in the hint window while it is held; a hold on another element
// replaces the hint, and any release closes it.
template <class T>
class ItemHintProcessor final : public IItemsInteractionProcessor<T> {
 public:
  explicit ItemHintProcessor(engine::World& world) : _world(&world) {}

  // The scroll view is not the hint's business: the handler gets the element alone.
  void SetupElement(T& element, engine::ScrollRect*) override {
    auto* touch = dynamic_cast<ILongClickTransmitter*>(element.TouchHandler());
    if (touch == nullptr) return;
    touch->Clear();
    touch->ClearEvents();
    touch->Setup(&element, nullptr, nullptr);
    touch->LongClickStart().AddListener([this](IItemHolder* sender) { ProceedLongClickStart(sender); });
    touch->LongClickFinish().AddListener([this](IItemHolder* sender) { ProceedLongClickFinish(sender); });
  }

  void ProceedLongClickStart(IItemHolder* sender) {
    T* element = dynamic_cast<T*>(sender);
    if (element == nullptr || !element->HasHint()) return;
    UiWindowsManager::Instance(*_world).Show(element->GetHint(), true);
  }
  void ProceedLongClickFinish(IItemHolder*) { HintView::Hide(*_world); }

 private:
  engine::World* _world;
};

}  // namespace cairn::ui
