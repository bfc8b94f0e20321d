/*
 * Runs the pets' storages, levels, enclosure grades and guard duty over one shared
 * PetsModuleState. The enclosure grade sets the storage sizes, and pets that lose their slot are
 * moved to the main storage; the parameters provider caches the grade record, so it has to be
 * refreshed after a grade change. Guard duty keeps a time stamp per pet, turns whole elapsed
 * periods into experience and passes it to the level controller, which raises levels. Changes go
 * out as events and optional callbacks, and the callbacks run in the middle of these methods, so
 * the order of steps matters.
 */
#include "logic/pets/pets_controllers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/defs/definitions.h"
#include "core/events/event_handler.h"
#include "core/events/logic_events.h"
#include "logic/building/building_module.h"

namespace cairn {

namespace {

// A float's floor or ceiling as an int, held to the int range.
int32_t ToInt(double value) {
  // Converting a NaN or an out-of-range double to int is undefined in C++, so these cases are
  // settled before the cast.
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (value <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

// The sum is formed in 64 bits and then clamped: 2147483600 + 100 gives 2147483647, where 32-bit
// addition would overflow.
int32_t SaturatingAdd32(int32_t a, int64_t b) {
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{a} + b, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

}  // namespace

// ---- state lookups ----

namespace pets_helper {

PetState* TryGetPet(PetsModuleState& state, int32_t id) {
  if (!state.AllPets) return nullptr;
  for (PetState& pet : *state.AllPets)
    if (pet.PetId == id) return &pet;
  return nullptr;
}

const PetState* TryGetPet(const PetsModuleState& state, int32_t id) {
  return TryGetPet(const_cast<PetsModuleState&>(state), id);
}

// The result follows the order of AllPets, not of ids; an id listed twice gives its pet once and
// an unknown id gives nothing.
std::vector<PetState*> GetPetsStates(PetsModuleState& state, const List<int32_t>& ids) {
  std::vector<PetState*> out;
  if (!state.AllPets) return out;
  for (PetState& pet : *state.AllPets)
    if (std::find(ids.begin(), ids.end(), pet.PetId) != ids.end()) out.push_back(&pet);
  return out;
}

bool AnyPetExhausted(const PetsModuleState& state) {
  if (!state.AllPets) return false;
  return std::any_of(state.AllPets->begin(), state.AllPets->end(), [](const PetState& p) { return p.IsExhausted(); });
}

}  // namespace pets_helper

// ---- the storage record ----

int32_t PetsStorage::GetFilledCount() const {
  if (!Elements) return 0;
  return static_cast<int32_t>(
      std::count_if(Elements->begin(), Elements->end(), [](const PetStorageElement& e) { return !e.IsEmpty(); }));
}

bool PetsStorage::HasElementWithId(int32_t petId) const {
  return Elements && std::any_of(Elements->begin(), Elements->end(),
                                 [petId](const PetStorageElement& e) { return e.PetId == petId; });
}

int32_t PetsStorage::GetFirstEmptyElementIndex() const {
  if (!Elements) return -1;
  for (size_t i = 0; i < Elements->size(); ++i)
    if ((*Elements)[i].IsEmpty()) return static_cast<int32_t>(i);
  return -1;
}

// A full storage leaves the id unstored without any signal, so an empty slot has to exist
// beforehand.
void PetsStorage::SetToFirstEmpty(int32_t id) {
  const int32_t index = GetFirstEmptyElementIndex();
  if (index >= 0) (*Elements)[static_cast<size_t>(index)].PetId = id;
}

bool PetsStorage::TryUnset(int32_t petId) {
  if (!Elements) return false;
  for (PetStorageElement& e : *Elements)
    if (e.PetId == petId) {
      e.Clear();
      return true;
    }
  return false;
}

// Returns the pets that no longer fit; they are in no slot afterwards, so the caller must place
// them. Shrinking slots 5, empty, 7, 8 to size 2 puts pet 7 in the empty slot and returns 8. A
// negative size counts as 0.
List<int32_t> PetsStorage::Resize(int32_t newSize) {
  Capacity = std::max(newSize, 0);
  if (!Elements) Elements.emplace();
  List<PetStorageElement>& elements = *Elements;
  const size_t keep = static_cast<size_t>(Capacity);
  List<int32_t> displaced;
  if (elements.size() > keep) {
    // A pet of a dropped slot takes the first empty slot that stays.
    size_t free = 0;
    for (size_t i = keep; i < elements.size(); ++i) {
      if (elements[i].IsEmpty()) continue;
      while (free < keep && !elements[free].IsEmpty()) ++free;
      if (free < keep) elements[free].PetId = elements[i].PetId;
      else displaced.push_back(elements[i].PetId);
    }
    elements.resize(keep);
  }
  while (elements.size() < keep) elements.push_back(PetStorageElement{});
  return displaced;
}

// ---- placement rules ----

bool PetsModuleConstraints::IsValidToTransfer(const PetState& pet, PetStorageType storageTo) {
  switch (storageTo) {
    case PetStorageType::Main: return true;
    case PetStorageType::Guard: return IsValidToGuard(pet);
    case PetStorageType::Companion: return IsValidToBeCompanion(pet);
    case PetStorageType::Rest: return IsValidToRest(pet);
  }
  return false;
}

// ---- storages ----

namespace {

template <class E>
auto* StorageSlot(E& e, PetStorageType type) {
  switch (type) {
    case PetStorageType::Main: return &e.MainStorage;
    case PetStorageType::Guard: return &e.GuardStorage;
    case PetStorageType::Companion: return &e.CompanionStorage;
    case PetStorageType::Rest: return &e.RestStorage;
  }
  // The cast gives this return the same type as the others, which auto deduction demands; a bare
  // nullptr would not compile.
  return static_cast<decltype(&e.MainStorage)>(nullptr);
}

}  // namespace

// Fills in whatever is missing on the way, so for a known type the result is never null and has a
// slot list. Use Stored when a mere look must not create records.
PetsStorage* PetsStoragesController::MutableStorage(PetStorageType type) {
  if (!state_->PetsStorages) state_->PetsStorages.emplace();
  Nullable<PetsStorage>* slot = StorageSlot(*state_->PetsStorages, type);
  if (slot == nullptr) return nullptr;
  if (!*slot) slot->emplace();
  if (!(*slot)->Elements) (*slot)->Elements.emplace();
  return &**slot;
}

PetsStorage* PetsStoragesController::Stored(PetStorageType type) {
  if (!state_->PetsStorages) return nullptr;
  Nullable<PetsStorage>* slot = StorageSlot(*state_->PetsStorages, type);
  return slot == nullptr || !*slot ? nullptr : &**slot;
}

// Null is kept for a type outside the enum; a known storage with no record yet reads as the shared
// empty one. CanAddPet and GetPetsCountInEnclosure dereference the result on that ground. The
// range test needs Main to be the first enum value and Rest the last.
const PetsStorage* PetsStoragesController::GetStorage(PetStorageType type) const {
  static const PetsStorage kEmpty;
  if (type < PetStorageType::Main || type > PetStorageType::Rest) return nullptr;
  if (!state_->PetsStorages) return &kEmpty;
  const Nullable<PetsStorage>* slot = StorageSlot(*state_->PetsStorages, type);
  return *slot ? &**slot : &kEmpty;
}

const List<PetStorageType>& PetsStoragesController::GetStorageTypes() {
  static const List<PetStorageType> kTypes = {PetStorageType::Main, PetStorageType::Guard, PetStorageType::Companion,
                                              PetStorageType::Rest};
  return kTypes;
}

PetStorageElement* PetsStoragesController::GetAt(PetStorageType type, int32_t index) {
  PetsStorage* storage = Stored(type);
  // A save whose slot list is shorter than its capacity has no element beyond the list.
  if (storage == nullptr || !storage->Elements || index < 0 || index >= storage->Capacity ||
      static_cast<size_t>(index) >= storage->Elements->size())
    return nullptr;
  return &(*storage->Elements)[static_cast<size_t>(index)];
}

// Reads the capacity from the grade with the highest level rather than the current one. No grades
// at all give 0, an unknown type -1, and the companion limit comes from a constant.
int32_t PetsStoragesController::GetMaxCapacity(PetStorageType type) const {
  const EnclosureGrade* top = nullptr;
  for (const EnclosureGrade* g : AllOrNone<EnclosureGrade>(*definitions_))
    if (top == nullptr || g->GradeLvl >= top->GradeLvl) top = g;
  switch (type) {
    case PetStorageType::Main: return top == nullptr ? 0 : top->MainCapacity;
    case PetStorageType::Guard: return top == nullptr ? 0 : top->GuardCapacity;
    case PetStorageType::Companion: return COMPANION_MAX_CAPACITY;
    case PetStorageType::Rest: return top == nullptr ? 0 : top->RestCapacity;
  }
  return -1;
}

// Finds the lowest grade whose capacity covers the slot. With capacities 2, 4 and 6 at grades 1 to
// 3, index 3 unlocks at grade 2, since 4 > 3. The result is -1 when no grade reaches the slot, and
// for the companion storage, whose size grades do not set.
int32_t PetsStoragesController::GetStorageElementLock(PetStorageType type, int32_t index) const {
  if (type != PetStorageType::Main && type != PetStorageType::Guard && type != PetStorageType::Rest) return -1;
  const EnclosureGrade* lowest = nullptr;
  for (const EnclosureGrade* g : AllOrNone<EnclosureGrade>(*definitions_)) {
    const int32_t capacity = type == PetStorageType::Main    ? g->MainCapacity
                             : type == PetStorageType::Guard ? g->GuardCapacity
                                                             : g->RestCapacity;
    if (capacity > index && (lowest == nullptr || g->GradeLvl < lowest->GradeLvl)) lowest = g;
  }
  return lowest == nullptr ? -1 : lowest->GradeLvl;
}

bool PetsStoragesController::IsPetInStorage(int32_t petId, PetStorageType type) const {
  const PetsStorage* storage = GetStorage(type);
  return storage != nullptr && storage->HasElementWithId(petId);
}

bool PetsStoragesController::PetIsInStorages(int32_t petId, const List<PetStorageType>& types) const {
  return std::any_of(types.begin(), types.end(), [&](PetStorageType t) { return IsPetInStorage(petId, t); });
}

List<int32_t> PetsStoragesController::GetPetsIdsInStorages(const List<PetStorageType>& types) const {
  List<int32_t> ids;
  for (PetStorageType type : types) {
    const PetsStorage* storage = GetStorage(type);
    if (storage == nullptr || !storage->Elements) continue;
    for (const PetStorageElement& e : *storage->Elements)
      if (!e.IsEmpty()) ids.push_back(e.PetId);
  }
  return ids;
}

std::optional<PetStorageType> PetsStoragesController::FindPetStorage(int32_t petId) const {
  for (PetStorageType type : GetStorageTypes())
    if (IsPetInStorage(petId, type)) return type;
  return std::nullopt;
}

int32_t PetsStoragesController::GetPetsCountInEnclosure() const {
  int32_t count = 0;
  for (PetStorageType type : GetStorageTypes()) count += GetStorage(type)->GetFilledCount();
  return count;
}

bool PetsStoragesController::CanAddPet() const {
  const PetsStorage& main = *GetStorage(PetStorageType::Main);
  return main.GetFilledCount() != main.Capacity;
}

// CanAddPet has to hold beforehand, because a full main storage takes no pet and reports nothing
// back.
void PetsStoragesController::AddPet(int32_t petId) {
  MutableStorage(PetStorageType::Main)->SetToFirstEmpty(petId);
  events_->PushEvent(PetStorageChanged{});
}

void PetsStoragesController::RemovePet(int32_t petId) {
  // Goes on after a hit and pushes one event per storage that held the pet. Stored is used so that
  // a removal does not create missing storage records.
  for (PetStorageType type : GetStorageTypes())
    if (PetsStorage* storage = Stored(type); storage != nullptr && storage->TryUnset(petId))
      events_->PushEvent(PetStorageChanged{});
}

// A move is a swap with an empty slot. Both slots are resolved before anything changes, so a bad
// index leaves the storages untouched. Placement rules are not consulted here; IsValidToTransfer
// is the caller's to ask.
bool PetsStoragesController::TrySwap(PetStorageType from, int32_t indexFrom, PetStorageType to, int32_t indexTo) {
  PetStorageElement* a = GetAt(from, indexFrom);
  PetStorageElement* b = GetAt(to, indexTo);
  if (a == nullptr || b == nullptr) return false;
  std::swap(a->PetId, b->PetId);
  if (from != to) {
    // After the swap b holds the pet that came out of the first storage and a the one from the
    // second, hence the mirrored arguments; an empty side sends no move event.
    if (!b->IsEmpty()) events_->PushEvent(PetStorageElementsMoveEvent{b->PetId, from, to});
    if (!a->IsEmpty()) events_->PushEvent(PetStorageElementsMoveEvent{a->PetId, to, from});
  }
  events_->PushEvent(PetStorageChanged{});
  return true;
}

// ---- levels ----

std::pair<const PetsStats*, const PetsRaritySettings*> PetsLevelExperienceController::GetNextSettings(
    const PetState& pet) const {
  // The row sought is the nearest level above the pet's own, and it stays null when there is none;
  // callers read that as the top.
  const PetsStats* row = nullptr;
  for (const PetsStats* r : AllOrNone<PetsStats>(*definitions_))
    if (r->PetType == pet.Type && r->RarityType == pet.Rarity && r->PetLvl > pet.Level &&
        (row == nullptr || r->PetLvl < row->PetLvl))
      row = r;
  for (const PetsRaritySettings* rarity : AllOrNone<PetsRaritySettings>(*definitions_))
    if (rarity->RarityType == pet.Rarity) return {row, rarity};
  throw DefinitionNotFoundError("PetsRaritySettings: no record for the pet rarity " +
                                std::to_string(static_cast<int32_t>(pet.Rarity)));
}

void PetsLevelExperienceController::AddExperience(int32_t petId, int32_t amount) {
  PetState* pet = pets_helper::TryGetPet(*state_, petId);
  if (amount <= 0 || pet == nullptr || !CanAddExp(*pet)) return;
  pet->CurrentExp = SaturatingAdd32(pet->CurrentExp, amount);
  events_->PushEvent(PetStateChanged{petId});
  int32_t top = std::numeric_limits<int32_t>::min();
  for (const PetsStats* r : AllOrNone<PetsStats>(*definitions_)) top = std::max(top, r->PetLvl);
  // Leftover experience carries on: 250 points against costs of 100 and 120 raise two levels and
  // leave 30. The counter caps the climb at the highest level in the definitions, even if a step
  // costs nothing.
  for (int32_t i = pet->Level; i < top && TryLevelUp(*pet); ++i) {
  }
}

bool PetsLevelExperienceController::TryLevelUp(PetState& pet) {
  const auto [row, rarity] = GetNextSettings(pet);
  if (row == nullptr || pet.Level == rarity->MaxLvl || pet.CurrentExp < row->XPAbs) return false;
  // Paid before SetPetLevel, so its PetLevelChanged callback sees the remaining experience along
  // with the new level.
  pet.CurrentExp -= row->XPAbs;
  SetPetLevel(pet, pet.Level + 1);
  return true;
}

void PetsLevelExperienceController::SetPetLevel(PetState& pet, int32_t level) {
  pet.Level = level;
  events_->PushEvent(PetLevelChangeEvent{pet.PetId});
  if (PetLevelChanged) PetLevelChanged(pet);
}

float PetsLevelExperienceController::GetLevelProgress(const PetState& pet) const {
  // Answered before the lookup, so a pet without experience reads 0 even at its top level and
  // never triggers the rarity exception.
  if (pet.CurrentExp == 0) return 0.0f;
  const auto [row, rarity] = GetNextSettings(pet);
  if (row == nullptr || pet.Level == rarity->MaxLvl) return 1.0f;
  return static_cast<float>(pet.CurrentExp) / static_cast<float>(row->XPAbs);
}

// Picks the row with the fewest skills that still suffice; among equals the one met first stays.
// With rows of level 5, 10 and 15 allowing 1, 2 and 2 in that order, a count of 2 gives level 10.
// The pet's present level is not considered, so the answer may lie below it.
int32_t PetsLevelExperienceController::GetFutureLevelWithAbilities(const PetState& pet, int32_t abilitiesCount) const {
  const PetsStats* found = nullptr;
  for (const PetsStats* r : AllOrNone<PetsStats>(*definitions_))
    if (r->PetType == pet.Type && r->RarityType == pet.Rarity && r->AvailableSkills >= abilitiesCount &&
        (found == nullptr || r->AvailableSkills < found->AvailableSkills))
      found = r;
  return found == nullptr ? -1 : found->PetLvl;
}

PetStats PetsStatsController::GetPetStats(int32_t petId) const {
  const PetState* pet = pets_helper::TryGetPet(*state_, petId);
  if (pet == nullptr) return {};
  for (const PetsStats* r : AllOrNone<PetsStats>(*definitions_))
    if (r->PetLvl == pet->Level && r->PetType == pet->Type && r->RarityType == pet->Rarity)
      return {r->PhysD, r->CritChance, r->CritMult, r->ApS, r->StaminaCapacity};
  return {};
}

// ---- the enclosure ----

PetsEnclosureController::PetsEnclosureController(PetsModuleState& state, EventManager& events,
                                                 const IDefinitions& definitions, const BuildingModule& building,
                                                 const PetsConstants* constants)
    : state_(&state), events_(&events), definitions_(&definitions), building_(&building), constants_(constants) {
  events.SubscribeTo(BindEventHandler<&PetsEnclosureController::OnApply>(this));
  events.SubscribeTo(BindEventHandler<&PetsEnclosureController::OnUpgrade>(this));
  events.SubscribeTo(BindEventHandler<&PetsEnclosureController::OnRemove>(this));
  isActive_ = EnclosureIsActive();
}

bool PetsEnclosureController::EnclosureIsActive() const {
  if (constants_ == nullptr) return false;
  for (const SingleFurnitureDef* def : AllOrNone<SingleFurnitureDef>(*definitions_))
    if (def->GroupId == constants_->EnclosureBuildingGroupId) return building_->GetBuiltCount(def->Id, true, true) != 0;
  return false;
}

// The level is the record's place within its group, counted from 1: the third record of a group
// has level 3. The order of the definitions therefore carries meaning, while records of other
// groups in between do not count.
int32_t PetsEnclosureController::GetSingleFurnitureLevel(const SingleFurnitureDef& furniture) const {
  int32_t level = 1;
  for (const SingleFurnitureDef* def : AllOrNone<SingleFurnitureDef>(*definitions_)) {
    if (def->GroupId != furniture.GroupId) continue;
    if (def->Id == furniture.Id) return level;
    ++level;
  }
  return level;
}

const SingleFurnitureDef* PetsEnclosureController::EnclosureFurniture(const std::string& itemId) const {
  const SingleFurnitureDef* def = nullptr;
  if (constants_ == nullptr || !definitions_->TryGetValue(itemId, def)) return nullptr;
  return def->GroupId == constants_->EnclosureBuildingGroupId ? def : nullptr;
}

void PetsEnclosureController::CheckEnclosureBuilding(const std::string& itemId) {
  const SingleFurnitureDef* def = EnclosureFurniture(itemId);
  if (def == nullptr) return;
  const int32_t level = GetSingleFurnitureLevel(*def);
  // The same level is skipped only while active: an enclosure rebuilt at its old level must still
  // switch on again.
  if (isActive_ && level == state_->EnclosureGradeLevel) return;
  TryApplyGradeLevel(level);
  isActive_ = true;
  if (ActivityChanged) ActivityChanged();
}

void PetsEnclosureController::OnRemove(const RemoveBuildEvent& e) {
  if (EnclosureFurniture(e.ItemID) == nullptr) return;
  isActive_ = false;
  if (ActivityChanged) ActivityChanged();
}

void PetsEnclosureController::TryApplyGradeLevel(int32_t level) {
  for (const EnclosureGrade* grade : AllOrNone<EnclosureGrade>(*definitions_))
    if (grade->GradeLvl == level) return ApplyGrade(*grade);
}

void PetsEnclosureController::ApplyGrade(const EnclosureGrade& grade) {
  state_->EnclosureGradeLevel = grade.GradeLvl;
  PetsStoragesController storages(*state_, *events_, *definitions_);
  struct Displaced {
    int32_t PetId;
    PetStorageType From;
  };
  // Gathered across the storages before any pet is placed again, so the main storage has its new
  // size by then; From is kept for PetDisplaced.
  std::vector<Displaced> displaced;
  const std::pair<PetStorageType, int32_t> sizes[] = {{PetStorageType::Main, grade.MainCapacity},
                                                      {PetStorageType::Guard, grade.GuardCapacity},
                                                      {PetStorageType::Rest, grade.RestCapacity},
                                                      {PetStorageType::Companion, COMPANION_CAPACITY}};
  for (const auto& [type, size] : sizes)
    for (int32_t id : storages.MutableStorage(type)->Resize(size)) displaced.push_back({id, type});
  // A pet that lost its slot stays in the main storage, which grows past its capacity when full
  // rather than leave the pet in no storage at all.
  PetsStorage& main = *storages.MutableStorage(PetStorageType::Main);
  for (const Displaced& d : displaced) {
    if (PetDisplaced) PetDisplaced(d.PetId, d.From);
    if (main.GetFirstEmptyElementIndex() < 0) {
      main.Elements->push_back(PetStorageElement{});
      // Capacity must follow the list, since GetAt rejects indexes at or beyond Capacity. Two pets
      // displaced into a full main storage of 10 make it 12, until a grade is applied again.
      main.Capacity = static_cast<int32_t>(main.Elements->size());
    }
    main.SetToFirstEmpty(d.PetId);
  }
  events_->PushEvent(PetStorageChanged{});
}

// ---- enclosure parameters ----

EnclosureParametersProvider::EnclosureParametersProvider(const PetsModuleState& state, const IDefinitions& definitions,
                                                         const PetsConstants* constants,
                                                         di::IServiceProvider& services)
    : state_(&state), definitions_(&definitions), constants_(constants), modifiers_(services) {
  RefreshCurrentGrade();
}

// currentGrade_ is a cached pointer, so call this after every change of EnclosureGradeLevel. With
// no record for the level it stays null and both capacities read 0.
void EnclosureParametersProvider::RefreshCurrentGrade() {
  currentGrade_ = nullptr;
  for (const EnclosureGrade* grade : AllOrNone<EnclosureGrade>(*definitions_))
    if (grade->GradeLvl == state_->EnclosureGradeLevel) {
      currentGrade_ = grade;
      return;
    }
}

// Sums the sources first, then gives value * (1 + pct) + abs: 100 with Pct 0.2 and Abs 5 becomes
// 125. The flat part is not scaled by the percentage.
float EnclosureParametersProvider::GetModifiedParameter(float value, PetsEnclosureParam parameter) const {
  float abs = 0.0f;
  float pct = 0.0f;
  for (const IPetsEnclosureModifier* source : modifiers_.Get()) {
    const auto& modifiers = source->Modifiers();
    const auto found = modifiers.find(parameter);
    if (found == modifiers.end()) continue;
    abs += found->second.Abs;
    pct += found->second.Pct;
  }
  const float factor = pct + 1.0f;
  const float product = factor * value;
  return abs + product;
}

int32_t EnclosureParametersProvider::GetFoodCapacity() const {
  if (currentGrade_ == nullptr) return 0;
  return ToInt(std::ceil(static_cast<double>(
      GetModifiedParameter(static_cast<float>(currentGrade_->FoodCapacity), PetsEnclosureParam::FoodCapacity))));
}

int32_t EnclosureParametersProvider::GetWaterCapacity() const {
  if (currentGrade_ == nullptr) return 0;
  return ToInt(std::ceil(static_cast<double>(
      GetModifiedParameter(static_cast<float>(currentGrade_->WaterCapacity), PetsEnclosureParam::WaterCapacity))));
}

int32_t EnclosureParametersProvider::GetFoodConsumeTime() const {
  const float period = constants_ == nullptr ? 0.0f : constants_->FoodScaleReductionTimer;
  // Times are rounded down, while the capacities are rounded up: 30 with Pct 0.25 is 37.5 and
  // gives 37. Missing constants make the base 0, though flat modifiers still apply.
  return ToInt(std::floor(static_cast<double>(GetModifiedParameter(period, PetsEnclosureParam::FoodConsumeTime))));
}

int32_t EnclosureParametersProvider::GetWaterConsumeTime() const {
  const float period = constants_ == nullptr ? 0.0f : constants_->WaterScaleReductionTimer;
  return ToInt(std::floor(static_cast<double>(GetModifiedParameter(period, PetsEnclosureParam::WaterConsumeTime))));
}

// ---- guard duty ----

PetsGuardController::PetsGuardController(PetsModuleState& state, SharedLogicTime& time,
                                         const EnclosureParametersProvider& parameters,
                                         PetsLevelExperienceController& levels, const PetsConstants* constants,
                                         di::IServiceProvider& services, Logger<PetsModule> logger)
    : state_(&state),
      time_(&time),
      parameters_(&parameters),
      levels_(&levels),
      constants_(constants),
      modifiers_(services),
      logger_(std::move(logger)) {}

// Each entry pairs a pet id with the time stamp up to which its duty has been paid.
List<KeyValuePair<int32_t, int64_t>>& PetsGuardController::Ticks() {
  if (!state_->PetsGuardTicks) state_->PetsGuardTicks.emplace();
  return *state_->PetsGuardTicks;
}

int32_t PetsGuardController::GuardPeriod() const {
  // The period as a whole number of ms, halves away from zero.
  const double seconds = static_cast<double>(parameters_->GetGuardTime());
  double ms = seconds * 1000.0;
  // Adding half a millisecond before trunc does the rounding: 0.0004 s becomes 0.9 and yields 0,
  // which PeriodUsable refuses.
  ms += seconds >= 0 ? 0.5 : -0.5;
  return ToInt(std::trunc(ms));
}

// Grant divides by the period, so each path to it asks here first. The error is logged once, and
// only when some pet is on duty.
bool PetsGuardController::PeriodUsable() const {
  if (GuardPeriod() > 0) return true;
  if (!periodReported_ && state_->PetsGuardTicks && !state_->PetsGuardTicks->empty()) {
    periodReported_ = true;
    logger_.Error("PetsConstants: guardStaminaReductionTimer gives a guard period of " +
                  std::to_string(GuardPeriod()) + " ms; guarding pets earn nothing");
  }
  return false;
}

int32_t PetsGuardController::GetExperienceForGuardTick() const {
  float abs = 0.0f;
  float pct = 0.0f;
  for (const IGuardPetsModifier* source : modifiers_.Get()) {
    const AbsPctModificator m = source->ExperienceModifier();
    abs += m.Abs;
    pct += m.Pct;
  }
  const float base = static_cast<float>(constants_ == nullptr ? 0 : constants_->ExpPerOneStamina);
  const float factor = pct + 1.0f;
  const float product = factor * base;
  return ToInt(std::floor(static_cast<double>(abs + product)));
}

// Pays the whole periods between the entry and t. Callers make sure that at least one has passed
// and that the period is positive.
void PetsGuardController::Grant(KeyValuePair<int32_t, int64_t>& entry, int64_t t) {
  const int32_t period = GuardPeriod();
  const float elapsed = static_cast<float>(t - entry.Value);
  const int32_t n = ToInt(std::floor(static_cast<double>(elapsed / static_cast<float>(period))));
  // In 64 bits: a stint of some weeks would overflow the 32-bit products.
  const int64_t experience = std::clamp<int64_t>(int64_t{GetExperienceForGuardTick()} * n, 0,
                                                 std::numeric_limits<int32_t>::max());
  const int32_t petId = entry.Key;
  // Moves on by the paid periods instead of to t, so the remainder counts next time: period 1000,
  // entry 5000 and t 8700 pay 3 periods and leave the entry at 8000. This is done, and the id
  // copied, before AddExperience, whose callback might alter the ticks list and leave entry
  // dangling.
  entry.Value += int64_t{n} * period;
  levels_->AddExperience(petId, static_cast<int32_t>(experience));
}

void PetsGuardController::TryStartPetGuard(int32_t petId) {
  auto& ticks = Ticks();
  // A pet already on duty keeps its entry; restarting would throw away the time it has earned.
  if (std::any_of(ticks.begin(), ticks.end(), [petId](const auto& e) { return e.Key == petId; })) return;
  ticks.push_back({petId, time_->GetTimeStamp().Value});
}

void PetsGuardController::TryStopPetGuard(int32_t petId) {
  auto& ticks = Ticks();
  const auto found = std::find_if(ticks.begin(), ticks.end(), [petId](const auto& e) { return e.Key == petId; });
  if (found != ticks.end()) ticks.erase(found);
}

// Applies the same test as ProcessTick without changing the ticks: true when some pet on duty,
// present and not exhausted, has a full period due.
bool PetsGuardController::NeedProcessTick() const {
  if (!state_->PetsGuardTicks || state_->PetsGuardTicks->empty() || !PeriodUsable()) return false;
  const int64_t due = time_->GetTimeStamp().Value - GuardPeriod();
  for (const auto& entry : *state_->PetsGuardTicks) {
    const PetState* pet = pets_helper::TryGetPet(*state_, entry.Key);
    if (entry.Value <= due && pet != nullptr && !pet->IsExhausted()) return true;
  }
  return false;
}

void PetsGuardController::ProcessTick() {
  if (!PeriodUsable()) return;
  const int64_t now = time_->GetTimeStamp().Value;
  const int64_t due = now - GuardPeriod();
  auto& ticks = Ticks();
  // Walked by index with the size read anew each pass, since Grant reaches callbacks that could
  // add or remove entries.
  for (size_t i = 0; i < ticks.size(); ++i) {
    const PetState* pet = pets_helper::TryGetPet(*state_, ticks[i].Key);
    if (ticks[i].Value <= due && pet != nullptr && !pet->IsExhausted()) Grant(ticks[i], now);
  }
}

// Acts only on a change of pause state, which the first call derives from whether some pet is
// exhausted already. Pausing pays the full periods earned so far; resuming shifts the entries so
// that the pause itself earns nothing.
void PetsGuardController::CheckPauseTime(bool pause, int64_t time) {
  if (!hasPause_) hasPause_ = pets_helper::AnyPetExhausted(*state_);
  if (!*hasPause_ && pause) {
    if (PeriodUsable()) {
      auto& ticks = Ticks();
      for (size_t i = 0; i < ticks.size(); ++i) {
        const PetState* pet = pets_helper::TryGetPet(*state_, ticks[i].Key);
        // Exhausted pets are passed over, so a pausing call has to come before its pets are marked
        // exhausted, or their full periods go unpaid at this point.
        if (pet != nullptr && !pet->IsExhausted() && time - GuardPeriod() >= ticks[i].Value) Grant(ticks[i], time);
      }
    }
    hasPause_ = true;
  } else if (*hasPause_ && !pause) {
    const int64_t now = time_->GetTimeStamp().Value;
    for (auto& entry : Ticks()) {
      const PetState* pet = pets_helper::TryGetPet(*state_, entry.Key);
      // The entry moves by the length of the pause and keeps the unpaid part: entry 7000,
      // exhausted at 7600 and resumed at 9000 gives 8400, again 600 ms behind. The pet must still
      // be marked exhausted with its start time here, so clear that afterwards.
      if (pet != nullptr && pet->IsExhausted()) entry.Value = entry.Value + now - pet->ExhaustionStartTime;
    }
    hasPause_ = false;
  }
}

}  // namespace cairn
