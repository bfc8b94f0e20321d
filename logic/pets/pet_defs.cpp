#include "logic/pets/pet_defs.h"

#include <string>

#include "core/defs/definition_registration.h"
#include "core/defs/definitions.h"

namespace cairn {

void RegisterPetsDefinitionTypes(DefinitionCatalogue& catalogue) {
  catalogue.Register<PetTemplate>();
  catalogue.Register<PetsTypesSettings>();
  catalogue.Register<PetsRaritySettings>();
  catalogue.Register<PetsStats>();
  catalogue.Register<PetsConstants>();
  catalogue.Register<PetsProvision>();
  catalogue.Register<EnclosureGrade>();
  catalogue.Register<PetsAbility>();
  catalogue.Register<PetsNickname>();
}

void CheckPetsDefinitions(const IDefinitions& definitions) {
  const auto rarities = AllOrNone<PetsRaritySettings>(definitions);
  for (const PetTemplate* pet : AllOrNone<PetTemplate>(definitions)) {
    bool found = false;
    for (const PetsRaritySettings* rarity : rarities) found = found || rarity->RarityType == pet->PetRarity();
    if (!found)
      throw DefinitionsError("definitions document: PetTemplate '" + pet->Id + "': petRarity " +
                             std::to_string(static_cast<int32_t>(pet->PetRarity())) +
                             " has no PetsRaritySettings record");
  }
}

}  // namespace cairn
