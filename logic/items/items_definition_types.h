#pragma once
// The definition record classes of the items modules, for the definitions reader.

namespace cairn {

class DefinitionCatalogue;

void RegisterItemsDefinitionTypes(DefinitionCatalogue& catalogue);

}  // namespace cairn
