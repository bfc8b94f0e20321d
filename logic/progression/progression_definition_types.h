#pragma once
// The definition record classes of the progression modules, for the definitions reader.

#include "core/defs/definition_catalogue.h"

namespace cairn {

void RegisterProgressionDefinitionTypes(DefinitionCatalogue& catalogue);

}  // namespace cairn
