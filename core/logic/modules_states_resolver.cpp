#include "core/logic/modules_states_resolver.h"

#include "core/formats/formats.h"  // instantiates the state-list formats here

#include <stdexcept>
#include <string>

namespace cairn {

ModulesStatesResolver::ModulesStatesResolver(di::IServiceProvider& serviceProvider,
                                             std::shared_ptr<SerializerBase> serializerBase,
                                             IHashCodeProvider& hashCodeProvider,
                                             ISavedStatesProvider& savedStatesProvider)
    : _savedStates(&savedStatesProvider),
      _serializerBase(std::move(serializerBase)),
      _buildersProvider(&serviceProvider),
      _hashCodeProvider(&hashCodeProvider) {}

IStateBuilder& ModulesStatesResolver::BuilderOf(const SharedModuleTypeInfo& moduleInfo) {
  if (auto it = _builders.find(moduleInfo.ModuleHash); it != _builders.end()) return *it->second;
  if (!moduleInfo.StateBuilderType) {
    throw std::logic_error("Module " + std::string(moduleInfo.ModuleType.FullName) + " has no state builder");
  }
  std::shared_ptr<IStateBuilder> builder = moduleInfo.StateBuilderType->Resolve(*_buildersProvider);
  IStateBuilder* asBuilder = builder.get();  // the container keeps the singleton alive
  _builders.emplace(moduleInfo.ModuleHash, asBuilder);
  return *asBuilder;
}

ModuleStatePtr ModulesStatesResolver::GetState(const SharedModuleTypeInfo& moduleInfo) {
  if (auto it = _states.find(moduleInfo.ModuleHash); it != _states.end()) return it->second;
  IStateBuilder& builder = BuilderOf(moduleInfo);  // fetched even when the save holds the state
  ModuleStatePtr state;
  if (_savedStates->TryGetState(moduleInfo, state) && state) {
    // A saved state starts unchanged, with its hash computed.
    state->CheckChanges(*_hashCodeProvider);
    state->AcceptChanges();
  } else {
    state = builder.MakeDefaultState();
    if (!state) throw std::logic_error("The builder of " + std::string(moduleInfo.ModuleType.FullName) + " made no state");
    // A default state's stored hash is 0, so it starts marked as changed.
    state->CheckChanges(*_hashCodeProvider);
  }
  _states.emplace(moduleInfo.ModuleHash, state);
  _statesList.push_back(state);
  return state;
}

Bytes ModulesStatesResolver::FullSerializedData() const { return _serializerBase->Serialize<ModuleStateList>(_statesList); }

}  // namespace cairn
