#pragma once
// The process-wide registry of module state types. Polymorphic state lists (saves, the session
// log, clones) carry each state's type hash or full name ahead of the state; this registry is
// what they resolve them against. Each entry carries the per-type operations generic code needs
// without knowing the type: make a new state, deep hash, deep equality, copy, and the format
// slots that the format layers fill (binary and JSON write and read).
//
// A state type is registered when a module that holds it joins a code library
// (core/modules/module_declaration.h); registering the same type again is harmless, while two
// different types under one type hash or one full name are refused, naming both.

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "core/hashing/deep_equality_comparer.h"
#include "core/records/value_types.h"

namespace cairn {

class IModuleState;

struct StateTypeEntry {
  std::string_view FullName;
  std::type_index Type;
  int32_t TypeHash = 0;  // HashHelper::ComputeTypeHash(FullName)

  // A new state in its default-constructed form (the form a reader fills).
  std::shared_ptr<IModuleState> (*MakeNew)() = nullptr;
  // The deep hash of the state's keyed members under comparer; the hash every core compares.
  int32_t (*DeepHash)(const DeepEqualityComparer& comparer, const IModuleState& state) = nullptr;
  // Deep equality of the keyed members of two states of this type.
  bool (*DeepEquals)(const DeepEqualityComparer& comparer, const IModuleState& a, const IModuleState& b) = nullptr;
  // A copy of the keyed members (and whatever the type's copy keeps) with fresh change tracking.
  std::shared_ptr<IModuleState> (*Clone)(const IModuleState& state) = nullptr;
  // Closes the free slots of the state's dictionaries (core/records/compact_dictionaries.h).
  void (*CompactDictionaries)(IModuleState& state) = nullptr;

  // Format slots, filled by the format layers. Binary: the state's own form, without its type
  // hash (exactly one value; the reader is handed exactly that value's bytes).
  Bytes (*WriteBinary)(const IModuleState& state) = nullptr;
  std::shared_ptr<IModuleState> (*ReadBinary)(std::span<const std::byte> data) = nullptr;
  // JSON: writer and node types belong to the JSON layer, which casts them back.
  void (*WriteJson)(const IModuleState& state, void* writer) = nullptr;
  std::shared_ptr<IModuleState> (*ReadJson)(const void* node) = nullptr;
};

class StateTypeRegistry {
 public:
  static StateTypeRegistry& Instance();

  // Adds entry (which must live for the process); throws std::logic_error when another type
  // holds its type hash or its full name.
  void Register(StateTypeEntry& entry);

  // The entry of the state type with this type hash, this full name, or this C++ type; null
  // when no such state type is registered.
  StateTypeEntry* FindByHash(int32_t typeHash) const;
  StateTypeEntry* FindByName(std::string_view fullName) const;
  StateTypeEntry* FindByType(std::type_index type) const;

 private:
  mutable std::mutex mutex_;
  std::unordered_map<int32_t, StateTypeEntry*> byHash_;
  std::unordered_map<std::string, StateTypeEntry*> byName_;
  std::unordered_map<std::type_index, StateTypeEntry*> byType_;
};

}  // namespace cairn
