/*
 * Turns a state pointer into bytes and back through the caller's serializer, naming ModuleStatePtr
 * rather than a concrete type so that the type hash is included.
 */
#include "core/modules/state_builder.h"

#include "core/formats/formats.h"  // instantiates the state-list formats here

namespace cairn {

Bytes SerializePolymorphicState(const SerializerBase& serializer, const ModuleStatePtr& state) {
  return serializer.Serialize<ModuleStatePtr>(state);
}

ModuleStatePtr DeserializePolymorphicState(const SerializerBase& serializer, std::span<const std::byte> data) {
  return serializer.Deserialize<ModuleStatePtr>(data);
}

}  // namespace cairn
