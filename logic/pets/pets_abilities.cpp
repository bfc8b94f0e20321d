/*
 * Rolls random abilities for pets and keeps a flat list of the ones in force. CheckPetAbilities
 * works out how many a pet may hold and takes them one by one from CreateAbility, which makes a
 * weighted draw among the abilities the pet lacks. The results live in the pet's own state;
 * RefreshActiveAbilities copies them into active_, so after a pet gains abilities or its
 * exhaustion changes, that list is stale until the next refresh.
 */
#include "logic/pets/pets_abilities.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/events/logic_events.h"
#include "logic/items/dice_table.h"
#include "logic/pets/pets_controllers.h"

namespace cairn {

namespace {

const PetsRaritySettings& RarityOf(const IDefinitions& definitions, PetRarityType rarity) {
  for (const PetsRaritySettings* record : AllOrNone<PetsRaritySettings>(definitions))
    if (record->RarityType == rarity) return *record;
  throw DefinitionNotFoundError("PetsRaritySettings: no record for the pet rarity " +
                                std::to_string(static_cast<int32_t>(rarity)));
}

int32_t AbilitiesCount(const PetState& pet) { return pet.Abilities ? static_cast<int32_t>(pet.Abilities->size()) : 0; }

}  // namespace

int32_t PetsAbilitiesController::CheckPetAbilities(PetState& pet) {
  if (!PetsModuleConstraints::IsValidToHasAbilities(pet)) return 0;
  const PetsStats* row = nullptr;
  for (const PetsStats* r : AllOrNone<PetsStats>(*definitions_))
    if (r->PetLvl == pet.Level && r->PetType == pet.Type && r->RarityType == pet.Rarity) {
      row = r;
      break;
    }
  // Looked up before the row test, so a missing rarity record throws even when no stats row
  // matches.
  const PetsRaritySettings& rarity = RarityOf(*definitions_, pet.Rarity);
  if (row == nullptr) return 0;
  if (AbilitiesCount(pet) >= row->AvailableSkills || AbilitiesCount(pet) >= rarity.MaxSkills) return 0;
  const int32_t target = std::min(row->AvailableSkills, rarity.MaxSkills);
  int32_t added = 0;
  // The gap is measured again on every pass while attempts climbs, so the two meet halfway: a pet
  // 5 short adds on passes 0, 1 and 2 (gaps 5, 4, 3) and stops at 3 against 2. A pass that yields
  // nothing leaves the gap as it was.
  for (int32_t attempts = 0; attempts < target - AbilitiesCount(pet); ++attempts) {
    // The pet is passed with the abilities gained so far, which keeps a later pass from rolling
    // the same one twice.
    std::optional<PetAbility> ability = CreateAbility(pet);
    if (!ability) continue;
    if (!pet.Abilities) pet.Abilities.emplace();
    pet.Abilities->push_back(*ability);
    events_->PushEvent(NewPetAbilityEvent{pet.PetId});
    ++added;
  }
  return added;
}

std::optional<PetAbility> PetsAbilitiesController::CreateAbility(const PetState& pet) {
  const auto owned = [&](const std::string& id) {
    if (!pet.Abilities) return false;
    const WithIdItemHashName hash(id);
    return std::any_of(pet.Abilities->begin(), pet.Abilities->end(),
                       [&](const PetAbility& a) { return a.AbilityId == hash; });
  };
  AbstractDiceTable<WithIdDiceUnit> table;
  for (const PetsAbility* ability : AllOrNone<PetsAbility>(*definitions_)) {
    if (ability->Unavailable || ability->RarityType != pet.Rarity || owned(ability->Id)) continue;
    const bool fits = std::any_of(ability->PetsTypes.begin(), ability->PetsTypes.end(),
                                  [&](PetType t) { return t == pet.Type || t == PetType::Any; });
    if (fits) table.AddUnit(WithIdDiceUnit{ability->Id, static_cast<float>(ability->Weight)});
  }
  if (table.Units().empty()) return std::nullopt;
  const WithIdDiceUnit drawn = table.Dice(*random_);
  const PetsAbility* record = nullptr;
  if (drawn.Id.empty() || !definitions_->TryGetValue(WithIdItemHashName(drawn.Id).Value, record)) return std::nullopt;
  // Power is drawn after the ability itself, from the same generator; swapping the two draws would
  // change the outcome for a given random sequence.
  return PetAbility{WithIdItemHashName(drawn.Id), random_->NextFloat(record->MinPower, record->MaxPower), false};
}

void PetsAbilitiesController::RefreshActiveAbilities(const std::vector<PetState*>& pets, bool announce) {
  active_.clear();
  activeOwners_.clear();
  for (const PetState* pet : pets) {
    if (pet->IsExhausted() || !pet->Abilities) continue;
    active_.insert(active_.end(), pet->Abilities->begin(), pet->Abilities->end());
    // One owner id per copied ability keeps activeOwners_ index for index with active_; MarkAsSeen
    // relies on that pairing.
    activeOwners_.insert(activeOwners_.end(), pet->Abilities->size(), pet->PetId);
  }
  if (announce) events_->PushEvent(PetsAbilitiesChanged{});
}

void PetsAbilitiesController::MarkAsSeen(int32_t petId) {
  PetState* pet = pets_helper::TryGetPet(*state_, petId);
  if (pet == nullptr || !pet->Abilities) return;
  for (PetAbility& ability : *pet->Abilities) ability.IsSeen = true;
  // The active list holds copies: seen there too, or their tiles would reveal them again.
  for (std::size_t i = 0; i < active_.size() && i < activeOwners_.size(); ++i) {
    if (activeOwners_[i] == petId) active_[i].IsSeen = true;
  }
}

// The highest limit over the rarity records, not the limit of the pet's own rarity.
int32_t PetsAbilitiesController::GetMaxAbilities(const PetState& pet) const {
  if (!pet.IsAdult()) return 0;
  int32_t most = 0;
  for (const PetsRaritySettings* record : AllOrNone<PetsRaritySettings>(*definitions_))
    most = std::max(most, record->MaxSkills);
  return most;
}

int32_t PetsAbilitiesController::GetPetLevelForAbility(const PetState& pet, int32_t index) const {
  int32_t most = 0;
  for (const PetsRaritySettings* record : AllOrNone<PetsRaritySettings>(*definitions_))
    most = std::max(most, record->MaxSkills);
  if (index < 0 || index >= most) return -1;
  // Slot indexes start at 0, so slot 2 needs a level that allows 3 abilities.
  return progress_->GetFutureLevelWithAbilities(pet, index + 1);
}

const PetState* PetsAbilitiesController::GetPetWithUnseenAbilities() const {
  if (!state_->AllPets) return nullptr;
  for (const PetState& pet : *state_->AllPets)
    if (pet.Abilities && std::any_of(pet.Abilities->begin(), pet.Abilities->end(),
                                     [](const PetAbility& a) { return !a.IsSeen; }))
      return &pet;
  return nullptr;
}

}  // namespace cairn
