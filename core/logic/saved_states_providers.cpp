/*
 * Finds a module's saved state, either as a ready object keyed by state type or as bytes keyed by
 * module hash. Both lookups clear the result first and answer false when the module has no save,
 * which lets the caller fall back to a default. A save that exists but cannot be used throws
 * instead, so it is not mistaken for a new game.
 */
#include "core/logic/saved_states_providers.h"

#include <stdexcept>
#include <string>

namespace cairn {

ObjectSavedStatesProvider::ObjectSavedStatesProvider(const ModuleStateList& states) {
  for (const auto& s : states) {
    if (!s) throw std::invalid_argument("The saved states list holds an absent state");
    const IModuleState& state = *s;
    // typeid of a reference gives the object's actual class, the same key that TryGetState takes
    // from the module's data type.
    auto [it, added] = _states.emplace(std::type_index(typeid(state)), s);
    if (!added) {
      throw IndexDuplicateKeyError("An item with the same key has already been added. Key: " +
                              std::string(s->StateType().FullName) + " (two saved states of one type)");
    }
  }
}

bool ObjectSavedStatesProvider::TryGetState(const SharedModuleTypeInfo& moduleInfo, ModuleStatePtr& result) {
  result = nullptr;
  if (moduleInfo.ModuleDataType == nullptr) return false;
  auto it = _states.find(moduleInfo.ModuleDataType->Type);
  if (it == _states.end() || !it->second) return false;
  result = it->second;
  return true;
}

RawSavedStatesProvider::RawSavedStatesProvider(std::shared_ptr<const SerializerBase> s,
                                               const std::unordered_map<int32_t, Bytes>* states)
    : _serializer(std::move(s)) {
  // The map is copied, so the caller's may change or go away afterwards.
  if (states != nullptr) _states = *states;
}

bool RawSavedStatesProvider::TryGetState(const SharedModuleTypeInfo& moduleInfo, ModuleStatePtr& result) {
  result = nullptr;
  auto it = _states.find(moduleInfo.ModuleHash);
  if (it == _states.end()) return false;
  const StateTypeEntry* type = moduleInfo.ModuleDataType;
  if (type == nullptr) return false;
  // Reached only when bytes were found: a state type without a binary reader is no error for a
  // module that has no save.
  if (type->ReadBinary == nullptr) {
    throw std::logic_error("no binary format for state type " + std::string(type->FullName));
  }
  result = type->ReadBinary(std::span<const std::byte>(it->second.data(), it->second.size()));
  if (!result) {
    throw std::runtime_error("The saved bytes of module " + std::string(moduleInfo.ModuleType.FullName) +
                             " read back as no state");
  }
  return true;
}

}  // namespace cairn
