#pragma once
// A button: a click of the left pointer button released where it was pressed, or a submit while
// it is selected, calls its click listeners, unless it is not interactable (its own switch, or
// a canvas group above it) or not active and enabled. Pressing it selects it.

#include "engine/scene/component.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_events.h"

namespace cairn::engine {

class Button : public Selectable,
               public PointerDownHandler,
               public PointerClickHandler,
               public SubmitHandler {
 public:
  Button() = default;
  // A copy has no listeners: they hold on to the original's objects.
  Button(const Button& original) : Selectable(original) {}

  UiEvent<>& OnClick() { return onClick_; }

  // What a click does: the listeners run when it is interactable.
  void Press();

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerClick(PointerEventData& data) override;
  void OnSubmit(PointerEventData* pointer) override;

 private:
  UiEvent<> onClick_;
};

}  // namespace cairn::engine
