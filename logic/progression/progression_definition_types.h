#pragma once
// The definition record classes of the progression modules, for the definitions reader.

namespace cairn {

class DefinitionCatalogue;

void RegisterProgressionDefinitionTypes(DefinitionCatalogue& catalogue);

}  // namespace cairn
