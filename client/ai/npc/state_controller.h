#pragma once
// Runs a data-driven NPC late in every frame, once its state list (NpcAiStates, on the same
// object) has been set up by the enemy body: builds the NPC's components and its machine, enters
// the default state, then each frame advances the AI clock, updates the AI components, checks
// the any-state's transitions and the current state's (the new one's, when the any-state changed
// it), and runs the current state.
//
//   object.AddComponent<NpcAiStates>().SetAuthor(...);
//   object.AddComponent<StateController>();
//   body.Setup("crab", "");               // the body sets the state list up; the NPC starts
//
// A template whose decision reads a capability its state's config lacks is refused when the
// machine is made: an error names the template and the state, and the controller never runs.
// Disable (the dead states) stops it for good. Main thread only.

#include <functional>
#include <memory>

#include "client/ai/npc/ai_timer.h"
#include "client/ai/npc/npc_state.h"
#include "client/ai/npc/states_runtime_statistics.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn {

class NpcAiStates;

class StateController final : public engine::Behaviour, public IStatesHandler, public IAITimer {
 public:
  // Builds the NPC's components; ComponentsBuilder::Build unless replaced.
  using BuildComponents = std::function<std::unique_ptr<StateControllerComponents>(StateController&)>;

  StateController();
  StateController(const StateController& original);
  ~StateController() override;

  // After initialisation.
  StateControllerComponents& Components() const { return *_components; }
  bool HasComponents() const { return _components != nullptr; }
  void SetComponentsBuilder(BuildComponents build) { _buildComponents = std::move(build); }

  IState* CurrentState() const override { return _currentState; }
  StateEvent& EnterStateEvent() override { return _stateEntered; }
  StateEvent& InitStateEvent() override { return _stateInitialized; }
  float CurrentTime() const override { return _timer; }

  // False when the machine refuses (or the object is no state of this machine); a change to the
  // current state is accepted without exit or enter and restarts its statistics.
  bool ChangeState(IState& state);
  // For good: the controller never runs again; its components are switched off.
  void Disable();
  bool IsActive() const { return _isActive; }
  bool IsInitialized() const { return _initialized; }

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  // False, with the error logged, when a state's transitions refuse its configs.
  bool CreateMachine();
  void CheckTransitions(IState& state);

  BuildComponents _buildComponents;
  StateEvent _stateEntered;
  StateEvent _stateInitialized;
  engine::Ref<NpcAiStates> _states;
  std::unique_ptr<NpcStateMachine> _fsm;
  std::unique_ptr<StateControllerComponents> _components;
  IState* _currentState = nullptr;
  bool _isActive = true;
  float _timer = 0.0f;
  bool _initialized = false;
};

}  // namespace cairn
