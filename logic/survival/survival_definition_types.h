#pragma once
// The definition record classes of the survival modules, for the definitions reader.

#include "core/defs/definition_catalogue.h"

namespace cairn {

void RegisterSurvivalDefinitionTypes(DefinitionCatalogue& catalogue);

}  // namespace cairn
