#pragma once
// The definition record classes of the commerce modules, for the definitions reader.

namespace cairn {

class DefinitionCatalogue;

void RegisterCommerceDefinitionTypes(DefinitionCatalogue& catalogue);

}  // namespace cairn
