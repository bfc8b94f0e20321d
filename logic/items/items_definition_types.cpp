#include "logic/items/items_definition_types.h"

#include "logic/items/drop_defs.h"
#include "logic/items/equipment_defs.h"
#include "logic/items/equipment_module.h"

namespace cairn {

void RegisterItemsDefinitionTypes(DefinitionCatalogue& catalogue) {
  catalogue.Register<Weapon>();
  catalogue.Register<ArmorDef>();
  catalogue.Register<BagDef>();
  catalogue.Register<PlayerEquipPreset>();
  RegisterDropDefinitionTypes(catalogue);
}

}  // namespace cairn
