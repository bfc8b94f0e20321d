#pragma once
// The states of the data-driven NPC AI as its machine, its transitions and its statistics see
// them. A state is keyed by its own class, holds a config (what it reads of its tuning) and the
// transitions that may leave it; NPCState<T> is the base of the simple states, whose config is a
// T. The any-state is always present: its transitions are checked every frame before the
// current state's, whatever that is.
//
//   auto idle = std::make_shared<IdleState>();        // states live in shared pointers
//   idle->SetConfig(std::make_shared<IdleStateConfig>());
//   idle->AddTransition(std::make_unique<FSMTransition>(idle.get(), attack.get(), std::move(decision)));
//
// Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "client/ai/fsm/finite_state_machine.h"
#include "client/ai/npc/state_config_capabilities.h"
#include "engine/scene/signal.h"

namespace cairn {

class ConfigProcessorsProvider;
class IState;
class ITransition;
class StateController;
class StateControllerComponents;

using NpcFsmState = FSM::FSMState<StateController, FSM::StateType>;
using NpcStateMachine = FSM::FiniteStateMachine<StateController, FSM::StateType>;

// A callback taking one state.
using StateEvent = engine::Signal<IState&>;

class IState : public std::enable_shared_from_this<IState> {
 public:
  virtual ~IState() = default;
  // The state's own class.
  virtual FSM::StateType StateID() const = 0;
  virtual std::string StateName() const = 0;
  // None for a state without a config.
  virtual const IStateConfig* StateConfig() const = 0;
  // The state refuses to be entered by transitions.
  virtual bool BlockIn() const = 0;
  // The state refuses to be left by its own transitions.
  virtual bool BlockOut() const = 0;
  // In the order they are checked.
  virtual std::vector<std::unique_ptr<ITransition>>& Transitions() = 0;
  virtual void Init() = 0;
};

// A way out of a state: its target, and whether it holds this frame.
class ITransition {
 public:
  virtual ~ITransition() = default;
  virtual IState* To() const = 0;
  // Hands the decision the configs of both states; throws InvalidCastError when a config lacks
  // the capability the decision reads.
  virtual bool Setup(IState& from) = 0;
  virtual bool Process(StateControllerComponents& components) = 0;
};

// The states an NPC may start in (the idle and evade states): a spawn behaviour keeps or drops
// them by name and chooses the starting one among those it keeps.
class IStartingState {
 public:
  virtual ~IStartingState() = default;
};

// A state that casts in one go: starts a cast, casts, finishes.
class ICastableState : public virtual IState {
 public:
  virtual bool CanStartCast() = 0;
  virtual void StartCast() = 0;
  virtual bool CanCast() = 0;
  virtual void Cast() = 0;
  virtual bool CanFinishCast() = 0;
  virtual void FinishCast() = 0;
  virtual const ICastableConfig* Config() const = 0;
};

// A state assembled from data processors (its config's records).
class IComplexState : public virtual IState {
 public:
  virtual ConfigProcessorsProvider& ConfigProcessors() = 0;
  virtual StateControllerComponents& Components() const = 0;
};

// A composed state that casts; the statistics follow its three events.
class ICastState : public virtual IComplexState {
 public:
  virtual bool CanStartCast() = 0;
  virtual bool CanCompleteCast() = 0;
  virtual void StartCast() = 0;
  virtual void Cast() = 0;
  virtual void CompleteCast() = 0;
  virtual StateEvent& StartCastEvent() = 0;
  virtual StateEvent& CastEvent() = 0;
  virtual StateEvent& CompleteCastEvent() = 0;
};

// The name of a state class: a name ending in "State" loses every "State" in it ("IdleState"
// gives "Idle"); any other name stays as it is.
std::string StateNameOfClass(std::string_view className);
// The unqualified class name of a state object.
std::string StateClassName(const std::type_info& type);

// What every state of the NPC machine keeps besides its config.
class NPCStateBase : public NpcFsmState, public virtual IState {
 public:
  FSM::StateType StateID() const override { return FSM::StateType::OfObject(*this); }
  std::string StateName() const override { return StateNameOfClass(StateClassName(typeid(*this))); }
  const IStateConfig* StateConfig() const override { return _config.get(); }
  bool BlockIn() const override { return _blockIn; }
  bool BlockOut() const override { return _blockOut; }
  std::vector<std::unique_ptr<ITransition>>& Transitions() override { return _transitions; }

  // Authoring: the template's config, switches and transitions. False, keeping the config it
  // had, for a config of a kind the state cannot hold.
  virtual bool SetConfig(std::shared_ptr<IStateConfig> config) {
    _config = std::move(config);
    return true;
  }
  void SetBlockIn(bool block) { _blockIn = block; }
  void SetBlockOut(bool block) { _blockOut = block; }
  ITransition& AddTransition(std::unique_ptr<ITransition> transition);

 protected:
  explicit NPCStateBase(std::shared_ptr<IStateConfig> config) : _config(std::move(config)) {}
  // The controller the state is registered with; null before that.
  StateController* Controller() const { return _entity; }
  // Setup of every transition in order, from this state.
  void SetupTransitions();

  std::shared_ptr<IStateConfig> _config;
  std::vector<std::unique_ptr<ITransition>> _transitions;
  bool _blockIn = false;
  bool _blockOut = false;
};

// A simple state whose config is a T; it cannot be left while the NPC's components are off.
template <class T>
class NPCState : public NPCStateBase {
 public:
  bool ProceedTransition(NpcFsmState* transitionTo) override;
  void Init() override {
    Data = dynamic_cast<T*>(_config.get());
    SetupTransitions();
  }

 protected:
  NPCState() : NPCStateBase(std::make_shared<T>()) {}
  // The config as a T; none when the template gave another kind.
  T* Data = nullptr;
};

// True while the controller's components are active.
bool NpcComponentsActive(const StateController* controller);

template <class T>
bool NPCState<T>::ProceedTransition(NpcFsmState* /*transitionTo*/) {
  return NpcComponentsActive(Controller());
}

}  // namespace cairn
