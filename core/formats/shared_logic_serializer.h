#pragma once
// The logic library's own serializer, for a host that builds a core's settings with the logic
// library alone (the game uses CompositeResolverSerializer). It writes the same bytes as the
// game's serializer, in the OldSpec mode: time stamps and ids as bare integers, a
// module state as its type hash and body. Reading a module state knows only the state types of
// the hash maps it was built over, on every road (through SerializerBase too, as the core
// calls it); any other hash fails as unknown.

#include <cstddef>
#include <span>

#include "core/formats/formats.h"
#include "core/modules/serializer_base.h"

namespace cairn {

class SharedLogicHashMaps;

class SharedLogicSerializer : public SerializerBase {
 public:
  // hashMaps must outlive the serializer.
  explicit SharedLogicSerializer(const SharedLogicHashMaps& hashMaps);
  // The base keeps a pointer to this object's own state-type source.
  SharedLogicSerializer(const SharedLogicSerializer&) = delete;
  SharedLogicSerializer& operator=(const SharedLogicSerializer&) = delete;

  const msgpack::Options& GetOptions() const { return _options; }

 private:
  msgpack::Options _options = formats::kGameOptions;
  formats::StateTypeSource states_;
};

}  // namespace cairn
