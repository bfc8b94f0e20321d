#pragma once
// Food and water of the enclosure: two supplies the pets in it eat in whole periods, and the
// two-slot item storage the player fills them from (slot 0 food, slot 1 water).

#include <cstdint>
#include <utility>

#include "core/defs/definitions.h"
#include "core/events/event_manager.h"
#include "core/time/shared_logic_time.h"
#include "logic/items/game_items_stack.h"
#include "logic/pets/pet_defs.h"
#include "logic/pets/pets_state.h"

namespace cairn {

class EnclosureParametersProvider;
class PetsStoragesController;
class StoragesModule;

class PetsProvisionController {
 public:
  PetsProvisionController(PetsModuleState& state, EventManager& events, SharedLogicTime& time,
                          const EnclosureParametersProvider& parameters, const PetsStoragesController& storages)
      : state_(&state), events_(&events), time_(&time), parameters_(&parameters), storages_(&storages) {}

  // Every operation taking a type accepts Water and Food only and throws ArgumentError otherwise.
  int32_t GetCapacity(PetsProvisionType type) const;
  int32_t GetSupply(PetsProvisionType type) const;
  // Ms left until the supply runs out, never below 0; -1 without consumers.
  int64_t GetSupplyRemainsTime(PetsProvisionType type) const;
  bool HasSupply(PetsProvisionType type) const { return GetSupply(type) != 0; }
  bool HasLackOfProvision() const;
  bool HasLackOfProvisionWithConsumers() const { return HasLackOfProvision() && HasConsumers(); }

  bool CanAdd(PetsProvisionType type) const { return GetSupply(type) < GetCapacity(type); }
  bool HasConsumers() const { return GetConsumersCount() > 0; }
  int32_t GetConsumersCount() const;
  // The ms time the supply runs out; -1 without consumers.
  int64_t GetSupplyEndTime(PetsProvisionType type) const;
  bool NeedUpdateProvision() const;
  void UpdateProvision();
  void UpdateSupplyByCapacity();
  void Add(PetsProvisionType type, int32_t amount);
  void CheckSupplyTimeOnConsumers();

 private:
  PetsProvisionState& Provision();
  const PetsProvisionState* Stored() const { return state_->Provision ? &*state_->Provision : nullptr; }
  bool NeedConsume(int32_t supply, int64_t last, int32_t periodSeconds) const;
  // Charges whole periods; the arithmetic is in 64 bits and held to the fields' ranges, so a
  // long time away cannot wrap the supply or leave the period start behind.
  void Charge(int32_t& supply, int64_t& last, int32_t capacity, int32_t periodSeconds);
  int64_t Now() const { return time_->GetTimeStamp().Value; }

  PetsModuleState* state_;
  EventManager* events_;
  SharedLogicTime* time_;
  const EnclosureParametersProvider* parameters_;
  const PetsStoragesController* storages_;
};

class PetsProvisionStorageController {
 public:
  static constexpr int32_t FOOD_STACK_INDEX = 0;
  static constexpr int32_t WATER_STACK_INDEX = 1;

  PetsProvisionStorageController(PetsModuleState& state, EventManager& events, const IDefinitions& definitions,
                                 StoragesModule& storages, PetsProvisionController& provision)
      : state_(&state), events_(&events), definitions_(&definitions), storages_(&storages), provision_(&provision) {}

  // Slot 0 is food, slot 1 water, any other index takes nothing.
  static PetsProvisionType TypeOfSlot(int32_t index);
  std::pair<int32_t, const GameItemsStack*> GetFoodStack() const;
  std::pair<int32_t, const GameItemsStack*> GetWaterStack() const;
  bool CanSwapProvisionInStorage(int32_t indexFrom, int32_t indexTo) const;
  bool CanSendItemToProvisionStorage(int32_t stackIndex, int32_t storageId, int32_t fromStackIndex) const;
  bool CanSetItemAsProvision(int32_t stackIndex, const std::string& itemId) const {
    return CanSetItemAsProvision(itemId, TypeOfSlot(stackIndex));
  }
  bool CanSetItemAsProvision(const std::string& itemId, PetsProvisionType type) const;

  void SendItemInStorage(int32_t toStackIndex, int32_t fromStorageId, int32_t fromStackIndex);
  void SwapProvisionInStorage(int32_t indexFrom, int32_t indexTo);
  // Feeds or waters from a slot until the supply is full or the slot empty; false for an empty
  // slot or an item that is no provision of the type.
  bool ApplyProvisionFromStorage(PetsProvisionType type, int32_t index);
  void RemoveOneItemInStorage(int32_t index);

 private:
  int32_t StorageId() const { return state_->Provision ? state_->Provision->ProvisionStorageId : 0; }
  // The slot of the provision storage; none when the storage or slot is missing.
  const GameItemsStack* Slot(int32_t index) const;
  // Empty, or an item that is provision of the type.
  bool Fits(const GameItemsStack& stack, PetsProvisionType type) const;
  const PetsProvision* FindProvision(const std::string& itemId, PetsProvisionType type) const;

  PetsModuleState* state_;
  EventManager* events_;
  const IDefinitions* definitions_;
  StoragesModule* storages_;
  PetsProvisionController* provision_;
};

}  // namespace cairn
