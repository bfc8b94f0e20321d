#pragma once
// The marker and base types of a logic module. A stateful module is a triple that always
// belongs together: the module M deriving from SerializableModuleBase<S>, its state S deriving
// from ModuleState<S> (core/modules/module_state.h), and the builder that makes the state of a
// new game (core/modules/state_builder.h): the one M names as CairnStateBuilder, or the default
// one, which default-constructs S. Registering M brings all three (core/modules/module_declaration.h).

#include <memory>
#include <stdexcept>
#include <type_traits>

#include "core/modules/module_state.h"

namespace cairn {

// The marker of every logic module. Interfaces that modules implement and that extend it do
// so virtually, so that a module has exactly one ISharedModule.
class ISharedModule {
 public:
  virtual ~ISharedModule() = default;
};

class ISharedModuleWithState : public virtual ISharedModule {
 public:
  virtual IModuleState& ModuleState() = 0;
};

template <class TState>
class SerializableModuleBase : public ISharedModuleWithState {
 public:
  using StateType = TState;

  IModuleState& ModuleState() final { return *state_; }

 protected:
  // The state handed in by the module factory; never replaced.
  explicit SerializableModuleBase(std::shared_ptr<TState> state) : state_(std::move(state)) {
    if (!state_) throw std::invalid_argument("a stateful module needs its state");
  }

  // The module's code reads and changes its state in place through this.
  TState& State() const { return *state_; }

 private:
  std::shared_ptr<TState> state_;
};

namespace module_detail {
template <class T>
concept HasStateType = requires { typename T::StateType; };
}  // namespace module_detail

}  // namespace cairn
