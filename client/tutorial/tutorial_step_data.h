#pragma once
// One tutorial step as the controller keeps it: its definition, its phase and the view that
// shows it. Phases live in memory only; the step's completion flag (under its id) is what
// survives a restart of the app.
//
//   Queue -> Awaiting / Executing (start) -> Completed (complete or skip); a break goes back to
//   Queue, except for an aiming step, which waits in Awaiting instead.

#include <cstdint>
#include <string>

#include "client/tutorial/tutorial_events.h"

namespace cairn::client {

class TutorialController;

class TutorialStepData {
 public:
  enum class TutorialPhase : int32_t { Queue = 0, Awaiting = 1, Executing = 2, Completed = 3 };

  TutorialStepData(const TutorialItem& item, TutorialController& controller);

  const TutorialItem& Item() const { return *item_; }
  const std::string& Id() const { return item_->Id; }
  TutorialPhase Phase() const { return phase_; }
  bool IsInQueue() const { return phase_ == TutorialPhase::Queue; }
  bool IsAwaiting() const { return phase_ == TutorialPhase::Awaiting; }
  // Started and not completed: awaiting or executing.
  bool IsExecuting() const { return phase_ == TutorialPhase::Awaiting || phase_ == TutorialPhase::Executing; }
  bool IsCompleted() const { return phase_ == TutorialPhase::Completed; }

  void SetPhase(TutorialPhase requested);
  void SetTutorial(ITutorialStep& view);
  bool IsTutorial(const ITutorialStep& view) const { return view_ == &view; }
  ITutorialStep* View() const { return view_; }
  bool IsAimingTutorial() const { return view_ != nullptr && view_->IsAimingView(); }
  // The view stops showing, then is detached.
  void ResetTutorial();
  // Detaches the view when it is the one attached.
  void ResetTutorial(const ITutorialStep& view);

  void StartTutorial();
  void RestartNeededTutorial();
  void RestartExceptionCase();
  void CompleteTutorial(CompletedType type, bool startNextTutorials);
  void Update();

  bool IsCompleteCondition(CompleteConditions condition) const { return item_->CompleteCondition == condition; }
  CompleteConditions GetCompleteCondition() const { return item_->CompleteCondition; }

 private:
  void Detach();

  const TutorialItem* item_;
  TutorialController* controller_;
  TutorialPhase phase_ = TutorialPhase::Queue;
  ITutorialStep* view_ = nullptr;
};

}  // namespace cairn::client
