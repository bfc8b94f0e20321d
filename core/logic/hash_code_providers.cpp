/*
 * Hashes a state through the function pointers of its type entry, using either the deep comparer
 * or the state's binary form. A missing pointer throws.
 */
#include "core/logic/hash_code_providers.h"

#include <stdexcept>
#include <string>

#include "core/hash_helper.h"

namespace cairn {

int32_t DeepEqualityComparerHashCodeProvider::GetHashCode(const IModuleState& state, const StateTypeEntry& type) {
  if (type.DeepHash == nullptr) throw std::logic_error("no deep hash for state type " + std::string(type.FullName));
  return type.DeepHash(_comparer, state);
}

SerializerHashCodeProvider::SerializerHashCodeProvider(std::shared_ptr<const SerializerBase> serializer)
    : _serializer(std::move(serializer)) {
  // Tests the member because the parameter has already been moved from and is empty.
  if (!_serializer) throw std::invalid_argument("SerializerHashCodeProvider needs a serializer");
}

int32_t SerializerHashCodeProvider::GetHashCode(const IModuleState& state, const StateTypeEntry& type) {
  if (type.WriteBinary == nullptr) {
    throw std::logic_error("no binary format for state type " + std::string(type.FullName));
  }
  // bytes owns the buffer that the span only points into, so it must live until ComputeHash
  // returns.
  const Bytes bytes = type.WriteBinary(state);
  return HashHelper::ComputeHash(std::span<const std::byte>(bytes.data(), bytes.size()));
}

}  // namespace cairn
