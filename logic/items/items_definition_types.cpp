/*
 * Registers the definition classes of the items modules with the catalogue, so that records of
 * these types can be read.
 */
#include "logic/items/items_definition_types.h"

#include "core/defs/definition_registration.h"
#include "logic/items/drop_defs.h"
#include "logic/items/equipment_defs.h"
#include "logic/items/equipment_module.h"
#include "logic/items/items_ability_defs.h"
#include "logic/items/items_cooldown_module.h"
#include "logic/items/loot_box_module.h"

namespace cairn {

void RegisterItemsDefinitionTypes(DefinitionCatalogue& catalogue) {
  catalogue.Register<Weapon>();
  catalogue.Register<ArmorDef>();
  catalogue.Register<BagDef>();
  catalogue.Register<PlayerEquipPreset>();
  catalogue.Register<ItemsAbility>();
  catalogue.Register<ItemAbilitiesByRarity>();
  catalogue.Register<SpecialProperty>();
  catalogue.Register<LootBoxDef>();
  catalogue.Register<RedirectItem>();
  // The drop definitions register through a function of their own, so a new drop type does not
  // belong in the list above.
  RegisterDropDefinitionTypes(catalogue);
}

}  // namespace cairn
