#pragma once
// Pet abilities: an adult rolls random abilities as its level allows more, and the abilities of
// the non-exhausted pets in the companion and guard storages are the active ones.

#include <cstdint>
#include <optional>
#include <vector>

#include "core/defs/definitions.h"
#include "core/events/event_manager.h"
#include "core/random/shared_logic_random.h"
#include "logic/pets/pet_defs.h"
#include "logic/pets/pets_state.h"

namespace cairn {

class PetsLevelExperienceController;

class PetsAbilitiesController {
 public:
  PetsAbilitiesController(EventManager& events, const IDefinitions& definitions, SharedLogicRandom& random,
                          PetsModuleState& state, const PetsLevelExperienceController& progress)
      : events_(&events), definitions_(&definitions), random_(&random), state_(&state), progress_(&progress) {}

  // Adds at most half the abilities the pet is short of (rounded up); the number added. Throws
  // DefinitionNotFoundError when the pet's rarity has no PetsRaritySettings record.
  int32_t CheckPetAbilities(PetState& pet);
  // None, drawing nothing, when no ability is left to the pet.
  std::optional<PetAbility> CreateAbility(const PetState& pet);
  // The pets of the activating storages in the order of all pets; pushes PetsAbilitiesChanged
  // (not while the module is being built).
  void RefreshActiveAbilities(const std::vector<PetState*>& pets, bool announce = true);
  void MarkAsSeen(int32_t petId);

  // Copies of the active abilities, in pet order and then gained order.
  const std::vector<PetAbility>& GetActivePetsAbilities() const { return active_; }
  // The level that opens ability slot index; -1 when it is never reached or beyond the slots.
  int32_t GetPetLevelForAbility(const PetState& pet, int32_t index) const;
  int32_t GetMaxAbilities(const PetState& pet) const;
  const PetState* GetPetWithUnseenAbilities() const;

 private:
  EventManager* events_;
  const IDefinitions* definitions_;
  SharedLogicRandom* random_;
  PetsModuleState* state_;
  const PetsLevelExperienceController* progress_;
  std::vector<PetAbility> active_;
  // The pet of each active ability, so that marking a pet's abilities seen reaches their copies.
  std::vector<int32_t> activeOwners_;
};

}  // namespace cairn
