#pragma once
// What the tutorial's steps, screens and controller tell one another on the client event bridge
// (handlers run at once, on the main thread), and what a step view is to the controller.

#include <cstdint>
#include <string>

#include "core/events/event.h"
#include "core/events/logic_events.h"
#include "core/events/unpushed_logic_events.h"
#include "logic/progression/tutorial_quest_module.h"

namespace cairn {
namespace engine {
class RectTransform;
}

struct TutorialStartEvent {
  std::string TutorialId;
  CAIRN_EVENT(TutorialStartEvent, "CommonModules.TutorialLogic");
};
struct TutorialRestartEvent {
  std::string TutorialId;
  CAIRN_EVENT(TutorialRestartEvent, "CommonModules.TutorialLogic");
};
struct TutorialCompleteEvent {
  std::string TutorialId;
  CompletedType TutorialCompletedType = CompletedType::Passed;
  bool StartNextTutorials = false;
  CAIRN_EVENT(TutorialCompleteEvent, "CommonModules.TutorialLogic");
};
struct TutorialBreakEvent {
  std::string TutorialId;
  CAIRN_EVENT(TutorialBreakEvent, "CommonModules.TutorialLogic");
};

// A step's view in the scene (a pointer, a glow, a path), registered with the controller while it
// exists and unregistered before it goes.
class ITutorialStep {
 public:
  virtual ~ITutorialStep() = default;
  virtual const std::string& Id() const = 0;
  virtual void StartVisualize() = 0;
  virtual void StopVisualize() = 0;
  virtual void SkipOnTutorialStart() {}
  virtual void SkipOnTutorialComplete() {}
  virtual void CompleteTutorial(CompletedType) {}
  virtual void UpdateState() {}
  virtual bool IsCompleteCondition(CompleteConditions) const { return false; }
  // A view that waits for the player to aim at its target before it shows: such a step stays
  // awaiting until IsAiming.
  virtual bool IsAimingView() const { return false; }
  virtual bool IsAiming() const { return false; }
  // Where a view's pointing hand goes (the global map's enter button, say).
  virtual void SetHandTarget(engine::RectTransform&) {}
};

}  // namespace cairn
