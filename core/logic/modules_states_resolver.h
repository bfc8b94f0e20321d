#pragma once
// Answers each stateful module, once, with its state: the saved one when the save has it, else
// its builder's default. Every state handed out is kept, in the order first asked for: that
// list is the saved game.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "core/di/inject.h"
#include "core/di/service_collection_extensions.h"
#include "core/logic/saved_states_providers.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/modules/serializer_base.h"

namespace cairn {

class IModulesStates {
 public:
  virtual ~IModulesStates() = default;
  virtual const ModuleStateList& ModulesStates() const = 0;
  // The list written by the core's serializer as one module-state list.
  virtual Bytes FullSerializedData() const = 0;
};

class ModulesStatesResolver final : public IModulesStatesResolver, public IModulesStates {
 public:
  using CairnInterfaces = di::Interfaces<IModulesStatesResolver, IModulesStates>;
  using CairnInject =
      di::Inject<di::IServiceProvider&, std::shared_ptr<SerializerBase>, IHashCodeProvider&, ISavedStatesProvider&>;

  ModulesStatesResolver(di::IServiceProvider& serviceProvider, std::shared_ptr<SerializerBase> serializerBase,
                        IHashCodeProvider& hashCodeProvider, ISavedStatesProvider& savedStatesProvider);

  ModuleStatePtr GetState(const SharedModuleTypeInfo& moduleInfo) override;
  const ModuleStateList& ModulesStates() const override { return _statesList; }
  Bytes FullSerializedData() const override;

 private:
  IStateBuilder& BuilderOf(const SharedModuleTypeInfo& moduleInfo);

  std::unordered_map<int32_t, ModuleStatePtr> _states;
  ModuleStateList _statesList;
  ISavedStatesProvider* _savedStates;
  std::shared_ptr<SerializerBase> _serializerBase;
  di::IServiceProvider* _buildersProvider;
  IHashCodeProvider* _hashCodeProvider;
  std::unordered_map<int32_t, IStateBuilder*> _builders;
};

}  // namespace cairn
