#pragma once
// The player's motorcycle: per model its health, charge, bag and one-slot fuel storage; for the
// player which model is theirs, where it stands and whether they ride it. Fuel items burn into
// charge and charge turns back into fuel; trips on the global map spend charge.
//
// The two storages of a motorcycle are not registered with the storages module: they are reached
// through the motorcycle's id, and moves into and out of them are plain storage swaps.

#include <cstdint>
#include <memory>
#include <string>

#include "core/containers/dictionary.h"
#include "core/defs/definition.h"
#include "core/defs/definitions.h"
#include "core/defs/hashed_id.h"
#include "core/defs/item_defs.h"
#include "core/di/inject.h"
#include "core/events/event.h"
#include "core/events/event_manager.h"
#include "core/events/logic_events.h"
#include "core/logic/definitions_change_handler.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/records/record.h"
#include "core/records/value_types.h"
#include "logic/items/game_item_storage.h"

namespace cairn {

class StoragesModule;

class MotorcycleSettings final : public WithIdItemDef {
 public:
  std::string Icon;
  std::string PrefabName;
  int32_t MaxHealth = 0;
  int32_t MaxCharge = 0;
  int32_t StartCharge = 0;
  int32_t MaxSlots = 0;
  int32_t UnlockedSlots = 0;  // the bag's slots
  std::string FuelResourceId;
  int32_t ChargeInFuelUnit = 0;

  // Refuses a model whose maximum charge or health is not positive: the charge and health are
  // shown as shares of them.
  void CairnOnAfterDeserialize();

  CAIRN_DEFINITION(MotorcycleSettings, "CommonModules.MotorcycleSettings", (id, Id), (icon, Icon),
                   (prefabName, PrefabName), (maxHealth, MaxHealth), (maxCharge, MaxCharge),
                   (startCharge, StartCharge), (maxSlots, MaxSlots), (unlockedSlots, UnlockedSlots),
                   (fuelResourceId, FuelResourceId), (chargeInFuelUnit, ChargeInFuelUnit))
};

class MotorcycleConstants final : public ISingleDefinition {
 public:
  std::string PlayerMotorcycleID;  // the MotorcycleSettings of the player's motorcycle
  std::string PrebuildID;          // the motorbike factory's pre-build, read by the client
  List<std::string> FuelOfferInfo;

  CAIRN_DEFINITION(MotorcycleConstants, "CommonModules.MotorcycleConstants", (playerMotorcycleID, PlayerMotorcycleID),
                   (prebuildID, PrebuildID), (fuelOfferInfo, FuelOfferInfo))
};

struct MotorcycleState final : ModuleState<MotorcycleState> {
  int32_t Health = 0;
  int32_t Charge = 0;
  Nullable<GameItemStorage> BagInventory;
  Nullable<GameItemStorage> FuelInventory;

  CAIRN_RECORD(MotorcycleState, "CommonModules.MotorcycleState", Class, (0, Health), (1, Charge), (2, BagInventory),
               (3, FuelInventory))
};

struct MotorcycleModuleState final : ModuleState<MotorcycleModuleState> {
  Nullable<Dictionary<WithIdItemHashName, MotorcycleState>> MotorcycleStates;
  WithIdItemHashName PlayerMotorcycleID;  // 0: the player has none
  Nullable<std::string> PlayerMotorcycleLocationID;
  bool IsPlayerOnMotorcycle = false;

  CAIRN_RECORD(MotorcycleModuleState, "CommonModules.MotorcycleModuleState", Class, (0, MotorcycleStates),
               (1, PlayerMotorcycleID), (2, PlayerMotorcycleLocationID), (3, IsPlayerOnMotorcycle))
};

// Stands on the home location without a motorcycle; the models' states come with the first
// definitions change.
class MotorcycleModuleStateBuilder final : public StateBuilder<MotorcycleModuleState> {
 protected:
  std::shared_ptr<MotorcycleModuleState> GetDefaultState() override;
};

// Whenever the riding flag is set, also to the value it had.
struct CharacterChangeTransportStateEvent {
  bool OnTransport = false;
  CAIRN_EVENT(CharacterChangeTransportStateEvent, "CommonModules");
};

inline constexpr const char* kHomeLocationName = "home_location";

class MotorcycleModule final : public SerializableModuleBase<MotorcycleModuleState>,
                               public IDefinitionsChangeHandler {
 public:
  CAIRN_MODULE(MotorcycleModule, "CommonModules.MotorcycleModule");
  using CairnStateBuilder = MotorcycleModuleStateBuilder;
  using CairnInterfaces = di::Interfaces<IDefinitionsChangeHandler>;
  using CairnInject =
      di::Inject<std::shared_ptr<MotorcycleModuleState>, EventManager&, const IDefinitions&, StoragesModule&>;
  CAIRN_COMMANDS(CAIRN_COMMAND(TryChargeWithUnitFuel), CAIRN_COMMAND(SpendCharge), CAIRN_COMMAND(SetFullCharge),
                 CAIRN_COMMAND(TrySeparateBagElementStack), CAIRN_COMMAND(TryDischargeWithUnitFuel),
                 CAIRN_COMMAND(SetLowCharge), CAIRN_COMMAND(SetPlayerOnMotorcycleState), CAIRN_COMMAND(ApplyDamage),
                 CAIRN_COMMAND(SetPlayerMotorcycleLocation), CAIRN_COMMAND(CreatePlayerMotorcycle),
                 CAIRN_COMMAND(TryMoveFuelStorageElementToInventoryFirstFreeSlot),
                 CAIRN_COMMAND(MoveFuelStorageElementToBagStorage), CAIRN_COMMAND(MoveFuelStorageElementToInventory),
                 CAIRN_COMMAND(SwapBagStorageElements), CAIRN_COMMAND(TryMoveInventoryElementToBagStorageFirstFreeSlot),
                 CAIRN_COMMAND(TryMoveBagStorageElementToInventoryFirstFreeSlot), CAIRN_COMMAND(SetFullDischarge),
                 CAIRN_COMMAND(MoveInventoryElementToFuelStorage), CAIRN_COMMAND(MoveInventoryElementToBagStorage),
                 CAIRN_COMMAND(MoveBagStorageElementToInventory), CAIRN_COMMAND(SwapFuelStorageElements),
                 CAIRN_COMMAND(TryMoveInventoryElementToFuelStorageFirstFreeSlot), CAIRN_COMMAND(DeleteBagElement),
                 CAIRN_COMMAND(ResetTransportPositionOnGlobalMap), CAIRN_COMMAND(MoveBagStorageElementToFuelStorage),
                 CAIRN_COMMAND(TryGetFuelStack));

  MotorcycleModule(std::shared_ptr<MotorcycleModuleState> state, EventManager& events,
                   const IDefinitions& definitions, StoragesModule& storages);

  // Commands. Every one that takes a motorcycle id throws KeyNotFoundError for an id without a
  // state or without settings.
  void CreatePlayerMotorcycle();
  void SetPlayerMotorcycleLocation(const std::string& locationID);
  void SetPlayerOnMotorcycleState(bool value);
  // Sends the motorcycle home; nothing when it stands there already.
  void ResetTransportPositionOnGlobalMap();
  // Burns one fuel item into charge; false without fuel or at full charge.
  bool TryChargeWithUnitFuel(WithIdItemHashName motorcycleID);
  // Turns one fuel item's charge back into the item; false when the charge is short of it or the
  // fuel storage has no room for the item (its slot full, or holding something else).
  bool TryDischargeWithUnitFuel(WithIdItemHashName motorcycleID);
  bool SpendCharge(WithIdItemHashName motorcycleID, int32_t spendValue);
  void ApplyDamage(WithIdItemHashName motorcycleID, int32_t damageValue);
  void SetFullCharge(WithIdItemHashName motorcycleID);
  void SetLowCharge(WithIdItemHashName motorcycleID);
  void SetFullDischarge(WithIdItemHashName motorcycleID);
  // The first non-empty stack of the model's fuel in the fuel storage (a copy, as a command's
  // result travels); none for none.
  Nullable<GameItemsStack> TryGetFuelStack(WithIdItemHashName motorcycleID);
  bool TrySeparateBagElementStack(WithIdItemHashName motorcycleID, int32_t index);
  void DeleteBagElement(WithIdItemHashName motorcycleID, int32_t index);
  void SwapBagStorageElements(WithIdItemHashName motorcycleID, int32_t elementIndexFrom, int32_t elementIndexTo);
  void SwapFuelStorageElements(WithIdItemHashName motorcycleID, int32_t elementIndexFrom, int32_t elementIndexTo);
  void MoveBagStorageElementToFuelStorage(WithIdItemHashName motorcycleID, int32_t elementIndexFrom,
                                          int32_t elementIndexTo);
  // Only into an empty bag slot or one holding the fuel item.
  void MoveFuelStorageElementToBagStorage(WithIdItemHashName motorcycleID, int32_t elementIndexFrom,
                                          int32_t elementIndexTo);
  void MoveBagStorageElementToInventory(WithIdItemHashName motorcycleID, int32_t elementIndexFrom,
                                        int32_t storageIndexTo, int32_t elementIndexTo);
  void MoveFuelStorageElementToInventory(WithIdItemHashName motorcycleID, int32_t elementIndexFrom,
                                         int32_t storageIndexTo, int32_t elementIndexTo);
  void MoveInventoryElementToBagStorage(int32_t storageIndexFrom, int32_t elementIndexFrom,
                                        WithIdItemHashName motorcycleID, int32_t elementIndexTo);
  void MoveInventoryElementToFuelStorage(int32_t storageIndexFrom, int32_t elementIndexFrom,
                                         WithIdItemHashName motorcycleID, int32_t elementIndexTo);
  bool TryMoveBagStorageElementToInventoryFirstFreeSlot(WithIdItemHashName motorcycleID, int32_t elementIndexFrom);
  bool TryMoveFuelStorageElementToInventoryFirstFreeSlot(WithIdItemHashName motorcycleID, int32_t elementIndexFrom);
  bool TryMoveInventoryElementToBagStorageFirstFreeSlot(int32_t storageIndexFrom, int32_t elementIndexFrom,
                                                        WithIdItemHashName motorcycleID);
  bool TryMoveInventoryElementToFuelStorageFirstFreeSlot(int32_t storageIndexFrom, int32_t elementIndexFrom,
                                                         WithIdItemHashName motorcycleID);

  // For other modules, inside their commands.
  // Raised to at most MaxCharge / lowered to at least 0; both announce the change.
  void Charge(WithIdItemHashName motorcycleID, int32_t chargeValue);
  void Discharge(WithIdItemHashName motorcycleID, int32_t chargeValue);

  // Adds a state for every new model, drops those of removed models, keeps the others.
  void HandleDefsChange() override;

  // Direct reads.
  int32_t GetHealth(WithIdItemHashName motorcycleID) const { return Motorcycle(motorcycleID).Health; }
  int32_t GetChargeValue(WithIdItemHashName motorcycleID) const { return Motorcycle(motorcycleID).Charge; }
  WithIdItemHashName GetPlayerMotorcycleID() const { return State().PlayerMotorcycleID; }
  bool IsPlayerOnMotorcycle() const { return State().IsPlayerOnMotorcycle; }
  bool PlayerHasMotorcycle() const { return State().PlayerMotorcycleID.Value != 0; }
  bool IsPlayerMotorcycleOnLocation(const std::string& locationID) const {
    return State().PlayerMotorcycleLocationID == locationID;
  }
  bool IsFuel(WithIdItemHashName motorcycleID, const std::string& resourceID) const {
    return Settings(motorcycleID).FuelResourceId == resourceID;
  }
  // The motorcycle's own storages.
  GameItemStorage& GetBagInventoryStorage(WithIdItemHashName motorcycleID) const;
  GameItemStorage& GetFuelInventoryStorage(WithIdItemHashName motorcycleID) const;

 private:
  MotorcycleState& Motorcycle(WithIdItemHashName id) const;
  const MotorcycleSettings& Settings(WithIdItemHashName id) const;
  IStorage& PlayerStorage(int32_t storageIndex) const;
  const GameItemsStack* FindFuelStack(WithIdItemHashName id) const;
  void ChargeChanged() { events_->PushEvent(MotorcycleChargeChangedEvent{}); }

  EventManager* events_;
  const IDefinitions* definitions_;
  StoragesModule* storages_;
};

CAIRN_EXTERN_STATE_TYPE_ENTRY(MotorcycleState);
CAIRN_EXTERN_STATE_TYPE_ENTRY(MotorcycleModuleState);

}  // namespace cairn
