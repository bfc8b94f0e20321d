#pragma once
// The logic library's own serializer, for a host that builds a core's settings with the logic
// library alone (the game uses CompositeResolverSerializer). It writes the same bytes as the
// game's serializer, in the OldSpec mode: time stamps and ids as bare integers, a
// module state as its type hash and body. Reading a module state knows only the state types of
// the hash maps it was built over; any other hash fails as unknown.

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

  template <class T>
  Bytes Serialize(const T& value) const {
    formats::ScopedStateTypeSource scope(&states_);
    return formats::Write<T>(value, _options);
  }

  template <class T>
  T Deserialize(std::span<const std::byte> data) const {
    formats::ScopedStateTypeSource scope(&states_);
    return formats::Read<T>(data, _options);
  }

  const msgpack::Options& GetOptions() const { return _options; }

 private:
  msgpack::Options _options = formats::kGameOptions;
  formats::StateTypeSource states_;
};

}  // namespace cairn
