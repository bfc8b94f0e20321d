/*
 * Keeps the health, charge, bag and fuel storage of each defined motorcycle, plus which one is the
 * player's and where it stands. HandleDefsChange creates and removes the entries; the other
 * methods look them up by id hash and throw KeyNotFoundError when one is missing. Charge changes
 * go through a few methods that end in ChargeChanged, and fuel converts to charge and back one
 * unit at a time. Item moves all come down to StoragesOperations::Swap, and those that touch a
 * player storage also push a StorageChangeEvent.
 */
#include "logic/locations/motorcycle_module.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "logic/items/storage_events.h"
#include "logic/items/storages_module.h"
#include "logic/items/storages_operations.h"

namespace cairn {
namespace {

// The move into the target's first free slot; false when it has none.
template <class Move>
bool IntoFirstFreeSlot(const IStorage& target, Move move) {
  // A free index of -1 means the target is full, and then move is not called at all.
  const int32_t to = target.GetFreeStackIndex();
  if (to == -1) return false;
  move(to);
  return true;
}

}  // namespace

// The dictionary starts empty but present. No motorcycle is made here: HandleDefsChange adds them
// from the definitions.
std::shared_ptr<MotorcycleModuleState> MotorcycleModuleStateBuilder::GetDefaultState() {
  auto state = std::make_shared<MotorcycleModuleState>();
  state->MotorcycleStates.emplace();
  state->PlayerMotorcycleLocationID = kHomeLocationName;
  return state;
}

MotorcycleModule::MotorcycleModule(std::shared_ptr<MotorcycleModuleState> state, EventManager& events,
                                   const IDefinitions& definitions, StoragesModule& storages)
    : SerializableModuleBase(std::move(state)), events_(&events), definitions_(&definitions), storages_(&storages) {
  if (!State().MotorcycleStates) return;
  // Storages that came with the state need the definitions set before use. Those made later in
  // HandleDefsChange get them from CreateByCapacity.
  for (auto entry : *State().MotorcycleStates) {
    if (entry.Value.BagInventory) entry.Value.BagInventory->SetDefs(definitions_);
    if (entry.Value.FuelInventory) entry.Value.FuelInventory->SetDefs(definitions_);
  }
}

// Both limits must be at least 1, so a motorcycle created or fully charged from these settings
// never starts at a maximum of zero.
void MotorcycleSettings::CairnOnAfterDeserialize() {
  if (MaxCharge <= 0) throw std::invalid_argument("maxCharge " + std::to_string(MaxCharge) + " is not positive");
  if (MaxHealth <= 0) throw std::invalid_argument("maxHealth " + std::to_string(MaxHealth) + " is not positive");
}

// A state without the dictionary counts as an unknown id. The reference points into the state
// itself, so callers change the stored motorcycle through it even though this method is const; it
// must not be kept past a removal of the entry.
MotorcycleState& MotorcycleModule::Motorcycle(WithIdItemHashName id) const {
  MotorcycleState* found = State().MotorcycleStates ? State().MotorcycleStates->Find(id) : nullptr;
  if (found == nullptr) throw KeyNotFoundError("no motorcycle has the id hash " + std::to_string(id.Value));
  return *found;
}

const MotorcycleSettings& MotorcycleModule::Settings(WithIdItemHashName id) const {
  const MotorcycleSettings* settings = nullptr;
  if (!definitions_->TryGetValue(id.Value, settings))
    throw KeyNotFoundError("no motorcycle settings have the id hash " + std::to_string(id.Value));
  return *settings;
}

// Unlike an empty bag, a missing one is an error: the same exception type covers an unknown
// motorcycle and an entry without the storage.
GameItemStorage& MotorcycleModule::GetBagInventoryStorage(WithIdItemHashName motorcycleID) const {
  MotorcycleState& motorcycle = Motorcycle(motorcycleID);
  if (!motorcycle.BagInventory) throw KeyNotFoundError("the motorcycle has no bag storage");
  return *motorcycle.BagInventory;
}

GameItemStorage& MotorcycleModule::GetFuelInventoryStorage(WithIdItemHashName motorcycleID) const {
  MotorcycleState& motorcycle = Motorcycle(motorcycleID);
  if (!motorcycle.FuelInventory) throw KeyNotFoundError("the motorcycle has no fuel storage");
  return *motorcycle.FuelInventory;
}

// Despite the parameter's name, the value is a storage id for GetById, not a position in a list.
IStorage& MotorcycleModule::PlayerStorage(int32_t storageIndex) const {
  IStorage* storage = storages_->GetById(storageIndex);
  if (storage == nullptr) throw KeyNotFoundError("no storage has the id " + std::to_string(storageIndex));
  return *storage;
}

void MotorcycleModule::HandleDefsChange() {
  if (!State().MotorcycleStates) State().MotorcycleStates.emplace();
  auto& states = *State().MotorcycleStates;
  for (const MotorcycleSettings* settings : AllOrNone<MotorcycleSettings>(*definitions_)) {
    const WithIdItemHashName id(settings->Id);
    // Known motorcycles keep their state untouched, so a new MaxHealth, StartCharge or
    // UnlockedSlots in the definitions shapes only entries created afterwards.
    if (states.ContainsKey(id)) continue;
    MotorcycleState motorcycle;
    motorcycle.Health = settings->MaxHealth;
    motorcycle.Charge = settings->StartCharge;
    motorcycle.BagInventory = GameItemStorage::CreateByCapacity(definitions_, settings->UnlockedSlots);
    // The fuel storage has a single slot. The fuel conversions and the first-free-slot move into
    // it depend on this.
    motorcycle.FuelInventory = GameItemStorage::CreateByCapacity(definitions_, 1);
    states.Add(id, std::move(motorcycle));
  }
  // The ids to drop are collected first, so that the dictionary is not changed while it is being
  // walked. Removing an entry discards its bag and fuel contents with it.
  std::vector<WithIdItemHashName> gone;
  for (auto entry : states) {
    const MotorcycleSettings* settings = nullptr;
    if (!definitions_->TryGetValue(entry.Key.Value, settings)) gone.push_back(entry.Key);
  }
  for (const WithIdItemHashName& id : gone) states.Remove(id);
}

// Only picks the player's motorcycle by the id in the constants. Its state entry comes from
// HandleDefsChange, and until that exists the lookups by this id throw.
void MotorcycleModule::CreatePlayerMotorcycle() {
  State().PlayerMotorcycleID = WithIdItemHashName(definitions_->Get<MotorcycleConstants>().PlayerMotorcycleID);
}

void MotorcycleModule::SetPlayerMotorcycleLocation(const std::string& locationID) {
  State().PlayerMotorcycleLocationID = locationID;
}

// The event goes out on every call, also when the value is the same as before.
void MotorcycleModule::SetPlayerOnMotorcycleState(bool value) {
  State().IsPlayerOnMotorcycle = value;
  events_->PushEvent(CharacterChangeTransportStateEvent{value});
}

void MotorcycleModule::ResetTransportPositionOnGlobalMap() {
  // Already at home means nothing changes and no event is pushed. Otherwise the location is
  // updated first, so that it is already home when the transport and return events are pushed.
  if (IsPlayerMotorcycleOnLocation(kHomeLocationName)) return;
  State().PlayerMotorcycleLocationID = kHomeLocationName;
  SetPlayerOnMotorcycleState(false);
  events_->PushEvent(ReturnPlayerMotorcycleOnHomeEvent{});
}

void MotorcycleModule::Charge(WithIdItemHashName motorcycleID, int32_t chargeValue) {
  MotorcycleState& motorcycle = Motorcycle(motorcycleID);
  const int32_t max = Settings(motorcycleID).MaxCharge;
  // Added in 64 bits so that a large chargeValue cannot overflow before the cap applies. With
  // Charge 90, MaxCharge 100 and a chargeValue of 20, the sum 110 is stored as 100.
  const int64_t charged = static_cast<int64_t>(motorcycle.Charge) + chargeValue;
  motorcycle.Charge = charged > max ? max : static_cast<int32_t>(charged);
  ChargeChanged();
}

void MotorcycleModule::Discharge(WithIdItemHashName motorcycleID, int32_t chargeValue) {
  MotorcycleState& motorcycle = Motorcycle(motorcycleID);
  // The mirror of Charge, with zero as the floor: 5 minus 8 gives -3, stored as 0. Callers that
  // must not lose the shortfall check the charge first, as SpendCharge and
  // TryDischargeWithUnitFuel do.
  const int64_t left = static_cast<int64_t>(motorcycle.Charge) - chargeValue;
  motorcycle.Charge = left < 0 ? 0 : static_cast<int32_t>(left);
  ChargeChanged();
}

// Empty slots are skipped before the hash is compared, and another item in the slot is not taken
// for fuel. The pointer leads into the storage's own stacks, so it must not be used after the
// storage changes.
const GameItemsStack* MotorcycleModule::FindFuelStack(WithIdItemHashName id) const {
  const GameItemHashName fuel(Settings(id).FuelResourceId);
  for (const GameItemsStack& stack : GetFuelInventoryStorage(id).Stacks)
    if (!stack.IsEmpty() && stack.ItemHash == fuel) return &stack;
  return nullptr;
}

// Returns a copy, so the caller's stack stays as it was when the storage changes later.
Nullable<GameItemsStack> MotorcycleModule::TryGetFuelStack(WithIdItemHashName motorcycleID) {
  const GameItemsStack* stack = FindFuelStack(motorcycleID);
  if (stack == nullptr) return std::nullopt;
  return *stack;
}

bool MotorcycleModule::TryChargeWithUnitFuel(WithIdItemHashName motorcycleID) {
  const GameItemsStack* fuel = FindFuelStack(motorcycleID);
  const MotorcycleSettings& settings = Settings(motorcycleID);
  // Any charge below the maximum is enough to go on, and a whole unit is spent even if only part
  // of it fits. With Charge 95, MaxCharge 100 and 20 per unit, the charge becomes 100 and one fuel
  // item is removed.
  if (fuel == nullptr || Motorcycle(motorcycleID).Charge >= settings.MaxCharge) return false;
  Charge(motorcycleID, settings.ChargeInFuelUnit);
  GetFuelInventoryStorage(motorcycleID).Remove(settings.FuelResourceId, 1);
  return true;
}

bool MotorcycleModule::TryDischargeWithUnitFuel(WithIdItemHashName motorcycleID) {
  const GameItemsStack* fuel = FindFuelStack(motorcycleID);
  // A full fuel stack has no room for the unit that would come back.
  if (fuel != nullptr && fuel->IsFilled()) return false;
  const MotorcycleSettings& settings = Settings(motorcycleID);
  // A whole unit of charge is required because Discharge stops at zero: with 15 left and 20 per
  // unit, going on would give a full fuel item for less than its worth.
  if (Motorcycle(motorcycleID).Charge < settings.ChargeInFuelUnit) return false;
  // Another item in the only slot leaves no room for the fuel: the charge would be lost.
  GameItemStorage& storage = GetFuelInventoryStorage(motorcycleID);
  if (storage.GetItemCountCanBeStoraged(settings.FuelResourceId) < 1) return false;
  Discharge(motorcycleID, settings.ChargeInFuelUnit);
  storage.Add(settings.FuelResourceId, 1, 0, 1.0f);
  return true;
}

bool MotorcycleModule::SpendCharge(WithIdItemHashName motorcycleID, int32_t spendValue) {
  // All or nothing: with Charge 10 and a spendValue of 12 the answer is false and the charge stays
  // 10. Spending exactly what is left is allowed.
  if (Motorcycle(motorcycleID).Charge < spendValue) return false;
  Discharge(motorcycleID, spendValue);
  return true;
}

void MotorcycleModule::ApplyDamage(WithIdItemHashName motorcycleID, int32_t damageValue) {
  MotorcycleState& motorcycle = Motorcycle(motorcycleID);
  // Subtracted as unsigned because signed overflow is undefined in C++, while this wraps. Health
  // has no floor here: 10 minus 15 stores -5.
  motorcycle.Health = static_cast<int32_t>(static_cast<uint32_t>(motorcycle.Health) - static_cast<uint32_t>(damageValue));
}

void MotorcycleModule::SetFullCharge(WithIdItemHashName motorcycleID) {
  Motorcycle(motorcycleID).Charge = Settings(motorcycleID).MaxCharge;
  ChargeChanged();
}

void MotorcycleModule::SetLowCharge(WithIdItemHashName motorcycleID) {
  // A twentieth of the maximum, rounded down by the integer division: 100 gives 5, 50 gives 2, and
  // any maximum below 20 gives 0.
  Motorcycle(motorcycleID).Charge = Settings(motorcycleID).MaxCharge / 20;
  ChargeChanged();
}

// The settings are looked up only for the exception, so an id without settings throws before
// ChargeChanged is reached.
void MotorcycleModule::SetFullDischarge(WithIdItemHashName motorcycleID) {
  Motorcycle(motorcycleID).Charge = 0;
  (void)Settings(motorcycleID);
  ChargeChanged();
}

bool MotorcycleModule::TrySeparateBagElementStack(WithIdItemHashName motorcycleID, int32_t index) {
  GameItemStorage& bag = GetBagInventoryStorage(motorcycleID);
  // The index is checked against the list of stacks as well as the capacity, since GetAt must not
  // be asked for a stack that is not there. With a capacity of 5 and 2 stacks, index 3 answers
  // false.
  if (index < 0 || index >= bag.GetMaxCapacity() || index >= static_cast<int32_t>(bag.Stacks.size())) return false;
  // A split needs at least two items and a free slot for the part taken off.
  if (bag.GetAt(index).Count <= 1 || bag.GetFreeStackIndex() == -1) return false;
  bag.Separate(index);
  return true;
}

void MotorcycleModule::DeleteBagElement(WithIdItemHashName motorcycleID, int32_t index) {
  GetBagInventoryStorage(motorcycleID).RemoveAt(index, false);
}

void MotorcycleModule::SwapBagStorageElements(WithIdItemHashName motorcycleID, int32_t elementIndexFrom,
                                              int32_t elementIndexTo) {
  GameItemStorage& bag = GetBagInventoryStorage(motorcycleID);
  // The bag is both source and target, so this reorders items inside it. No StorageChangeEvent
  // follows, as no player storage is involved.
  StoragesOperations::Swap(bag, elementIndexFrom, bag, elementIndexTo, *definitions_);
}

void MotorcycleModule::SwapFuelStorageElements(WithIdItemHashName motorcycleID, int32_t elementIndexFrom,
                                               int32_t elementIndexTo) {
  GameItemStorage& fuel = GetFuelInventoryStorage(motorcycleID);
  StoragesOperations::Swap(fuel, elementIndexFrom, fuel, elementIndexTo, *definitions_);
}

void MotorcycleModule::MoveBagStorageElementToFuelStorage(WithIdItemHashName motorcycleID, int32_t elementIndexFrom,
                                                          int32_t elementIndexTo) {
  StoragesOperations::Swap(GetBagInventoryStorage(motorcycleID), elementIndexFrom,
                           GetFuelInventoryStorage(motorcycleID), elementIndexTo, *definitions_);
}

void MotorcycleModule::MoveFuelStorageElementToBagStorage(WithIdItemHashName motorcycleID, int32_t elementIndexFrom,
                                                          int32_t elementIndexTo) {
  GameItemStorage& bag = GetBagInventoryStorage(motorcycleID);
  const GameItemsStack& target = bag.GetAt(elementIndexTo);
  // A swap sends the target slot's item back into the fuel slot, so the target must be empty or
  // hold this motorcycle's fuel. Anything else ends the move silently, with both storages
  // unchanged.
  if (!target.IsEmpty() && target.ItemHash != GameItemHashName(Settings(motorcycleID).FuelResourceId)) return;
  StoragesOperations::Swap(GetFuelInventoryStorage(motorcycleID), elementIndexFrom, bag, elementIndexTo,
                           *definitions_);
}

void MotorcycleModule::MoveBagStorageElementToInventory(WithIdItemHashName motorcycleID, int32_t elementIndexFrom,
                                                        int32_t storageIndexTo, int32_t elementIndexTo) {
  StoragesOperations::Swap(GetBagInventoryStorage(motorcycleID), elementIndexFrom, PlayerStorage(storageIndexTo),
                           elementIndexTo, *definitions_);
  // The event carries the id of the player's storage, the only side of the move that has one here.
  // In the moves out of the inventory that is the source storage instead.
  events_->PushEvent(StorageChangeEvent{storageIndexTo});
}

void MotorcycleModule::MoveFuelStorageElementToInventory(WithIdItemHashName motorcycleID, int32_t elementIndexFrom,
                                                         int32_t storageIndexTo, int32_t elementIndexTo) {
  StoragesOperations::Swap(GetFuelInventoryStorage(motorcycleID), elementIndexFrom, PlayerStorage(storageIndexTo),
                           elementIndexTo, *definitions_);
  events_->PushEvent(StorageChangeEvent{storageIndexTo});
}

void MotorcycleModule::MoveInventoryElementToBagStorage(int32_t storageIndexFrom, int32_t elementIndexFrom,
                                                        WithIdItemHashName motorcycleID, int32_t elementIndexTo) {
  StoragesOperations::Swap(PlayerStorage(storageIndexFrom), elementIndexFrom, GetBagInventoryStorage(motorcycleID),
                           elementIndexTo, *definitions_);
  events_->PushEvent(StorageChangeEvent{storageIndexFrom});
}

void MotorcycleModule::MoveInventoryElementToFuelStorage(int32_t storageIndexFrom, int32_t elementIndexFrom,
                                                         WithIdItemHashName motorcycleID, int32_t elementIndexTo) {
  StoragesOperations::Swap(PlayerStorage(storageIndexFrom), elementIndexFrom, GetFuelInventoryStorage(motorcycleID),
                           elementIndexTo, *definitions_);
  events_->PushEvent(StorageChangeEvent{storageIndexFrom});
}

bool MotorcycleModule::TryMoveBagStorageElementToInventoryFirstFreeSlot(WithIdItemHashName motorcycleID,
                                                                        int32_t elementIndexFrom) {
  // The slot is searched in the player inventory only. As the target slot is free, the swap has
  // nothing to bring back into the bag. True means a slot was found and the move was called; the
  // outcome of the swap itself is not reported.
  return IntoFirstFreeSlot(PlayerStorage(StoragesModule::PlayerInventoryId), [&](int32_t to) {
    MoveBagStorageElementToInventory(motorcycleID, elementIndexFrom, StoragesModule::PlayerInventoryId, to);
  });
}

bool MotorcycleModule::TryMoveFuelStorageElementToInventoryFirstFreeSlot(WithIdItemHashName motorcycleID,
                                                                         int32_t elementIndexFrom) {
  return IntoFirstFreeSlot(PlayerStorage(StoragesModule::PlayerInventoryId), [&](int32_t to) {
    MoveFuelStorageElementToInventory(motorcycleID, elementIndexFrom, StoragesModule::PlayerInventoryId, to);
  });
}

bool MotorcycleModule::TryMoveInventoryElementToBagStorageFirstFreeSlot(int32_t storageIndexFrom,
                                                                        int32_t elementIndexFrom,
                                                                        WithIdItemHashName motorcycleID) {
  // The target is checked first: with a full bag the answer is false before storageIndexFrom is
  // looked up, so an unknown source storage throws only when there is room.
  return IntoFirstFreeSlot(GetBagInventoryStorage(motorcycleID), [&](int32_t to) {
    MoveInventoryElementToBagStorage(storageIndexFrom, elementIndexFrom, motorcycleID, to);
  });
}

bool MotorcycleModule::TryMoveInventoryElementToFuelStorageFirstFreeSlot(int32_t storageIndexFrom,
                                                                         int32_t elementIndexFrom,
                                                                         WithIdItemHashName motorcycleID) {
  // With a single fuel slot this works only while that slot is empty. To add to fuel already
  // there, the caller has to name the slot through MoveInventoryElementToFuelStorage.
  return IntoFirstFreeSlot(GetFuelInventoryStorage(motorcycleID), [&](int32_t to) {
    MoveInventoryElementToFuelStorage(storageIndexFrom, elementIndexFrom, motorcycleID, to);
  });
}

CAIRN_STATE_TYPE_ENTRY(MotorcycleState);
CAIRN_STATE_TYPE_ENTRY(MotorcycleModuleState);

}  // namespace cairn
