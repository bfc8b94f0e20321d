#include "core/formats/shared_logic_serializer.h"

#include "core/modules/shared_logic_hash_maps.h"

namespace cairn {
namespace {

StateTypeEntry* FindInHashMaps(const void* self, int32_t typeHash) {
  StateTypeEntry* entry = nullptr;
  static_cast<const SharedLogicHashMaps*>(self)->TryGetModuleStateTypeByHash(typeHash, entry);
  return entry;
}

}  // namespace

SharedLogicSerializer::SharedLogicSerializer(const SharedLogicHashMaps& hashMaps)
    : SerializerBase(&states_), states_{&hashMaps, &FindInHashMaps} {}

}  // namespace cairn
