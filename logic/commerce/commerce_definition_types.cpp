#include "logic/commerce/commerce_definition_types.h"

#include "logic/commerce/commerce_item_defs.h"

namespace cairn {

void RegisterCommerceDefinitionTypes(DefinitionCatalogue& catalogue) { catalogue.Register<CoinsDef>(); }

}  // namespace cairn
