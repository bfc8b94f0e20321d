#pragma once
// The parts of the pets logic, each over the one PetsModuleState the pets module owns: the
// placement rules, the enclosure and its grades, the enclosure parameters, levels and stats,
// the four pet storages and guard duty. The module creates each once and coordinates them.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/defs/definitions.h"
#include "core/events/event_manager.h"
#include "core/events/lifetime.h"
#include "core/logic/typed_logger.h"
#include "core/records/value_types.h"
#include "core/time/shared_logic_time.h"
#include "logic/building/building_state.h"
#include "logic/common/module_lists.h"
#include "logic/pets/pet_defs.h"
#include "logic/pets/pets_modifiers.h"
#include "logic/pets/pets_state.h"

namespace cairn {

class BuildingModule;
class PetsModule;

// Lookups on the state shared by every part.
namespace pets_helper {
PetState* TryGetPet(PetsModuleState& state, int32_t id);
const PetState* TryGetPet(const PetsModuleState& state, int32_t id);
// The pets whose id is among ids, in AllPets order.
std::vector<PetState*> GetPetsStates(PetsModuleState& state, const List<int32_t>& ids);
bool AnyPetExhausted(const PetsModuleState& state);
}  // namespace pets_helper

// Which pet may do what; the rules look at the pet only.
class PetsModuleConstraints {
 public:
  static bool IsValidToRaiseStage(const PetState& pet) { return pet.Stage == PetStage::Baby; }
  static bool IsValidToHasAbilities(const PetState& pet) { return pet.IsAdult(); }
  static bool IsValidToGuard(const PetState& pet) { return !pet.IsExhausted() && pet.IsAdult(); }
  static bool IsValidToBeCompanion(const PetState& pet) { return !pet.IsExhausted() && pet.IsAdult(); }
  static bool IsValidToRest(const PetState& pet) { return pet.IsAdult(); }
  static bool IsValidToTransfer(const PetState& pet, PetStorageType storageTo);
  static bool IsValidToTransferWhenInExhaustion(PetStorageType typeTo) { return typeTo == PetStorageType::Main; }
  static bool IsActivatingAbilitiesStorage(PetStorageType type) {
    return type == PetStorageType::Companion || type == PetStorageType::Guard;
  }
  // Companion, then guard.
  static List<PetStorageType> GetActivatingAbilitiesStorages() {
    return {PetStorageType::Companion, PetStorageType::Guard};
  }
  static List<PetStorageType> GetExperienceRaiseStorages() { return GetActivatingAbilitiesStorages(); }
};

// The four pet storages of the enclosure.
class PetsStoragesController {
 public:
  static constexpr int32_t COMPANION_MAX_CAPACITY = 1;

  PetsStoragesController(PetsModuleState& state, EventManager& events, const IDefinitions& definitions)
      : state_(&state), events_(&events), definitions_(&definitions) {}

  // None for a value outside the four; a storage a save lacks reads as empty.
  const PetsStorage* GetStorage(PetStorageType type) const;
  // For changes inside a command: a storage the save lacks is made empty first.
  PetsStorage* MutableStorage(PetStorageType type);
  // Main, guard, companion, rest.
  static const List<PetStorageType>& GetStorageTypes();
  PetStorageElement* GetAt(PetStorageType type, int32_t index);

  int32_t GetMaxCapacity(PetStorageType type) const;
  int32_t GetStorageElementLock(PetStorageType type, int32_t index) const;
  bool IsPetInStorage(int32_t petId, PetStorageType type) const;
  bool PetIsInStorages(int32_t petId, const List<PetStorageType>& types) const;
  List<int32_t> GetPetsIdsInStorages(const List<PetStorageType>& types) const;
  std::optional<PetStorageType> FindPetStorage(int32_t petId) const;
  int32_t GetPetsCountInEnclosure() const;
  bool CanAddPet() const;
  void AddPet(int32_t petId);
  void RemovePet(int32_t petId);
  bool TrySwap(PetStorageType from, int32_t indexFrom, PetStorageType to, int32_t indexTo);

 private:
  PetsStorage* Stored(PetStorageType type);

  PetsModuleState* state_;
  EventManager* events_;
  const IDefinitions* definitions_;
};

// Experience and level-ups along the PetsStats rows of a pet's type and rarity.
class PetsLevelExperienceController {
 public:
  PetsLevelExperienceController(PetsModuleState& state, EventManager& events, const IDefinitions& definitions)
      : state_(&state), events_(&events), definitions_(&definitions) {}

  // Raised after every level set; the module rolls abilities on it.
  std::function<void(PetState&)> PetLevelChanged;

  void AddExperience(int32_t petId, int32_t amount);
  void SetPetLevel(PetState& pet, int32_t level);
  bool TryLevelUp(PetState& pet);
  static bool CanAddExp(const PetState& pet) { return pet.IsAdult(); }

  float GetLevelProgress(const PetState& pet) const;
  int32_t GetFutureLevelWithAbilities(const PetState& pet, int32_t abilitiesCount) const;

  // The row of the next level above the pet's (none at the top); throws DefinitionNotFoundError
  // when the pet's rarity has no PetsRaritySettings record.
  std::pair<const PetsStats*, const PetsRaritySettings*> GetNextSettings(const PetState& pet) const;

 private:
  PetsModuleState* state_;
  EventManager* events_;
  const IDefinitions* definitions_;
};

// A pet's combat stats, copied from its PetsStats row.
struct PetStats {
  float PhysD = 0;
  float CritChance = 0;
  float CritMult = 0;
  float ApS = 0;
  int32_t StaminaCapacity = 0;
  friend bool operator==(const PetStats&, const PetStats&) = default;
};

class PetsStatsController {
 public:
  PetsStatsController(const IDefinitions& definitions, const PetsModuleState& state)
      : definitions_(&definitions), state_(&state) {}
  // All zeros for an unknown pet or a level without a row.
  PetStats GetPetStats(int32_t petId) const;

 private:
  const IDefinitions* definitions_;
  const PetsModuleState* state_;
};

// Follows the building events to know whether an enclosure stands, and applies the grade of the
// built furniture to the pet storages.
class PetsEnclosureController {
 public:
  static constexpr int32_t COMPANION_CAPACITY = 0;

  // Applying a grade hands the pets that lost their slot to placeDisplaced (the module keeps
  // them in the main storage).
  PetsEnclosureController(PetsModuleState& state, EventManager& events, const IDefinitions& definitions,
                          const BuildingModule& building, const PetsConstants* constants);

  bool IsActive() const { return isActive_; }
  bool EnclosureIsActive() const;
  int32_t GetSingleFurnitureLevel(const SingleFurnitureDef& furniture) const;
  void CheckEnclosureBuilding(const std::string& itemId);
  void TryApplyGradeLevel(int32_t level);
  void ApplyGrade(const EnclosureGrade& grade);

  // Raised when the enclosure was built, upgraded to another level, or removed.
  std::function<void()> ActivityChanged;
  // Pets whose slot a smaller grade took away, before they are put into the main storage.
  std::function<void(int32_t petId, PetStorageType from)> PetDisplaced;

  const Lifetime& GetLifetime() const { return lifetime_; }

 private:
  void OnApply(const ApplyBuildEvent& e) { CheckEnclosureBuilding(e.ItemID); }
  void OnUpgrade(const UpgradeBuildEvent& e) { CheckEnclosureBuilding(e.ItemID); }
  void OnRemove(const RemoveBuildEvent& e);
  const SingleFurnitureDef* EnclosureFurniture(const std::string& itemId) const;

  PetsModuleState* state_;
  EventManager* events_;
  const IDefinitions* definitions_;
  const BuildingModule* building_;
  const PetsConstants* constants_;
  bool isActive_ = false;
  Lifetime lifetime_;  // last: it ends before the other members go
};

// The current grade and the enclosure parameters the pets' abilities change.
class EnclosureParametersProvider {
 public:
  EnclosureParametersProvider(const PetsModuleState& state, const IDefinitions& definitions,
                              const PetsConstants* constants, di::IServiceProvider& services);

  void RefreshCurrentGrade();
  const EnclosureGrade* CurrentGrade() const { return currentGrade_; }
  float GetModifiedParameter(float value, PetsEnclosureParam parameter) const;
  // Without a current grade the capacities are 0.
  int32_t GetFoodCapacity() const;
  int32_t GetWaterCapacity() const;
  int32_t GetFoodConsumeTime() const;
  int32_t GetWaterConsumeTime() const;
  float GetGrowthSpeed() const { return GetModifiedParameter(1.0f, PetsEnclosureParam::GrowthSpeed); }
  float GetGuardTime() const { return constants_ == nullptr ? 0.0f : constants_->GuardStaminaReductionTimer; }

 private:
  const PetsModuleState* state_;
  const IDefinitions* definitions_;
  const PetsConstants* constants_;
  LazyServices<IPetsEnclosureModifier> modifiers_;
  const EnclosureGrade* currentGrade_ = nullptr;
};

// Guard duty: adult pets in the guard storage earn experience per whole guard period while they
// are not exhausted.
class PetsGuardController {
 public:
  PetsGuardController(PetsModuleState& state, SharedLogicTime& time, const EnclosureParametersProvider& parameters,
                      PetsLevelExperienceController& levels, const PetsConstants* constants,
                      di::IServiceProvider& services, Logger<PetsModule> logger);

  void TryStartPetGuard(int32_t petId);
  void TryStopPetGuard(int32_t petId);
  bool NeedProcessTick() const;
  void ProcessTick();
  void CheckPauseTime(bool pause, int64_t time);
  int32_t GetExperienceForGuardTick() const;
  // The guard period in ms; 0 or less grants nothing.
  int32_t GuardPeriod() const;

 private:
  List<KeyValuePair<int32_t, int64_t>>& Ticks();
  void Grant(KeyValuePair<int32_t, int64_t>& entry, int64_t t);
  bool PeriodUsable() const;

  PetsModuleState* state_;
  SharedLogicTime* time_;
  const EnclosureParametersProvider* parameters_;
  PetsLevelExperienceController* levels_;
  const PetsConstants* constants_;
  LazyServices<IGuardPetsModifier> modifiers_;
  Logger<PetsModule> logger_;
  std::optional<bool> hasPause_;
  mutable bool periodReported_ = false;
};

}  // namespace cairn
