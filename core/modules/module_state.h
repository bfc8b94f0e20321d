#pragma once
// Module states and their change tracking.
//
// All game state lives in logic modules; each stateful module owns one state object, a record
// (CAIRN_RECORD) deriving from ModuleState<Self>:
//
//   struct StoragesModuleState : ModuleState<StoragesModuleState> {
//     List<GameItemsStack> Storages;
//     CAIRN_RECORD(StoragesModuleState, "CommonModules.StoragesModuleState", Class, (0, Storages));
//   };
//
// Only keyed members are saved and hashed; the change flag and the stored hash are not keyed.
// A check recomputes the hash and raises the change flag when the hash differs from the stored
// one or the stored one is 0; only AcceptChanges() lowers it. So a state's first check always
// marks it changed, and a state whose hash is 0 is marked changed by every check.

#include <cstdint>
#include <memory>
#include <typeindex>

#include "core/hash_helper.h"
#include "core/modules/state_type_registry.h"
#include "core/records/compact_dictionaries.h"
#include "core/records/record.h"

namespace cairn {

class IHashCodeProvider;

class IChangeTracking {
 public:
  virtual ~IChangeTracking() = default;
  virtual bool IsChanged() const = 0;
  virtual void AcceptChanges() = 0;
};

class IModuleState : public IChangeTracking {
 public:
  // The hash from the last check.
  virtual int32_t Hash() const = 0;
  // Recomputes the hash and updates the change flag.
  virtual void CheckChanges(IHashCodeProvider& hashCodeProvider) = 0;
  // The registry entry of the state's exact type.
  virtual const StateTypeEntry& StateType() const = 0;
};

// Hashes module states; every core uses the deep-hash provider (core/logic/hash_code_providers.h).
class IHashCodeProvider {
 public:
  virtual ~IHashCodeProvider() = default;
  // The hash of state, whose exact type type describes.
  virtual int32_t GetHashCode(const IModuleState& state, const StateTypeEntry& type) = 0;
};

template <class T>
StateTypeEntry& StateTypeEntryOf();

template <class T>
class ModuleState : public IModuleState {
 public:
  int32_t Hash() const final { return hash_; }

  void CheckChanges(IHashCodeProvider& hashCodeProvider) final {
    const int32_t h = hashCodeProvider.GetHashCode(*this, StateTypeEntryOf<T>());
    if (hash_ == 0 || h != hash_) isChanged_ = true;
    hash_ = h;
  }

  bool IsChanged() const final { return isChanged_; }
  void AcceptChanges() final { isChanged_ = false; }
  const StateTypeEntry& StateType() const final { return StateTypeEntryOf<T>(); }

 protected:
  ModuleState() = default;
  // A copy is a new state: it starts untracked, like one read from bytes.
  ModuleState(const ModuleState&) : IModuleState() {}
  ModuleState& operator=(const ModuleState&) { return *this; }

 private:
  bool isChanged_ = false;
  int32_t hash_ = 0;
};

namespace module_state_detail {
template <class T>
std::shared_ptr<IModuleState> MakeNew() {
  return std::make_shared<T>();
}
template <class T>
std::shared_ptr<IModuleState> Clone(const IModuleState& state) {
  return std::make_shared<T>(static_cast<const T&>(state));
}
template <class T>
void Compact(IModuleState& state) {
  CompactDictionaries(static_cast<T&>(state));
}
template <class T>
int32_t Hash(const DeepEqualityComparer& comparer, const IModuleState& state) {
  // Every core hashes with the default options: taken as the constants they are, the fold steps
  // read no settings and the first step of every record and list folds away.
  const ComparerOptions& options = comparer.Options();
  if (options.StartHash == DefaultComparerOptions.StartHash && options.HashFactor == DefaultComparerOptions.HashFactor)
    return DeepHash(static_cast<const T&>(state));
  return comparer.GetHashCode<T>(static_cast<const T&>(state));
}
template <class T>
bool Equals(const DeepEqualityComparer& comparer, const IModuleState& a, const IModuleState& b) {
  return comparer.Equals<T>(static_cast<const T&>(a), static_cast<const T&>(b));
}
}  // namespace module_state_detail

// The registry entry of state type T, made on first use. T is a record deriving from
// ModuleState<T> with a public parameterless constructor.
template <class T>
StateTypeEntry& StateTypeEntryOf() {
  static_assert(Record<T>, "a module state is a record declared with CAIRN_RECORD");
  static_assert(std::is_base_of_v<ModuleState<T>, T>, "a module state derives from ModuleState<Self>");
  static StateTypeEntry entry = [] {
    StateTypeEntry e{RecordInfo<T>::Name, std::type_index(typeid(T))};
    e.TypeHash = HashHelper::ComputeTypeHash(RecordInfo<T>::Name);
    e.MakeNew = &module_state_detail::MakeNew<T>;
    e.Clone = &module_state_detail::Clone<T>;
    e.CompactDictionaries = &module_state_detail::Compact<T>;
    e.DeepHash = &module_state_detail::Hash<T>;
    e.DeepEquals = &module_state_detail::Equals<T>;
    return e;
  }();
  return entry;
}

// A module state's entry (its hashing, comparing and copying over every field) is made in one
// file: the state's header declares it extern with the first macro, and the state's .cpp makes
// it with the second, so the files that only include the state do not build it again.
#define CAIRN_EXTERN_STATE_TYPE_ENTRY(T) extern template ::cairn::StateTypeEntry& ::cairn::StateTypeEntryOf<T>()
#define CAIRN_STATE_TYPE_ENTRY(T) template ::cairn::StateTypeEntry& ::cairn::StateTypeEntryOf<T>()

}  // namespace cairn
