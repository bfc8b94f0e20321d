#include "logic/pets/pets_module.h"

#include <limits>

#include "core/events/logic_events.h"
#include "logic/building/building_module.h"
#include "logic/items/storages_module.h"
#include "logic/locations/locations_generator_module.h"

namespace cairn {

namespace {

const PetsConstants* TryConstants(const IDefinitions& definitions) {
  const auto all = AllOrNone<PetsConstants>(definitions);
  return all.empty() ? nullptr : all.front();
}

bool IsStorageType(int32_t value) { return value >= 0 && value <= 3; }

}  // namespace

std::shared_ptr<PetsModuleState> PetsModuleStateBuilder::GetDefaultState() {
  auto state = std::make_shared<PetsModuleState>();
  state->AllPets.emplace();
  state->PetsGrowth.emplace();
  state->PetsGuardTicks.emplace();
  state->PetsStorages = EnclosureState{PetsStorage{}, PetsStorage{}, PetsStorage{}, PetsStorage{}};
  state->EnclosureGradeLevel = 0;
  state->CurrentGrowthSpeed = 1.0f;
  state->Provision = PetsProvisionState{};
  state->Provision->ProvisionStorageId = storages_->RegisterStorage(2);
  return state;
}

PetsModule::PetsModule(std::shared_ptr<PetsModuleState> state, SharedLogicTime& time, const IDefinitions& definitions,
                       EventManager& events, BuildingModule& building, LocationsGeneratorModule& locations,
                       di::IServiceProvider& services, Logger<PetsModule> logger)
    : SerializableModuleBase(std::move(state)),
      time_(&time),
      definitions_(&definitions),
      events_(&events),
      locations_(&locations),
      constants_(TryConstants(definitions)),
      abilities_(services),
      storages_(State(), events, definitions),
      levels_(State(), events, definitions),
      stats_(definitions, State()) {
  enclosure_ = std::make_unique<PetsEnclosureController>(State(), events, definitions, building, constants_);
  enclosure_->ActivityChanged = [this] { OnEnclosureActivityChanged(); };
  enclosure_->PetDisplaced = [this](int32_t petId, PetStorageType from) {
    if (from == PetStorageType::Guard) guard_->TryStopPetGuard(petId);
  };
  levels_.PetLevelChanged = [this](PetState& pet) { CheckPetAbilities(pet); };
  parameters_ = std::make_unique<EnclosureParametersProvider>(State(), definitions, constants_, services);
  guard_ = std::make_unique<PetsGuardController>(State(), time, *parameters_, levels_, constants_, services,
                                                 std::move(logger));
  exhausted_ = HasLackOfProvision();
  if (enclosure_->IsActive()) RefreshActiveAbilities(false);
}

bool PetsModule::HasLackOfProvision() const {
  const Nullable<PetsProvisionState>& provision = State().Provision;
  return !provision || provision->FoodSupply == 0 || provision->WaterSupply == 0;
}

// ---- creating a pet ----

bool PetsModule::CreatePetFromItem(const GameItemDef& petTemplate) {
  const auto* pet = dynamic_cast<const PetTemplate*>(&petTemplate);
  return pet != nullptr && CreatePetFrom(*pet);
}

bool PetsModule::CreatePet(GameItemHashName pet) {
  const PetTemplate* found = nullptr;
  return definitions_->TryGetValue(pet.Value, found) && CreatePetFrom(*found);
}

int32_t PetsModule::GeneratePetId() const {
  for (int32_t id = 1; id < std::numeric_limits<int32_t>::max(); ++id)
    if (pets_helper::TryGetPet(State(), id) == nullptr) return id;
  return 0;
}

bool PetsModule::CreatePetFrom(const PetTemplate& pet) {
  std::optional<FailedPetTakingReason> reason;
  const Nullable<std::string> location = locations_->GetCurrentLocationId();
  if (location != locations_->GetHomeLocationDef().Id) reason = FailedPetTakingReason::WrongLocation;
  else if (!enclosure_->IsActive()) reason = FailedPetTakingReason::NoEnclosure;
  else if (storages_.GetStorage(PetStorageType::Main)->IsFilled()) reason = FailedPetTakingReason::StorageIsFilled;
  if (reason) {
    events_->PushEvent(TakePetFailEvent{*reason});
    return false;
  }
  PetsModuleState& s = State();
  if (!s.AllPets) s.AllPets.emplace();
  PetState created;
  created.Type = pet.Type;
  created.Stage = pet.Stage;
  created.Gender = pet.Gender;
  created.Rarity = pet.PetRarity();
  created.Abilities.emplace();
  created.ExhaustionStartTime = NO_EXHAUSTION;
  created.PetId = GeneratePetId();
  s.AllPets->push_back(std::move(created));
  const int32_t id = s.AllPets->back().PetId;
  levels_.SetPetLevel(s.AllPets->back(), pet.Level);
  const int64_t now = Now();
  if (storages_.GetPetsCountInEnclosure() == 0) {
    if (!s.Provision) s.Provision.emplace();
    s.Provision->LastFoodUpdateTime = now;
    s.Provision->LastWaterUpdateTime = now;
  }
  storages_.AddPet(id);
  if (HasLackOfProvision()) pets_helper::TryGetPet(s, id)->ExhaustionStartTime = now;
  events_->PushEvent(NewPetEvent{id});
  CheckExhaustion();
  return true;
}

// ---- moves between storages ----

bool PetsModule::IsValidPetStorageTransfer(const PetState& pet, PetStorageType storageTo) const {
  if (HasLackOfProvision() && storageTo != PetStorageType::Main) return false;
  return PetsModuleConstraints::IsValidToTransfer(pet, storageTo);
}

bool PetsModule::CanMovePetElement(PetStorageType storageType, int32_t index, PetStorageType storageTo) {
  const PetStorageElement* element = storages_.GetAt(storageType, index);
  if (element == nullptr) return false;
  if (storageType == storageTo || element->IsEmpty()) return true;
  const PetState* pet = pets_helper::TryGetPet(State(), element->PetId);
  return pet != nullptr && IsValidPetStorageTransfer(*pet, storageTo);
}

std::optional<FailedPetTransferReason> PetsModule::TryGetTransferFailReason(bool isSwap, PetStorageType storageTo,
                                                                            int32_t petId) const {
  const PetsStorage* target = storages_.GetStorage(storageTo);
  if (!isSwap && target != nullptr && target->IsFilled()) return FailedPetTransferReason::StorageIsFilled;
  if (storageTo == PetStorageType::Guard || storageTo == PetStorageType::Companion) {
    if (const PetState* pet = pets_helper::TryGetPet(State(), petId)) {
      if (!pet->IsAdult()) return FailedPetTransferReason::NotAdult;
      if (pet->IsExhausted()) return FailedPetTransferReason::IsExhausted;
    }
  }
  return std::nullopt;
}

bool PetsModule::CheckMovePetElement(PetStorageType storageType, int32_t index, PetStorageType storageTo,
                                     bool isSwap) {
  const PetStorageElement* element = storages_.GetAt(storageType, index);
  if (element == nullptr) return false;
  if (storageType == storageTo || element->IsEmpty()) return true;
  if (!IsStorageType(static_cast<int32_t>(storageTo))) return false;
  if (const auto reason = TryGetTransferFailReason(isSwap, storageTo, element->PetId)) {
    events_->PushEvent(TransferPetToStorageFailEvent{index, storageTo, *reason});
    return false;
  }
  return true;
}

void PetsModule::GuardOnMove(int32_t petId, PetStorageType left, PetStorageType entered) {
  if (petId == 0) return;
  if (left == PetStorageType::Guard) guard_->TryStopPetGuard(petId);
  if (entered == PetStorageType::Guard) guard_->TryStartPetGuard(petId);
}

void PetsModule::SwapPetsElements(int32_t storageFrom, int32_t indexFrom, int32_t storageTo, int32_t indexTo) {
  const auto from = static_cast<PetStorageType>(storageFrom);
  const auto to = static_cast<PetStorageType>(storageTo);
  if (storages_.GetAt(from, indexFrom) == nullptr || storages_.GetAt(to, indexTo) == nullptr) return;
  if (!CanMovePetElement(from, indexFrom, to) || !CanMovePetElement(to, indexTo, from)) return;
  if (!storages_.TrySwap(from, indexFrom, to, indexTo)) return;
  if (from != to) {
    GuardOnMove(storages_.GetAt(to, indexTo)->PetId, from, to);
    GuardOnMove(storages_.GetAt(from, indexFrom)->PetId, to, from);
  }
  if (PetsModuleConstraints::IsActivatingAbilitiesStorage(from) || PetsModuleConstraints::IsActivatingAbilitiesStorage(to))
    RefreshActiveAbilities();
}

void PetsModule::TryTransferPetElement(int32_t storageFrom, int32_t indexFrom, int32_t storageTo) {
  const auto from = static_cast<PetStorageType>(storageFrom);
  const auto to = static_cast<PetStorageType>(storageTo);
  const PetsStorage* target = storages_.GetStorage(to);
  if (target == nullptr) return;
  if (!CheckMovePetElement(from, indexFrom, to, to != PetStorageType::Main)) return;
  const int32_t index = target->IsFilled() ? 0 : target->GetFirstEmptyElementIndex();
  if (storages_.GetAt(to, index) != nullptr) SwapPetsElements(storageFrom, indexFrom, storageTo, index);
}

bool PetsModule::IsGettingExperience(int32_t petId) const {
  const PetState* pet = pets_helper::TryGetPet(State(), petId);
  return pet != nullptr && !pet->IsExhausted() &&
         storages_.PetIsInStorages(petId, PetsModuleConstraints::GetExperienceRaiseStorages());
}

// ---- abilities, exhaustion, the enclosure ----

void PetsModule::RefreshActiveAbilities(bool announce) {
  const List<int32_t> ids = storages_.GetPetsIdsInStorages(PetsModuleConstraints::GetActivatingAbilitiesStorages());
  if (pets_abilities_standin::IPetsAbilities* abilities = abilities_.Value())
    abilities->RefreshActiveAbilities(pets_helper::GetPetsStates(State(), ids));
  if (announce) events_->PushEvent(PetsAbilitiesChanged{});
}

void PetsModule::CheckPetAbilities(PetState& pet) {
  pets_abilities_standin::IPetsAbilities* abilities = abilities_.Value();
  if (abilities == nullptr || !abilities->AddAbilities(pet)) return;
  if (storages_.PetIsInStorages(pet.PetId, PetsModuleConstraints::GetActivatingAbilitiesStorages()))
    RefreshActiveAbilities();
}

void PetsModule::CheckExhaustion() {
  const bool lack = HasLackOfProvision();
  if (lack != exhausted_) {
    const int64_t now = Now();
    guard_->CheckPauseTime(lack, now);
    if (State().AllPets)
      for (PetState& pet : *State().AllPets) pet.ExhaustionStartTime = lack ? now : NO_EXHAUSTION;
    events_->PushEvent(EnclosureExhaustionEvent{});
    RefreshActiveAbilities();
  }
  exhausted_ = lack;
}

void PetsModule::OnEnclosureActivityChanged() {
  parameters_->RefreshCurrentGrade();
  CheckExhaustion();
}

bool PetsModule::NeedTick() const { return enclosure_->IsActive() && guard_->NeedProcessTick(); }

void PetsModule::Tick() {
  if (guard_->NeedProcessTick()) guard_->ProcessTick();
  CheckExhaustion();
}

void PetsModule::HandleSessionStart() {
  if (!enclosure_->IsActive()) return;
  RefreshActiveAbilities();
  parameters_->RefreshCurrentGrade();
}

}  // namespace cairn
