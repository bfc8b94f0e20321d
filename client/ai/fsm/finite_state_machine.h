#pragma once
// The small state machine every enemy AI runs on. T is the owner (the component that keeps the
// machine and that each state reaches through _entity), U the type of state identifiers: an
// enum, or StateType for machines keyed by each state's own class. The machine knows nothing
// of AI: it keeps the registered states, switches between them (the leaving state may veto,
// then exits before the arriving state enters) and runs the current state once per Update.
//
// States are shared: the machine keeps the registered ones, and the current and previous
// states stay alive while it names them even when they were unregistered or never registered.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace cairn::FSM {

// The identifier of a state class, for machines keyed by class.
class StateType {
 public:
  template <class S>
  static StateType Of() {
    return StateType(typeid(S));
  }
  static StateType OfObject(const auto& object) { return StateType(typeid(object)); }

  bool operator==(const StateType&) const = default;
  std::size_t Hash() const { return std::hash<std::type_index>()(_type); }

 private:
  explicit StateType(const std::type_info& type) : _type(type) {}
  std::type_index _type;
};

namespace detail {

// The unqualified name of U as the compiler spells it ("AllStates" for BotAi::AllStates).
template <class U>
constexpr std::string_view IdentifierTypeName() {
  std::string_view text = __PRETTY_FUNCTION__;
  const std::size_t start = text.find("U = ") + 4;
  text = text.substr(start, text.find_first_of(";]", start) - start);
  const std::size_t scope = text.rfind("::");
  return scope == std::string_view::npos ? text : text.substr(scope + 2);
}

template <class U>
struct IdentifierHash {
  std::size_t operator()(const U& id) const {
    if constexpr (std::is_same_v<U, StateType>) {
      return id.Hash();
    } else {
      return std::hash<U>()(id);
    }
  }
};

}  // namespace detail

inline constexpr std::string_view kUnknownStateMessage = "There is no State assiciated with that definition ";

template <class T, class U>
class FiniteStateMachine;

template <class T, class U>
class FSMState {
 public:
  FSMState() = default;
  virtual ~FSMState() = default;
  FSMState(const FSMState&) = delete;
  FSMState& operator=(const FSMState&) = delete;

  // The key under which the state is registered.
  virtual U StateID() const = 0;
  // Asked before the machine leaves this state; false vetoes the change.
  virtual bool ProceedTransition(FSMState* /*transitionTo*/) { return true; }
  virtual void Enter() {}
  virtual void Execute() {}
  virtual void Exit() {}

  // The machine sets _entity itself; nothing needs to call this.
  void RegisterState(T* entity) { _entity = entity; }

 protected:
  T* _entity = nullptr;

 private:
  friend class FiniteStateMachine<T, U>;
};

template <class T, class U>
class FiniteStateMachine {
 public:
  using State = FSMState<T, U>;

  explicit FiniteStateMachine(T* owner) : _owner(owner) {}

  // Throws std::invalid_argument when a state with that identifier is registered already; the
  // map and the first state are then unchanged.
  std::shared_ptr<State> RegisterState(std::shared_ptr<State> state) {
    state->_entity = _owner;
    if (!_stateRef.emplace(state->StateID(), state).second) {
      throw std::invalid_argument("a state with the same identifier is registered already");
    }
    return state;
  }

  // Leaves the current and previous states as they are, even when one of them is this one.
  void UnregisterState(const State& state) { _stateRef.erase(state.StateID()); }

  State* GetCurrentState() const { return _currentState.get(); }

  bool ChangeState(const std::shared_ptr<State>& newState) {
    if (newState == _currentState) {
      return true;
    }
    if (_currentState) {
      if (!_currentState->ProceedTransition(newState.get())) {
        return false;
      }
      _previousState = _currentState;
      // The leaving state is still current while it exits; keep it alive for a nested change.
      const std::shared_ptr<State> leaving = _currentState;
      leaving->Exit();
    } else {
      _previousState = nullptr;
    }
    _currentState = newState;
    if (newState) {
      newState->Enter();
    }
    return true;
  }

  // A veto is silent here. Only an identifier the machine does not hold is reported as unknown:
  // a failure raised by the leaving state's Exit or the arriving state's Enter reaches the
  // caller as it was raised, so a fault inside a state is not mistaken for a missing state.
  void ChangeState(const U& stateID) {
    const auto found = _stateRef.find(stateID);
    if (found == _stateRef.end()) {
      throw std::runtime_error(std::string(kUnknownStateMessage) +
                               std::string(detail::IdentifierTypeName<U>()));
    }
    const std::shared_ptr<State> state = found->second;
    ChangeState(state);
  }

  void RevertToPreviousState() {
    if (_previousState) {
      ChangeState(std::shared_ptr<State>(_previousState));
    }
  }

  void Update() {
    if (_currentState) {
      const std::shared_ptr<State> current = _currentState;
      current->Execute();
    }
  }

  // Forgets the current and previous states without exiting; the registered states stay.
  void Awake() {
    _currentState = nullptr;
    _previousState = nullptr;
  }

 private:
  T* _owner;
  std::shared_ptr<State> _currentState;
  std::shared_ptr<State> _previousState;
  std::unordered_map<U, std::shared_ptr<State>, detail::IdentifierHash<U>> _stateRef;
};

// The state classes a machine may register all at once, in the order they were added, each
// with its factory. Owners of this game register their states one by one instead.
template <class T, class U>
class StateClasses {
 public:
  using Factory = std::function<std::shared_ptr<FSMState<T, U>>()>;

  template <class S>
  void Add() {
    _classes.push_back({StateType::Of<S>(), [] { return std::make_shared<S>(); }});
  }

  // One new instance of every class for which canRegister holds, in the order of Add.
  void ProcessStatesAutoRegistration(FiniteStateMachine<T, U>& machine,
                                     const std::function<bool(const StateType&)>& canRegister = {}) const {
    for (const auto& [type, factory] : _classes) {
      if (!canRegister || canRegister(type)) {
        machine.RegisterState(factory());
      }
    }
  }

 private:
  std::vector<std::pair<StateType, Factory>> _classes;
};

}  // namespace cairn::FSM
