#pragma once
// The saved state of the pets: every pet with its abilities, the four pet storages of the
// enclosure, the food and water provision, the growth of young pets and the guard times; and
// the events the pets logic pushes.
//
// Reading a record leaves what a save does not hold zero, false or absent (a pet storage's slot
// list excepted, which starts empty), so every reader here copes with an absent list or record.

#include <cstdint>
#include <string>

#include "core/defs/hashed_id.h"
#include "core/events/event.h"
#include "core/modules/module_state.h"
#include "core/records/enum.h"
#include "core/records/record.h"
#include "core/records/value_types.h"
#include "logic/pets/pet_defs.h"

namespace cairn {

inline constexpr int64_t NO_EXHAUSTION = -1;

enum class PetStorageType : int32_t { Main = 0, Guard = 1, Companion = 2, Rest = 3 };
CAIRN_ENUM(PetStorageType, "CommonModules.PetStorageType", Main, Guard, Companion, Rest)

enum class FailedPetTakingReason : int32_t { StorageIsFilled = 0, WrongLocation = 1, NoEnclosure = 2 };
CAIRN_ENUM(FailedPetTakingReason, "CommonModules.FailedPetTakingReason", StorageIsFilled, WrongLocation, NoEnclosure)

enum class FailedPetTransferReason : int32_t { NotAdult = 0, IsExhausted = 1, StorageIsFilled = 2 };
CAIRN_ENUM(FailedPetTransferReason, "CommonModules.FailedPetTransferReason", NotAdult, IsExhausted, StorageIsFilled)

struct PetAbility {
  WithIdItemHashName AbilityId;
  float Power = 0;
  bool IsSeen = false;

  CAIRN_RECORD(PetAbility, "CommonModules.PetAbility", Class, (0, AbilityId), (1, Power), (2, IsSeen));
};

struct PetState {
  int32_t PetId = 0;
  PetType Type = PetType::Any;
  PetStage Stage = PetStage::Baby;
  PetGender Gender = PetGender::Any;
  PetRarityType Rarity = PetRarityType::Common;
  Nullable<List<PetAbility>> Abilities;
  Nullable<std::string> Name;
  int32_t Level = 0;
  int32_t CurrentExp = 0;  // gained since the last level-up
  int32_t Stamina = 0;
  int64_t ExhaustionStartTime = 0;  // NO_EXHAUSTION while the pet is not exhausted

  bool IsExhausted() const { return ExhaustionStartTime != NO_EXHAUSTION; }
  void ResetExhaustion() { ExhaustionStartTime = NO_EXHAUSTION; }
  bool IsAdult() const { return Stage == PetStage::Adult; }

  CAIRN_RECORD(PetState, "CommonModules.PetState", Class, (0, PetId), (1, Type), (2, Stage), (3, Gender), (4, Rarity),
               (5, Abilities), (6, Name), (7, Level), (8, CurrentExp), (9, Stamina), (10, ExhaustionStartTime));
};

struct PetStorageElement {
  int32_t PetId = 0;  // 0: an empty slot

  bool IsEmpty() const { return PetId == 0; }
  void Clear() { PetId = 0; }

  CAIRN_RECORD(PetStorageElement, "CommonModules.PetStorageElement", Class, (0, PetId));
};

// Capacity slots, one element each, in slot order.
struct PetsStorage {
  Nullable<List<PetStorageElement>> Elements = List<PetStorageElement>{};
  int32_t Capacity = 0;

  int32_t GetFilledCount() const;
  bool IsFilled() const { return GetFilledCount() == Capacity; }
  bool IsEmpty() const { return GetFilledCount() == 0; }
  bool HasElementWithId(int32_t petId) const;
  int32_t GetFirstEmptyElementIndex() const;
  void SetToFirstEmpty(int32_t id);
  bool TryUnset(int32_t petId);
  // Shrinking first moves the pets of the dropped slots into empty slots that remain; the pets
  // that still find none are returned in slot order, for the caller to place elsewhere.
  List<int32_t> Resize(int32_t newSize);

  CAIRN_RECORD(PetsStorage, "CommonModules.PetsStorage", Class, (0, Elements), (1, Capacity));
};

// The positions do not follow PetStorageType: rest is 2, companion 3.
struct EnclosureState {
  Nullable<PetsStorage> MainStorage;
  Nullable<PetsStorage> GuardStorage;
  Nullable<PetsStorage> RestStorage;
  Nullable<PetsStorage> CompanionStorage;

  CAIRN_RECORD(EnclosureState, "CommonModules.EnclosureState", Class, (0, MainStorage), (1, GuardStorage),
               (2, RestStorage), (3, CompanionStorage));
};

struct PetsProvisionState {
  int32_t FoodSupply = 0;
  int32_t WaterSupply = 0;
  int64_t LastFoodUpdateTime = 0;
  int64_t LastWaterUpdateTime = 0;
  int32_t ProvisionStorageId = 0;  // the item storage of two slots: food, then water

  CAIRN_RECORD(PetsProvisionState, "CommonModules.PetsProvisionState", Class, (0, FoodSupply), (1, WaterSupply),
               (2, LastFoodUpdateTime), (3, LastWaterUpdateTime), (4, ProvisionStorageId));
};

struct GrowthPetData {
  int32_t PetId = 0;
  int64_t StartTime = 0;
  int64_t ExpectedFinishTime = 0;

  CAIRN_RECORD(GrowthPetData, "CommonModules.GrowthPetData", Class, (0, PetId), (1, StartTime),
               (2, ExpectedFinishTime));
};

struct PetsModuleState final : ModuleState<PetsModuleState> {
  Nullable<List<PetState>> AllPets;  // in creation order
  Nullable<EnclosureState> PetsStorages;
  Nullable<PetsProvisionState> Provision;
  Nullable<List<GrowthPetData>> PetsGrowth;
  // Per guarding pet, in the order they started: the time up to which its guard experience
  // has been granted.
  Nullable<List<KeyValuePair<int32_t, int64_t>>> PetsGuardTicks;
  int32_t EnclosureGradeLevel = 0;  // 0 before any grade was applied
  float CurrentGrowthSpeed = 0;

  CAIRN_RECORD(PetsModuleState, "CommonModules.PetsModuleState", Class, (0, AllPets), (1, PetsStorages),
               (2, Provision), (3, PetsGrowth), (4, PetsGuardTicks), (5, EnclosureGradeLevel),
               (6, CurrentGrowthSpeed));
};

// Events with fields; those without are in core/events/logic_events.h.
struct NewPetEvent {
  int32_t PetId = 0;
  CAIRN_EVENT(NewPetEvent, "CommonModules");
};
struct PetStateChanged {
  int32_t PetId = 0;
  CAIRN_EVENT(PetStateChanged, "CommonModules");
};
struct PetLevelChangeEvent {
  int32_t PetId = 0;
  CAIRN_EVENT(PetLevelChangeEvent, "CommonModules");
};
struct PetStorageElementsMoveEvent {
  int32_t PetId = 0;
  PetStorageType From = PetStorageType::Main;
  PetStorageType To = PetStorageType::Main;
  CAIRN_EVENT(PetStorageElementsMoveEvent, "CommonModules");
};
struct TransferPetToStorageFailEvent {
  int32_t Index = 0;
  PetStorageType StorageType = PetStorageType::Main;
  FailedPetTransferReason Reason = FailedPetTransferReason::NotAdult;
  CAIRN_EVENT(TransferPetToStorageFailEvent, "CommonModules");
};
struct ReleasePetEvent {
  int32_t PetId = 0;
  PetGender Sex = PetGender::Any;
  int32_t Level = 0;
  CAIRN_EVENT(ReleasePetEvent, "CommonModules");
};
struct PetStageChanged {
  int32_t PetId = 0;
  CAIRN_EVENT(PetStageChanged, "CommonModules");
};
struct NewPetAbilityEvent {
  int32_t PetId = 0;
  CAIRN_EVENT(NewPetAbilityEvent, "CommonModules");
};
// Result is true only when the speed-up was paid and applied.
struct PetGrowthSpeedUpEvent {
  int32_t PetId = 0;
  bool Result = false;
  CAIRN_EVENT(PetGrowthSpeedUpEvent, "CommonModules");
};
struct TakePetFailEvent {
  FailedPetTakingReason Reason = FailedPetTakingReason::StorageIsFilled;
  CAIRN_EVENT(TakePetFailEvent, "CommonModules");
};

CAIRN_EXTERN_STATE_TYPE_ENTRY(PetsModuleState);

}  // namespace cairn
