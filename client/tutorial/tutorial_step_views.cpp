/*
 * Connects scene objects to the controller's step records. A Tutorial view derives its id, finds
 * its definition and registers when enabled, then tries again on each launch event, since the
 * definitions or the controller may not have been there earlier. Phase and completion live in the
 * controller's record, which the view looks up by id on every use and does not cache.
 * InteractiveTutorialStep needs no registration: it turns pointer input straight into completing
 * or skipping the steps it lists.
 */
#include "client/tutorial/tutorial_step_views.h"

#include <cmath>

#include "client/core/core_reach.h"
#include "client/boot/singleton_component.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/tutorial/tutorial_controller_component.h"
#include "core/defs/definitions.h"
#include "core/events/event_handler.h"
#include "core/events/logic_events.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace cairn::client {
namespace {

// An empty string counts as blank too, because the search then finds nothing.
bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n\f\v") == std::string::npos; }

TutorialController* ControllerOf(engine::World& world) {
  if (!SingletonComponent<TutorialController>::HasInstance(world)) return nullptr;
  return &SingletonComponent<TutorialController>::Instance(world);
}

}  // namespace

// Copies only what the scene sets. The id, the subscription flag and the lifetime start fresh, so
// the copy registers and subscribes for itself when it is enabled.
Tutorial::Tutorial(const Tutorial& original)
    : engine::Behaviour(original),
      ITutorialStep(original),
      _tutorialIndex(original._tutorialIndex),
      _skipOnStartingTutorial(original._skipOnStartingTutorial),
      _skipOnCompletingTutorial(original._skipOnCompletingTutorial),
      TutorialItemDef(original.TutorialItemDef) {}

TutorialController* Tutorial::Controller() const { return ControllerOf(GetWorld()); }

InGameEventManager* Tutorial::Events() const { return reach::Events(GetWorld()); }

TutorialStepData* Tutorial::Data() const {
  TutorialController* controller = Controller();
  return controller == nullptr ? nullptr : controller->GetTutorialWithId(id_);
}

// Also true while the step is Awaiting, when nothing may be on screen yet.
bool Tutorial::IsVisualizing() const {
  const TutorialStepData* data = Data();
  return data != nullptr && data->IsExecuting();
}

CompleteConditions Tutorial::Condition() const {
  return TutorialItemDef == nullptr ? CompleteConditions::None : TutorialItemDef->CompleteCondition;
}

bool Tutorial::IsCompleteCondition(CompleteConditions condition) const { return Condition() == condition; }

// With prefix "t_" and index 3 the id is "t_3"; without settings it is just "3", which is why
// TryLaunch builds it again.
void Tutorial::RefreshId() {
  TutorialController* controller = Controller();
  const TutorialSettings* settings = controller == nullptr ? nullptr : controller->Settings();
  id_ = (settings == nullptr ? std::string() : settings->TutorialPrefixKey) + std::to_string(_tutorialIndex);
}

// The id comes first because TryInit looks the definition up by it.
void Tutorial::BecomeActive() {
  RefreshId();
  HearLaunches(true);
  TryInit();
}

void Tutorial::BecomeInactive() {
  HearLaunches(false);
  if (TutorialController* controller = Controller()) controller->UnRegisterTutorial(*this);
}

// The flag keeps subscribing and unsubscribing paired, so repeated calls do not add the handler
// twice. Without a bus the flag stays as it was.
void Tutorial::HearLaunches(bool on) {
  InGameEventManager* events = Events();
  if (events == nullptr || hearsLaunches_ == on) return;
  hearsLaunches_ = on;
  if (on) {
    events->SubscribeTo(BindEventHandler<&Tutorial::TryLaunch>(this));
  } else {
    events->UnSubscribeTo(BindEventHandler<&Tutorial::TryLaunch>(this));
  }
}

void Tutorial::TryInit() {
  if (TutorialItemDef == nullptr) {
    GameCore* core = GameCore::Instance(GetWorld());
    if (core == nullptr || core->GetDefinitions() == nullptr) return;
    // A failed lookup leaves the view unregistered until the next launch event.
    if (!core->GetDefinitions()->TryGetValue(id_, TutorialItemDef)) return;
  }
  if (TutorialController* controller = Controller()) controller->RegisterTutorial(*TutorialItemDef, *this);
}

void Tutorial::TryLaunch(const TutorialsLaunchEvent&) {
  // A view made before the tutorial read its settings learns its full id now.
  if (TutorialItemDef == nullptr) RefreshId();
  TryInit();
  TutorialController* controller = Controller();
  TutorialStepData* data = Data();
  if (controller == nullptr || data == nullptr || data->IsCompleted()) return;
  controller->TryLaunchTutorial(*TutorialItemDef);
}

void Tutorial::StartVisualize() {
  SkipTutorial(_skipOnStartingTutorial);
  InitOnStartVisualize();
}

void Tutorial::StopVisualize() { InitOnStopVisualize(); }

void Tutorial::SkipTutorial(const std::string& id) {
  if (IsBlank(id)) return;
  TutorialController* controller = Controller();
  if (controller == nullptr) return;
  const TutorialStepData* step = controller->GetTutorialWithId(id);
  // An id with no record still goes on to the controller; only a step known to be completed is
  // left alone.
  if (step != nullptr && step->IsCompleted()) return;
  controller->SkipTutorial(id, true, false);
}

void Tutorial::CompleteTutorial(CompletedType type) {
  TutorialStepData* data = Data();
  if (data != nullptr && !data->IsCompleted()) data->CompleteTutorial(type, true);
}

void InteractiveTutorialStep::OnPointerClick(engine::PointerEventData&) {
  if (_actionType == ActionType::Click) ClickAction();
}

void InteractiveTutorialStep::OnPointerDown(engine::PointerEventData&) {
  if (_actionType == ActionType::Down) ClickAction();
}

// Each event is judged by its own movement, not by the sum of the drag: (3, 4) has length 5 and
// counts, (0.05, 0.05) has about 0.07 and does not.
void InteractiveTutorialStep::OnDrag(engine::PointerEventData& data) {
  if (_actionType == ActionType::Drag && std::hypot(data.Delta.x, data.Delta.y) >= kDragThreshold) ClickAction();
}

void InteractiveTutorialStep::ClickAction() {
  TutorialController* controller = ControllerOf(GetWorld());
  if (controller == nullptr) return;
  if (_executionCondition == ExecutionCondition::TutorialWeaponSelected && !controller->IsTutorialWeaponEquipped()) {
    return;
  }
  if (!controller->IsWorking()) return;
  const std::string prefix = controller->Settings()->TutorialPrefixKey;
  for (const int32_t number : _tutorialsIndex) {
    const std::string id = prefix + std::to_string(number);
    TutorialStepData* step = controller->GetTutorialWithId(id);
    // With steps 3 and 4 listed and only 3 running, 3 is passed, while 4 is skipped only when
    // _skipOnClick is set.
    if (step != nullptr && step->IsExecuting()) {
      step->CompleteTutorial(CompletedType::Passed, true);
    } else if (_skipOnClick) {
      controller->SkipTutorial(id, false, true);
    }
  }
}

}  // namespace cairn::client
