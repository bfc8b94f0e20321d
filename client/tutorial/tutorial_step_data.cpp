/*
 * Moves one tutorial step through its phases and keeps the saved completion flag in line with
 * them. Every phase change goes through SetPhase, which also starts or stops the attached view.
 * Restarts and completion are announced as events, so other steps react through the bus and not by
 * direct calls.
 */
#include "client/tutorial/tutorial_step_data.h"

#include "client/events/in_game_event_manager.h"
#include "client/tutorial/tutorial_controller_component.h"

namespace cairn::client {

TutorialStepData::TutorialStepData(const TutorialItem& item, TutorialController& controller)
    : item_(&item), controller_(&controller) {}

// The flag follows the requested phase, not the resulting one: an aiming step asked for Queue
// lands in Awaiting, yet its completion flag is still cleared.
void TutorialStepData::SetPhase(TutorialPhase requested) {
  const bool aiming = IsAimingTutorial();
  switch (requested) {
    case TutorialPhase::Queue:
      if (aiming) {
        phase_ = TutorialPhase::Awaiting;  // an aiming step never goes back to the queue
      } else {
        if (view_ != nullptr) view_->StopVisualize();
        controller_->Saver().RemoveFromExceptionCaseTutorialWithId(Id());
        phase_ = TutorialPhase::Queue;
      }
      break;
    case TutorialPhase::Awaiting:
      phase_ = TutorialPhase::Awaiting;
      break;
    case TutorialPhase::Executing:
      // Without a view, or with an aiming view that is not aiming at the moment, the step is
      // started but can only wait.
      if (view_ != nullptr && (!aiming || view_->IsAiming())) {
        phase_ = TutorialPhase::Executing;
        view_->StartVisualize();
        // A view may end its step as it starts (an exits step started outside the location):
        // that ending stands, flag included.
        if (phase_ != TutorialPhase::Executing) return;
      } else {
        phase_ = TutorialPhase::Awaiting;
      }
      break;
    case TutorialPhase::Completed:
      if (IsExecuting()) {
        if (view_ != nullptr) {
          view_->StopVisualize();
        } else {
          controller_->HideHandWindow();
        }
      }
      phase_ = TutorialPhase::Completed;
      break;
  }
  TutorialsSaver saver = controller_->Saver();
  if (requested == TutorialPhase::Completed) {
    saver.SetTutorialValue(Id(), true);
  } else if (saver.IsTutorialCompleted(Id())) {
    saver.SetTutorialValue(Id(), false);
  }
}

// Attaching to a step that has not started only stores the pointer. On a started step the old view
// stops first, so two views never show the same step.
void TutorialStepData::SetTutorial(ITutorialStep& view) {
  if (view_ == &view) return;
  ITutorialStep* previous = view_;
  view_ = &view;
  if (!IsExecuting()) return;
  if (previous != nullptr) previous->StopVisualize();
  if (IsAimingTutorial()) return;
  // A view is attached now: it shows through the phase change and is told to show once more.
  SetPhase(TutorialPhase::Executing);
  view_->StartVisualize();
}

void TutorialStepData::Detach() {
  view_ = nullptr;
  // Asking for the same phase again is not idle: with the view gone, Executing falls to Awaiting.
  if (IsExecuting()) SetPhase(phase_);
}

void TutorialStepData::ResetTutorial() {
  if (view_ != nullptr) view_->StopVisualize();
  Detach();
}

void TutorialStepData::ResetTutorial(const ITutorialStep& view) {
  // A view that was already replaced must not detach its successor.
  if (view_ == &view) Detach();
}

void TutorialStepData::StartTutorial() {
  // Only Executing is refused, so an Awaiting step can be started again once its view is ready.
  if (phase_ == TutorialPhase::Executing) return;
  controller_->Saver().AddToExceptionCaseTutorialWithId(item_->ExceptionCase);
  SetPhase(TutorialPhase::Executing);
}

void TutorialStepData::RestartNeededTutorial() {
  SetPhase(TutorialPhase::Queue);
  InGameEventManager* events = controller_->Events();
  if (events == nullptr) return;
  for (const std::string& id : item_->NeededId) events->PushEvent(TutorialRestartEvent{id});
}

void TutorialStepData::RestartExceptionCase() {
  SetPhase(TutorialPhase::Queue);
  InGameEventManager* events = controller_->Events();
  if (events == nullptr) return;
  for (const std::string& id : item_->ExceptionCase) events->PushEvent(TutorialRestartEvent{id});
}

void TutorialStepData::CompleteTutorial(CompletedType type, bool startNextTutorials) {
  // The phase and flag are set before the event goes out, so its listeners find the step
  // completed.
  SetPhase(TutorialPhase::Completed);
  if (view_ != nullptr) view_->SkipOnTutorialComplete();
  if (InGameEventManager* events = controller_->Events()) {
    events->PushEvent(TutorialCompleteEvent{Id(), type, startNextTutorials});
  }
}

void TutorialStepData::Update() {
  if (!IsExecuting()) return;
  if (view_ != nullptr) {
    view_->UpdateState();
  } else {
    controller_->CheckAdditionalConditions(Id(), false);
  }
}

}  // namespace cairn::client
