#pragma once
// The base of the composed NPC states (patrol, simple action, area attack): their config is a
// T holding data records, and Init makes one processor per record. Unlike the simple states they
// may be left while the NPC's components are off.

#include <memory>
#include <utility>

#include "client/ai/npc/data_processor.h"
#include "client/ai/npc/npc_state.h"

namespace cairn {

// The controller's components; the state must be registered.
StateControllerComponents& NpcComponentsOf(const StateController* controller);

template <class T>
class ComplexNPCState : public NPCStateBase, public virtual IComplexState {
 public:
  ConfigProcessorsProvider& ConfigProcessors() override { return _configProcessors; }
  StateControllerComponents& Components() const override { return NpcComponentsOf(Controller()); }
  // Only a T.
  bool SetConfig(std::shared_ptr<IStateConfig> config) override {
    std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(config);
    if (!typed) return false;
    _typedConfig = typed;
    return NPCStateBase::SetConfig(std::move(typed));
  }
  void Init() override {
    _configProcessors.Init(*_typedConfig);
    SetupTransitions();
  }

 protected:
  ComplexNPCState() : ComplexNPCState(std::make_shared<T>()) {}
  const T& Config() const { return *_typedConfig; }

 private:
  explicit ComplexNPCState(std::shared_ptr<T> config) : NPCStateBase(config), _typedConfig(std::move(config)) {}

  std::shared_ptr<T> _typedConfig;
  ConfigProcessorsProvider _configProcessors;
};

}  // namespace cairn
