/*
 * Raises a repeating tick while its owner waits between ticks, and switches a slot's lock picture
 * and text on or off. The ticker's loop runs as a routine of the owner and ends through its
 * cancellation token. A copied locked slot takes over the references, the hint and the lock flag.
 */
#include "client/ui/pets/pet_widgets.h"

#include "engine/scene/game_object.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"

namespace cairn::ui {

void MinuteSecondTimer::Start() {
  if (loop_.IsRunning()) return;
  loop_ = owner_->StartRoutine([this](async::CancellationToken stop) { return Loop(std::move(stop)); });
}

async::Task<void> MinuteSecondTimer::Loop(async::CancellationToken stop) {
  while (!stop.IsCancellationRequested()) {
    co_await owner_->WaitSeconds(delaySeconds_, stop);
    // A stop during the wait ends the loop here, so no Tick follows it.
    if (stop.IsCancellationRequested()) co_return;
    Tick.Raise();
  }
}

LockedElement::LockedElement(const LockedElement& original)
    : engine::Behaviour(original),
      _lock(original._lock),
      _lockLabel(original._lockLabel),
      _touchHandler(original._touchHandler),
      Hint(original.Hint),
      IsLocked(original.IsLocked) {}

void LockedElement::SetLock(const std::string& lockText) {
  if (engine::GameObject* lock = _lock.Get()) lock->SetActive(true);
  if (engine::Text* label = _lockLabel.Get()) {
    label->GetGameObject().SetActive(true);
    label->SetText(lockText);
  }
  IsLocked = true;
}

void LockedElement::UnsetLock() {
  if (engine::GameObject* lock = _lock.Get()) lock->SetActive(false);
  if (engine::Text* label = _lockLabel.Get()) label->GetGameObject().SetActive(false);
  IsLocked = false;
}

HintData LockedElement::GetHint() {
  HintData hint = Hint.value_or(HintData{});
  if (_touchHandler) hint.Position = _touchHandler->TouchPosition();
  // Storing the hint back keeps the last touch position for a later call without a touch handler.
  Hint = hint;
  return hint;
}

}  // namespace cairn::ui
