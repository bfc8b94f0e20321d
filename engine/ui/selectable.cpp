/*
 * Combines the control's own switch, its active state and its canvas groups on each call.
 */
#include "engine/ui/selectable.h"

#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"

namespace cairn::engine {

bool Selectable::IsInteractable() const {
  return interactable_ && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(GetGameObject());
}

}  // namespace cairn::engine
