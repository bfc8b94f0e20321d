/*
 * Clicks and submits both end in Press, which tests interactability at the moment of the call,
 * while a left press down on an interactable button just moves the event system's selection to its
 * object.
 */
#include "engine/ui/button.h"

#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"

namespace cairn::engine {

void Button::Press() {
  if (IsInteractable()) onClick_.Invoke();
}

void Button::OnPointerDown(PointerEventData& data) {
  if (data.Button != PointerButton::Left || !IsInteractable()) return;
  EventSystem::Of(GetWorld()).SetSelectedGameObject(&GetGameObject());
}

void Button::OnPointerClick(PointerEventData& data) {
  if (data.Button != PointerButton::Left) return;
  Press();
}

void Button::OnSubmit(PointerEventData* /*pointer*/) { Press(); }

}  // namespace cairn::engine
