/*
 * Drives one NPC's AI from late update. Start only finds the state list; the first LateUpdate that
 * sees it ready builds the components, fills the machine, enters the default state and goes
 * straight on into a normal frame. Clearing _isActive ends the updates, and no code here sets it
 * again.
 */
#include "client/ai/npc/state_controller.h"

#include <exception>
#include <string>

#include "client/ai/npc/ai_component.h"
#include "client/ai/npc/complex_npc_state.h"
#include "client/ai/npc/components_activity_handler.h"
#include "client/ai/npc/npc_ai_states.h"
#include "client/ai/npc/npc_transition.h"
#include "client/ai/npc/state_controller_components.h"
#include "core/commands/command_errors.h"
#include "engine/engine_log.h"
#include "engine/scene/world.h"
#include "engine/time/frame_time.h"

namespace cairn {

StateController::StateController() : _buildComponents(&ComponentsBuilder::Build) {}

// Of the controller's own members only the builder is copied: the copy has no machine, components
// or current state, and is active even if the original was disabled.
StateController::StateController(const StateController& original)
    : engine::Behaviour(original), _buildComponents(original._buildComponents) {}

StateController::~StateController() = default;

void StateController::Start() {
  _states = GetComponent<NpcAiStates>();
  if (_states.Get() == nullptr) {
    GetWorld().Log().LogError("StateController: the object \"" + Name() +
                              "\" has no NpcAiStates; its AI does not run");
    _isActive = false;
  }
}

void StateController::LateUpdate() {
  if (!_isActive) return;
  NpcAiStates* states = _states.Get();
  if (states == nullptr) return;
  if (!_initialized) {
    // Returning before the clock advances keeps CurrentTime at 0 until the frame of
    // initialisation.
    if (!states->IsReady()) return;
    // Comes before the machine because the statistics component works on the controller's events,
    // which CreateMachine and the first ChangeState already raise.
    _components = _buildComponents(*this);
    if (!CreateMachine()) {
      _isActive = false;
      // ComponentsBuilder::Build returns the components switched on, so a refused machine has to
      // switch them off.
      if (_components && _components->Activity != nullptr) _components->SetActive(false);
      return;
    }
    ChangeState(*states->DefaultState());
    _initialized = true;
  }
  const float deltaTime = GetWorld().Time().DeltaTime();
  _timer += deltaTime;
  for (AIComponent* component : _components->AllAIComponents) {
    if (component != nullptr) component->Update(deltaTime);
  }
  // One frame can hold two changes: the any-state moves A to B, then B's own transition moves on
  // to C.
  CheckTransitions(states->AnyState());
  // A dead state the any-state has just entered stopped the controller: nothing more runs.
  if (!_isActive) return;
  if (_currentState != nullptr) CheckTransitions(*_currentState);
  if (!_isActive) return;
  _fsm->Update();
}

bool StateController::CreateMachine() {
  NpcAiStates& states = *_states.Get();
  _fsm = std::make_unique<NpcStateMachine>(this);
  for (const std::shared_ptr<IState>& state : states.States()) {
    std::shared_ptr<NpcFsmState> machineState = std::dynamic_pointer_cast<NpcFsmState>(state);
    if (!machineState) continue;
    try {
      state->Init();
      _fsm->RegisterState(machineState);
    } catch (const std::exception& e) {
      GetWorld().Log().LogError("StateController: the NPC template \"" + states.Template() + "\" cannot run: state " +
                                state->StateName() + ": " + e.what());
      // With the half-filled machine dropped, ChangeState returns false at its first check.
      _fsm.reset();
      return false;
    }
    _stateInitialized.Raise(*state);
  }
  return true;
}

void StateController::CheckTransitions(IState& state) {
  auto& transitions = state.Transitions();
  for (std::size_t i = 0; i < transitions.size(); ++i) {
    // List order is priority: if the second and third transitions would both hold, only the second
    // is taken and the third is not processed. One without a target keeps the current state, yet
    // still ends the check.
    if (transitions[i]->Process(*_components)) {
      // The first decision that holds ends the check, whether or not the change is accepted.
      if (IState* to = transitions[i]->To()) ChangeState(*to);
      return;
    }
  }
}

bool StateController::ChangeState(IState& state) {
  if (!_fsm) return false;
  std::shared_ptr<NpcFsmState> machineState = std::dynamic_pointer_cast<NpcFsmState>(state.shared_from_this());
  if (!machineState || !_fsm->ChangeState(machineState)) return false;
  // The machine's current state: a change the arriving state asked for while entering ran
  // inside this one and is the one that holds.
  auto* current = dynamic_cast<IState*>(_fsm->GetCurrentState());
  _currentState = current != nullptr ? current : &state;
  _stateEntered.Raise(state);
  return true;
}

void StateController::Disable() {
  _isActive = false;
  if (_components) _components->SetActive(false);
}

// Requires a non-null controller whose HasComponents is true; neither is checked here, unlike in
// NpcComponentsActive.
StateControllerComponents& NpcComponentsOf(const StateController* controller) { return controller->Components(); }

bool NpcComponentsActive(const StateController* controller) {
  return controller != nullptr && controller->HasComponents() && controller->Components().Activity != nullptr &&
         controller->Components().Activity->IsActive();
}

}  // namespace cairn
