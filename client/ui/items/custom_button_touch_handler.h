#pragma once
// A press and release relay for plain buttons: each event is raised only when it has
// subscribers.

#include "engine/scene/component.h"
#include "engine/ui/ui_events.h"

namespace cairn::ui {

class CustomButtonTouchHandler final : public engine::Behaviour,
                                       public engine::PointerDownHandler,
                                       public engine::PointerUpHandler {
 public:
  CustomButtonTouchHandler() = default;
  // A copy has no subscribers.
  CustomButtonTouchHandler(const CustomButtonTouchHandler& original) : engine::Behaviour(original) {}

  engine::UiEvent<> PointerDownEvent;
  engine::UiEvent<> PointerUpEvent;

  void OnPointerDown(engine::PointerEventData&) override {
    if (PointerDownEvent.ListenerCount() > 0) PointerDownEvent.Invoke();
  }
  void OnPointerUp(engine::PointerEventData&) override {
    if (PointerUpEvent.ListenerCount() > 0) PointerUpEvent.Invoke();
  }
};

}  // namespace cairn::ui
