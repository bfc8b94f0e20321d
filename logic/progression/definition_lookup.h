#pragma once

#include "core/defs/definitions.h"

namespace cairn {

// The record of the id (or hash), or none when the store holds none of that class.
template <class T, class Id>
const T* FindDef(const IDefinitions& definitions, const Id& id) {
  const T* found = nullptr;
  return definitions.TryGetValue(id, found) ? found : nullptr;
}

}  // namespace cairn
