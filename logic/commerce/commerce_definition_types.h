#pragma once
// The definition record classes of the commerce modules, for the definitions reader.

#include "core/defs/definition_catalogue.h"

namespace cairn {

void RegisterCommerceDefinitionTypes(DefinitionCatalogue& catalogue);

}  // namespace cairn
