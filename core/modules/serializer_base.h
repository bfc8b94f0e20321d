#pragma once
// The serializer of a logic core: command arguments, module states in saves and clones, and the
// byte form a serializer-based state hash reads. Every core holds one, given in its settings
// and shared by every core built from them. The byte forms belong to the format layer
// (core/formats/formats_fwd.h); this class only fixes the entry points.

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "core/formats/formats_fwd.h"
#include "core/records/value_types.h"

namespace cairn {

class IModuleState;

// A module state in its polymorphic form: the state's type hash, then the state.
using ModuleStatePtr = std::shared_ptr<IModuleState>;
// The list of all module states of a core (its save).
using ModuleStateList = std::vector<ModuleStatePtr>;

class SerializerBase {
 public:
  virtual ~SerializerBase() = default;

  // obj written as a value of the declared type T.
  template <class T>
  Bytes Serialize(const T& obj) const {
    return formats::Write<T>(obj);
  }

  // One value of type T read back; a format error passes out as the format layer raises it.
  template <class T>
  T Deserialize(std::span<const std::byte> data) const {
    return formats::Read<T>(data);
  }
};

}  // namespace cairn
