#pragma once
// The definition record classes of the items modules, for the definitions reader.

#include "core/defs/definition_catalogue.h"

namespace cairn {

void RegisterItemsDefinitionTypes(DefinitionCatalogue& catalogue);

}  // namespace cairn
