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
  SerializerBase() = default;
  virtual ~SerializerBase() = default;

  // obj written as a value of the declared type T.
  template <class T>
  Bytes Serialize(const T& obj) const {
    return formats::Write<T>(obj);
  }

  // One value of type T read back; a format error passes out as the format layer raises it.
  // A module state is read only as one of the serializer's state types. The operations are
  // not virtual, so the core's calls through this base and a derived class's own calls must
  // take the same road: what a serializer narrows it narrows here.
  template <class T>
  T Deserialize(std::span<const std::byte> data) const {
    return formats::ReadWithStateTypes<T>(data, stateTypes_);
  }

 protected:
  // A serializer that knows only the state types of stateTypes, which must outlive it.
  explicit SerializerBase(const formats::StateTypeSource* stateTypes) : stateTypes_(stateTypes) {}
  SerializerBase(const SerializerBase&) = default;
  SerializerBase& operator=(const SerializerBase&) = default;

 private:
  const formats::StateTypeSource* stateTypes_ = nullptr;  // null: every registered state type
};

}  // namespace cairn
