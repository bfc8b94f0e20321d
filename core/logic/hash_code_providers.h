#pragma once
// The two ways a state's hash is taken. Every core hashes with the deep-hash provider over the
// hash maps' comparer (only keyed members take part); the serializer-based one hashes the
// state's bytes and is registered by no core.

#include <cstdint>
#include <memory>

#include "core/hashing/deep_equality_comparer.h"
#include "core/modules/module_state.h"
#include "core/modules/serializer_base.h"

namespace cairn {

class DeepEqualityComparerHashCodeProvider final : public IHashCodeProvider {
 public:
  explicit DeepEqualityComparerHashCodeProvider(const DeepEqualityComparer& comparer) : _comparer(comparer) {}
  int32_t GetHashCode(const IModuleState& state, const StateTypeEntry& type) override;

 private:
  DeepEqualityComparer _comparer;
};

class SerializerHashCodeProvider final : public IHashCodeProvider {
 public:
  explicit SerializerHashCodeProvider(std::shared_ptr<const SerializerBase> serializer);
  // The byte hash of the state's own binary form.
  int32_t GetHashCode(const IModuleState& state, const StateTypeEntry& type) override;

 private:
  std::shared_ptr<const SerializerBase> _serializer;
};

}  // namespace cairn
