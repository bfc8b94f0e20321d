/*
 * Registers the pet record types with the definition catalogue and validates the rarity settings
 * of a loaded document. The check throws at the first problem it meets, looking for missing
 * rarities before unresolved rarity config ids.
 */
#include "logic/pets/pet_defs.h"

#include <string>

#include "core/defs/definition_registration.h"
#include "core/defs/definitions.h"
#include "logic/survival/game_constants_def.h"

namespace cairn {

// Covers each definition class the header declares; a new one has to be added here as well.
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
  // The pets screens colour every rarity by its settings and their rarity config: a document
  // with pets has settings for every rarity.
  const bool hasPets = !rarities.empty() || !AllOrNone<PetTemplate>(definitions).empty() ||
                       !AllOrNone<PetsAbility>(definitions).empty();
  // Goes through the values of PetRarityType itself, so adding a rarity to the enum makes its
  // settings record mandatory in documents with pets.
  for (const auto& entry : EnumInfoOf<PetRarityType>.Values) {
    if (!hasPets) break;
    bool found = false;
    for (const PetsRaritySettings* rarity : rarities) found = found || rarity->RarityType == entry.Value;
    if (!found)
      throw DefinitionsError("definitions document: no PetsRaritySettings record for pet rarity " +
                             std::string(entry.Name));
  }
  for (const PetsRaritySettings* rarity : rarities) {
    const RarityConfig* config = nullptr;
    // An empty RarityId is accepted, and only a filled one must resolve to a RarityConfig.
    if (!rarity->RarityId.empty() && !definitions.TryGetValue<RarityConfig>(std::string_view(rarity->RarityId), config))
      throw DefinitionsError("definitions document: PetsRaritySettings of rarity " +
                             std::to_string(static_cast<int32_t>(rarity->RarityType)) + ": rarityId '" +
                             rarity->RarityId + "' names no RarityConfig record");
  }
}

}  // namespace cairn
