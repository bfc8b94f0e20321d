/*
 * Creates, moves, feeds, raises and releases the player's pets by calling a set of controllers
 * that share one state object. Commands check their input first, then change the state, and then
 * push events for listeners. A change that can alter food, water or the enclosure ends in
 * CheckExhaustion, which compares the supplies with the remembered exhausted_ flag and passes a
 * change on to growth, guard duty and abilities. Tick does this while the game runs, and
 * HandleSessionStart catches up on the time since the last session. A pet id of 0 stands for an
 * empty storage slot.
 */
#include "logic/pets/pets_module.h"

#include <algorithm>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "core/events/logic_events.h"
#include "logic/building/building_module.h"
#include "logic/items/storages_module.h"
#include "logic/locations/locations_generator_module.h"

namespace cairn {

namespace {

// Gives the first constants record, or null when the definitions hold none, so users of constants_
// must allow for null, as GroupId does by returning an empty string.
const PetsConstants* TryConstants(const IDefinitions& definitions) {
  const auto all = AllOrNone<PetsConstants>(definitions);
  return all.empty() ? nullptr : all.front();
}

// Storage numbers reach the commands as plain integers and are cast to PetStorageType unchecked;
// the range 0 to 3 matches the four storages made in GetDefaultState.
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
  // Registering the storage changes the storages module as well as this state, and the id kept
  // here is the link by which the provision slots are found again later.
  state->Provision->ProvisionStorageId = storages_->RegisterStorage(2);
  return state;
}

PetsModule::PetsModule(std::shared_ptr<PetsModuleState> state, SharedLogicTime& time, const IDefinitions& definitions,
                       EventManager& events, SharedLogicRandom& random, LocationsGeneratorModule& locations,
                       MoneyModule& money, BuildingModule& building, StoragesModule& itemStorages,
                       di::IServiceProvider& services, Logger<PetsModule> logger)
    : SerializableModuleBase(std::move(state)),
      time_(&time),
      definitions_(&definitions),
      events_(&events),
      random_(&random),
      locations_(&locations),
      money_(&money),
      constants_(TryConstants(definitions)),
      storages_(State(), events, definitions),
      levels_(State(), events, definitions),
      stats_(definitions, State()) {
  // From here the order follows the dependencies: parameters_ is dereferenced for provision_,
  // growth_ and guard_, and provision_ for provisionStorage_, so each must exist before its users.
  // The parameter named state has been moved from, which is why State() is used.
  enclosure_ = std::make_unique<PetsEnclosureController>(State(), events, definitions, building, constants_);
  enclosure_->ActivityChanged = [this] { OnEnclosureActivityChanged(); };
  // The callback reads guard_ when it is called, not when it is set, so it may be assigned before
  // guard_ exists but must not fire until the constructor has built it.
  enclosure_->PetDisplaced = [this](int32_t petId, PetStorageType from) {
    if (from == PetStorageType::Guard) guard_->TryStopPetGuard(petId);
  };
  levels_.PetLevelChanged = [this](PetState& pet) { CheckPetAbilities(pet); };
  parameters_ = std::make_unique<EnclosureParametersProvider>(State(), definitions, constants_, services);
  provision_ = std::make_unique<PetsProvisionController>(State(), events, time, *parameters_, storages_);
  provisionStorage_ =
      std::make_unique<PetsProvisionStorageController>(State(), events, definitions, itemStorages, *provision_);
  abilities_ = std::make_unique<PetsAbilitiesController>(events, definitions, random, State(), levels_);
  growth_ = std::make_unique<PetsGrowthController>(State(), events, time, *parameters_, constants_);
  guard_ = std::make_unique<PetsGuardController>(State(), time, *parameters_, levels_, constants_, services,
                                                 std::move(logger));
  // Needs provision_. Starting from the loaded supplies keeps an exhaustion that was already
  // running from looking like a new one at the first CheckExhaustion.
  exhausted_ = HasLackOfProvision();
  if (enclosure_->IsActive())
    abilities_->RefreshActiveAbilities(
        pets_helper::GetPetsStates(
            State(), storages_.GetPetsIdsInStorages(PetsModuleConstraints::GetActivatingAbilitiesStorages())),
        false);
}

// ---- creating a pet ----

bool PetsModule::CreatePetFromItem(const GameItemDef& petTemplate) {
  // An item that is not a pet template gives false without an event; the checks that do push one
  // are in CreatePetFrom.
  const auto* pet = dynamic_cast<const PetTemplate*>(&petTemplate);
  return pet != nullptr && CreatePetFrom(*pet);
}

bool PetsModule::CreatePet(GameItemHashName pet) {
  const PetTemplate* found = nullptr;
  return definitions_->TryGetValue(pet.Value, found) && CreatePetFrom(*found);
}

// Takes the lowest free id, so with pets 1, 2 and 4 the next one is 3. Ids of released pets are
// therefore used again, and data kept under an id has to go when its pet goes, as in RemovePet.
// The loop stops before the largest int so that ++id cannot overflow.
int32_t PetsModule::GeneratePetId() const {
  for (int32_t id = 1; id < std::numeric_limits<int32_t>::max(); ++id)
    if (pets_helper::TryGetPet(State(), id) == nullptr) return id;
  return 0;
}

// The conditions are tested in order and the first that fails gives the reason: away from home
// with a full storage reports WrongLocation. Nothing in the state is changed until they have all
// passed.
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
  if (!s.Provision) s.Provision.emplace();
  PetState fresh;
  fresh.Type = pet.Type;
  fresh.Stage = pet.Stage;
  fresh.Gender = pet.Gender;
  fresh.Rarity = pet.PetRarity();
  fresh.Abilities.emplace();
  fresh.ExhaustionStartTime = NO_EXHAUSTION;
  fresh.PetId = GeneratePetId();
  s.AllPets->push_back(std::move(fresh));
  // The id is kept instead of a reference into AllPets, and the record is looked up again by it
  // after the calls below.
  const int32_t id = s.AllPets->back().PetId;
  levels_.SetPetLevel(s.AllPets->back(), pet.Level);
  const int64_t now = Now();
  // Must come before AddPet, because the call does nothing once a consumer is counted.
  provision_->CheckSupplyTimeOnConsumers();  // consumption counts from the first pet's arrival
  storages_.AddPet(id);
  PetState& created = *pets_helper::TryGetPet(s, id);
  growth_->TryStartPetGrowth(created);
  // CheckExhaustion stamps the pets only when the lack begins or ends, so a pet that arrives
  // during a running lack has to be stamped here.
  if (HasLackOfProvision()) created.ExhaustionStartTime = now;
  events_->PushEvent(NewPetEvent{id});
  CheckExhaustion();
  return true;
}

// ---- moves between storages ----

bool PetsModule::IsValidPetStorageTransfer(const PetState& pet, PetStorageType storageTo) const {
  // While food or water is at zero a pet may go only to the main storage; the pet's own condition
  // is judged by PetsModuleConstraints.
  if (HasLackOfProvision() && storageTo != PetStorageType::Main) return false;
  return PetsModuleConstraints::IsValidToTransfer(pet, storageTo);
}

// Tells whether the content of one slot may enter another storage. A slot that does not exist
// gives false, while an empty slot or a move inside one storage gives true, so a swap with an
// empty slot depends on the pet alone.
bool PetsModule::CanMovePetElement(PetStorageType storageType, int32_t index, PetStorageType storageTo) {
  const PetStorageElement* element = storages_.GetAt(storageType, index);
  if (element == nullptr) return false;
  if (storageType == storageTo || element->IsEmpty()) return true;
  const PetState* pet = pets_helper::TryGetPet(State(), element->PetId);
  return pet != nullptr && IsValidPetStorageTransfer(*pet, storageTo);
}

// Returns the first reason against the move, or nothing. A full target counts only when the move
// is not a swap, and a pet that is both young and exhausted reports NotAdult.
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

// Unlike CanMovePetElement this tells the player why a move is refused. A bad slot or an unknown
// target storage is still refused without an event.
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
  // The id is 0 when the slot that was swapped over held no pet.
  if (petId == 0) return;
  if (left == PetStorageType::Guard) guard_->TryStopPetGuard(petId);
  if (entered == PetStorageType::Guard) guard_->TryStartPetGuard(petId);
}

void PetsModule::SwapPetsElements(int32_t storageFrom, int32_t indexFrom, int32_t storageTo, int32_t indexTo) {
  const auto from = static_cast<PetStorageType>(storageFrom);
  const auto to = static_cast<PetStorageType>(storageTo);
  if (storages_.GetAt(from, indexFrom) == nullptr || storages_.GetAt(to, indexTo) == nullptr) return;
  // Both directions are checked because a swap moves two contents. During a lack, a guard pet can
  // go to an empty main slot, but not in exchange for another pet, as that one would enter the
  // guard storage.
  if (!CanMovePetElement(from, indexFrom, to) || !CanMovePetElement(to, indexTo, from)) return;
  if (!storages_.TrySwap(from, indexFrom, to, indexTo)) return;
  if (from != to) {
    // The slots are read after the swap, so the pet now at indexTo is the one that left from, and
    // the other way round. Moves inside one storage leave guard duty untouched.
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
  // Passing to != Main as isSwap is what makes a full main storage refuse while the other storages
  // go on to swap with slot 0. SwapPetsElements runs its own checks afterwards, so passing this
  // one does not yet mean that the pet moves.
  if (!CheckMovePetElement(from, indexFrom, to, to != PetStorageType::Main)) return;
  const int32_t index = target->IsFilled() ? 0 : target->GetFirstEmptyElementIndex();
  if (storages_.GetAt(to, index) != nullptr) SwapPetsElements(storageFrom, indexFrom, storageTo, index);
}

bool PetsModule::IsGettingExperience(int32_t petId) const {
  const PetState* pet = pets_helper::TryGetPet(State(), petId);
  return pet != nullptr && !pet->IsExhausted() &&
         storages_.PetIsInStorages(petId, PetsModuleConstraints::GetExperienceRaiseStorages());
}

// ---- the other commands ----

void PetsModule::RemovePet(int32_t petId) {
  const PetState* pet = pets_helper::TryGetPet(State(), petId);
  if (pet == nullptr) return;
  // Pushed before the erase because pet points into AllPets and its gender and level are gone
  // afterwards.
  events_->PushEvent(ReleasePetEvent{petId, pet->Gender, pet->Level});
  auto& all = *State().AllPets;
  // The search is sure to find the record, since TryGetPet has just returned it; erasing end()
  // would be undefined.
  all.erase(std::find_if(all.begin(), all.end(), [&](const PetState& p) { return p.PetId == petId; }));
  growth_->RemovePetGrowthData(petId);
  guard_->TryStopPetGuard(petId);
  storages_.RemovePet(petId);
  // Comes after the removal from the storages, so that the released pet's id is no longer among
  // those collected.
  RefreshActiveAbilities();
}

void PetsModule::RaisePetStage(int32_t petId) {
  PetState* pet = pets_helper::TryGetPet(State(), petId);
  if (pet == nullptr || !growth_->CanRaisePetStage(*pet)) return;
  growth_->RaisePetStage(*pet);
  // The level is reset after the stage is raised, so that what the level change sets off works on
  // the raised pet.
  levels_.SetPetLevel(*pet, 1);
  events_->PushEvent(PetStageChanged{petId});
  events_->PushEvent(PetStateChanged{petId});
}

void PetsModule::ChangePetName(int32_t petId, const std::string& name) {
  PetState* pet = pets_helper::TryGetPet(State(), petId);
  // Setting the same name again pushes no event; a pet without a name accepts any text, even an
  // empty one.
  if (pet == nullptr || (pet->Name && *pet->Name == name)) return;
  pet->Name = name;
  events_->PushEvent(PetStateChanged{petId});
}

void PetsModule::FeedPets() {
  if (!provisionStorage_->ApplyProvisionFromStorage(PetsProvisionType::Food,
                                                    PetsProvisionStorageController::FOOD_STACK_INDEX))
    return;
  events_->PushEvent(FoodSupplyChanged{});
  // Checked at once instead of at the next tick. Food alone does not end the exhaustion if water
  // is still at zero.
  CheckExhaustion();
}

void PetsModule::WaterPets() {
  if (!provisionStorage_->ApplyProvisionFromStorage(PetsProvisionType::Water,
                                                    PetsProvisionStorageController::WATER_STACK_INDEX))
    return;
  events_->PushEvent(WaterSupplyChanged{});
  CheckExhaustion();
}

void PetsModule::SetItemForProvision(int32_t stackIndex, int32_t storageId, int32_t fromStackIndex) {
  provisionStorage_->SendItemInStorage(stackIndex, storageId, fromStackIndex);
}

void PetsModule::SwapProvision(int32_t indexFrom, int32_t indexTo) {
  provisionStorage_->SwapProvisionInStorage(indexFrom, indexTo);
}

void PetsModule::SpeedUpPetGrowth(int32_t petId) {
  const int32_t cost = growth_->GetGrowthSpeedUpCost(petId);
  // A cost of zero or less counts as not paid and no money is touched, which also keeps the cast
  // to unsigned from turning a negative cost into a huge one. The event is pushed either way.
  const bool paid = cost > 0 && money_->SpendMoney(static_cast<uint32_t>(cost));
  if (paid) growth_->ProcessGrowthSpeedUp(petId);
  events_->PushEvent(PetGrowthSpeedUpEvent{petId, paid});
}

void PetsModule::MarkPetAbilitiesAsSeen(int32_t petId) { abilities_->MarkAsSeen(petId); }

std::string PetsModule::GenerateRandomName(int32_t petId) const {
  const PetState* pet = pets_helper::TryGetPet(State(), petId);
  if (pet == nullptr) return {};
  std::vector<const PetsNickname*> fitting;
  for (const PetsNickname* nickname : AllOrNone<PetsNickname>(*definitions_))
    if ((nickname->PetType == PetType::Any || nickname->PetType == pet->Type) &&
        (nickname->Gender == PetGender::Any || nickname->Gender == pet->Gender))
      fitting.push_back(nickname);
  if (fitting.empty()) return {};
  // Drawing moves the shared generator on although the method is const, so a call affects later
  // random results. The list is known not to be empty here, which the draw needs.
  return fitting[static_cast<size_t>(random_->Next(static_cast<int32_t>(fitting.size())))]->Id;
}

// ---- abilities, exhaustion, the enclosure ----

void PetsModule::RefreshActiveAbilities() {
  const List<int32_t> ids = storages_.GetPetsIdsInStorages(PetsModuleConstraints::GetActivatingAbilitiesStorages());
  abilities_->RefreshActiveAbilities(pets_helper::GetPetsStates(State(), ids));
}

void PetsModule::CheckPetAbilities(PetState& pet) {
  // A result of 0 means there is nothing to refresh. Otherwise the active abilities are rebuilt
  // only if this pet lies in a storage that activates them.
  if (abilities_->CheckPetAbilities(pet) == 0) return;
  if (storages_.PetIsInStorages(pet.PetId, PetsModuleConstraints::GetActivatingAbilitiesStorages()))
    RefreshActiveAbilities();
}

void PetsModule::SetExhaustionOfAll(int64_t time) {
  if (State().AllPets)
    for (PetState& pet : *State().AllPets) pet.ExhaustionStartTime = time;
}

void PetsModule::CheckExhaustion() {
  const bool lack = HasLackOfProvision();
  const int64_t now = Now();
  // Runs on each call, not just on a change, so a growth that started during a running lack is
  // handled too.
  growth_->HandleGrowthPause(lack, now);
  // Only the start or end of a lack gets past this test. If food runs out at 1000, the pets are
  // stamped with 1000, and a tick at 2000 with food still at zero leaves that stamp alone.
  if (lack != exhausted_) {
    guard_->CheckPauseTime(lack, now);
    SetExhaustionOfAll(lack ? now : NO_EXHAUSTION);
    events_->PushEvent(EnclosureExhaustionEvent{});
    RefreshActiveAbilities();
  }
  exhausted_ = lack;
}

void PetsModule::OnEnclosureActivityChanged() {
  // The grade comes first because the supplies are then cut to capacities read from the same
  // parameters; the cut can leave a supply at zero, so exhaustion is checked last.
  parameters_->RefreshCurrentGrade();
  provision_->UpdateSupplyByCapacity();
  CheckExhaustion();
}

bool PetsModule::NeedTick() const {
  if (!enclosure_->IsActive()) return false;
  return guard_->NeedProcessTick() || provision_->NeedUpdateProvision() || growth_->NeedToUpdateGrowthData();
}

void PetsModule::Tick() {
  // Each part is asked again because NeedTick is true as soon as one of them has work.
  // CheckExhaustion follows UpdateProvision, which may just have emptied a supply.
  if (guard_->NeedProcessTick()) guard_->ProcessTick();
  if (provision_->NeedUpdateProvision()) provision_->UpdateProvision();
  if (growth_->NeedToUpdateGrowthData()) growth_->UpdateGrowthData();
  CheckExhaustion();
}

void PetsModule::HandleSessionStart() {
  if (!enclosure_->IsActive()) return;
  RefreshActiveAbilities();
  // Both end times must be read before UpdateProvision, which lowers the supplies and moves the
  // update times they are computed from.
  const int64_t foodEnd = provision_->GetSupplyEndTime(PetsProvisionType::Food);
  const int64_t waterEnd = provision_->GetSupplyEndTime(PetsProvisionType::Water);
  provision_->UpdateProvision();
  const bool lack = HasLackOfProvision();
  if (lack) {
    // The exhaustion is dated back to the moment the first supply ran out: with food ending at
    // 5000 and water at 8000, the pets count as exhausted from 5000, not from the session start.
    const int64_t t = std::min(foodEnd, waterEnd);
    growth_->HandleGrowthPause(true, t);
    guard_->CheckPauseTime(true, t);
    // Pets that were exhausted already keep their earlier start time.
    if (!exhausted_) SetExhaustionOfAll(t);
  }
  // Setting the flag directly lets the next CheckExhaustion see no change; otherwise it would
  // overwrite the dated-back time with the current one.
  exhausted_ = lack;
  RefreshActiveAbilities();
  parameters_->RefreshCurrentGrade();
  provision_->UpdateSupplyByCapacity();
}

bool PetsModule::HasTemplate(const std::string& templateId) const {
  const PetTemplate* pet = nullptr;
  return definitions_->TryGetValue(templateId, pet) && pet != nullptr;
}

std::string PetsModule::LocationPrefabName(const std::string& templateId) const {
  const PetTemplate* pet = nullptr;
  if (!definitions_->TryGetValue(templateId, pet) || pet == nullptr) return "";
  const std::span<const PetsTypesSettings* const> all = AllOrNone<PetsTypesSettings>(*definitions_);
  auto find = [&](auto&& matches) -> const PetsTypesSettings* {
    for (const PetsTypesSettings* settings : all)
      if (settings->Stage == pet->Stage && settings->Type == pet->Type && matches(settings->Gender)) return settings;
    return nullptr;
  };
  // Two passes are needed so that an Any record listed first cannot win over a later one for the
  // pet's own gender. The second pass runs only when no such record exists, so in effect it looks
  // for Any.
  const PetsTypesSettings* settings = find([&](PetGender g) { return g == pet->Gender; });
  if (settings == nullptr) settings = find([&](PetGender g) { return g == PetGender::Any || g == pet->Gender; });
  return settings == nullptr ? "" : settings->LocationPrefabName;
}

CAIRN_STATE_TYPE_ENTRY(PetsModuleState);

}  // namespace cairn
