#include "core/modules/state_builder.h"

namespace cairn {

Bytes SerializePolymorphicState(const SerializerBase& serializer, const ModuleStatePtr& state) {
  return serializer.Serialize<ModuleStatePtr>(state);
}

ModuleStatePtr DeserializePolymorphicState(const SerializerBase& serializer, std::span<const std::byte> data) {
  return serializer.Deserialize<ModuleStatePtr>(data);
}

}  // namespace cairn
