/*
 * Turns a runtime class into the name used in log lines, asking the type registry first and
 * falling back to TypeDisplayName.
 */
#include "framework/architecture/object_text.h"

#include <typeindex>

#include "core/hashing/comparer_not_found_error.h"
#include "framework/types/type_registry.h"

namespace cairn::architecture {

std::string ClassText(const std::type_info& type) {
  if (const types::Type declared = types::ApplicationTypes().Find(std::type_index(type))) return declared->FullName();
  return TypeDisplayName(type);
}

}  // namespace cairn::architecture
