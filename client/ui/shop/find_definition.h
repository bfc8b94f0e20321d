#pragma once
// A definition record by id, or null: the shop's screens meet ids from content (an island's
// offers, an entry's variants, a drop's items) that the definitions may lack.

#include <string_view>

#include "core/defs/definitions.h"

namespace cairn::ui {

template <class T>
const T* FindDefinition(const IDefinitions& definitions, std::string_view id) {
  const T* found = nullptr;
  return definitions.TryGetValue(id, found) ? found : nullptr;
}

}  // namespace cairn::ui
