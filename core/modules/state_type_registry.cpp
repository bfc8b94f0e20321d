/*
 * Indexes state type entries by hash, name and C++ type, holding pointers it does not own.
 * Registration makes its checks before writing to the maps, so a refused entry changes nothing.
 * Lookups take the same mutex, which guards the maps but not the fields of the entry they return.
 */
#include "core/modules/state_type_registry.h"

#include <stdexcept>

namespace cairn {

StateTypeRegistry& StateTypeRegistry::Instance() {
  static StateTypeRegistry registry;
  return registry;
}

void StateTypeRegistry::Register(StateTypeEntry& entry) {
  std::lock_guard lock(mutex_);
  // Sameness is judged by the entry's address: a second entry object for a registered type goes on
  // to the checks below and is refused if it repeats the hash or name.
  if (auto it = byType_.find(entry.Type); it != byType_.end()) {
    if (it->second == &entry) return;
  }
  if (auto it = byHash_.find(entry.TypeHash); it != byHash_.end() && it->second != &entry) {
    throw std::logic_error("State types " + std::string(it->second->FullName) + " and " +
                           std::string(entry.FullName) + " share the type hash " + std::to_string(entry.TypeHash));
  }
  if (auto it = byName_.find(std::string(entry.FullName)); it != byName_.end() && it->second != &entry) {
    throw std::logic_error("Two state types are named " + std::string(entry.FullName));
  }
  byHash_[entry.TypeHash] = &entry;
  byName_[std::string(entry.FullName)] = &entry;
  byType_.insert_or_assign(entry.Type, &entry);
}

StateTypeEntry* StateTypeRegistry::FindByHash(int32_t typeHash) const {
  std::lock_guard lock(mutex_);
  auto it = byHash_.find(typeHash);
  return it == byHash_.end() ? nullptr : it->second;
}

StateTypeEntry* StateTypeRegistry::FindByName(std::string_view fullName) const {
  std::lock_guard lock(mutex_);
  auto it = byName_.find(std::string(fullName));
  return it == byName_.end() ? nullptr : it->second;
}

StateTypeEntry* StateTypeRegistry::FindByType(std::type_index type) const {
  std::lock_guard lock(mutex_);
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

}  // namespace cairn
