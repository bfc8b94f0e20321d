#pragma once
// Where the saved module states of a core come from. The client's saves are lists of state
// objects (ObjectSavedStatesProvider, matched by the state's type); a host whose save is a
// per-module store of bytes uses RawSavedStatesProvider (matched by the module's hash).

#include <cstdint>
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "core/di/inject.h"
#include "core/modules/module_state.h"
#include "core/modules/serializer_base.h"
#include "core/modules/shared_logic_hash_maps.h"

namespace cairn {

class ISavedStatesProvider {
 public:
  virtual ~ISavedStatesProvider() = default;
  virtual bool TryGetState(const SharedModuleTypeInfo& moduleInfo, ModuleStatePtr& result) = 0;
};

class ObjectSavedStatesProvider final : public ISavedStatesProvider {
 public:
  using CairnInject = di::Inject<const ModuleStateList&>;
  // Keyed by each state's run-time type. An absent entry, or two states of one type, are refused.
  explicit ObjectSavedStatesProvider(const ModuleStateList& states);

  // The state object of the list itself, not a copy.
  bool TryGetState(const SharedModuleTypeInfo& moduleInfo, ModuleStatePtr& result) override;

 private:
  std::unordered_map<std::type_index, ModuleStatePtr> _states;
};

class RawSavedStatesProvider final : public ISavedStatesProvider {
 public:
  // states maps a module hash (of the module type, not of its state type) to the bytes of that
  // module's state in the state's own form; absent means none.
  RawSavedStatesProvider(std::shared_ptr<const SerializerBase> s, const std::unordered_map<int32_t, Bytes>* states);

  bool TryGetState(const SharedModuleTypeInfo& moduleInfo, ModuleStatePtr& result) override;

 private:
  std::unordered_map<int32_t, Bytes> _states;
  std::shared_ptr<const SerializerBase> _serializer;
};

}  // namespace cairn
