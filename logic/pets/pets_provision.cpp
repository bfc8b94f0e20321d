/*
 * Keeps the pets' food and water and refills them from items. A supply is stored as an amount with
 * the time it was last charged, and the periods passed since then are subtracted when
 * UpdateProvision runs, not counted down one by one. The provision storage controller checks which
 * items may lie in the food and water slots and turns them into supply points through Add.
 * Capacities and consume times come from the enclosure parameters, so they are read anew at each
 * use. Add may go over the capacity, and UpdateSupplyByCapacity cuts the excess.
 */
#include "logic/pets/pets_provision.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/events/logic_events.h"
#include "core/random/argument_errors.h"
#include "logic/items/storage_events.h"
#include "logic/items/storages_module.h"
#include "logic/items/storages_operations.h"
#include "logic/pets/pets_controllers.h"

namespace cairn {

namespace {

constexpr int64_t kLongMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kLongMin = std::numeric_limits<int64_t>::min();

[[noreturn]] void Unsupported() { throw ArgumentError("type", "Not supported pets provision type"); }

// Only food and water have a supply. Without this check the two-way choices below would treat any
// other type, such as OnLocation, as water.
void CheckType(PetsProvisionType type) {
  if (type != PetsProvisionType::Food && type != PetsProvisionType::Water) Unsupported();
}

// A double's floor as a long, held to the long range (NaN gives 0).
int64_t FloorToLong(double value) {
  // NaN fails both range comparisons below and would reach the cast, which is undefined for it.
  if (std::isnan(value)) return 0;
  const double floored = std::floor(value);
  // The limit as a double is 2^63, one more than the largest long, so equality must already
  // saturate.
  if (floored >= 9.2233720368547758e18) return kLongMax;
  if (floored <= -9.2233720368547758e18) return kLongMin;
  return static_cast<int64_t>(floored);
}

// The limits are tested by subtraction on the far side, so the test itself cannot overflow.
int64_t SaturatingAdd(int64_t a, int64_t b) {
  if (b > 0 && a > kLongMax - b) return kLongMax;
  if (b < 0 && a < kLongMin - b) return kLongMin;
  return a + b;
}

// Expects operands that are not negative, as in Charge, where both are above zero. The early
// return for zero also keeps the division below valid.
int64_t SaturatingMul(int64_t a, int64_t b) {
  if (a == 0 || b == 0) return 0;
  if (a > kLongMax / b) return kLongMax;
  return a * b;
}

}  // namespace

// ---- the supplies ----

PetsProvisionState& PetsProvisionController::Provision() {
  // Creates the record on first use, so this is for callers that write; the queries go through
  // Stored() and treat a missing record as empty.
  if (!state_->Provision) state_->Provision.emplace();
  return *state_->Provision;
}

int32_t PetsProvisionController::GetCapacity(PetsProvisionType type) const {
  CheckType(type);
  return type == PetsProvisionType::Food ? parameters_->GetFoodCapacity() : parameters_->GetWaterCapacity();
}

int32_t PetsProvisionController::GetSupply(PetsProvisionType type) const {
  CheckType(type);
  const PetsProvisionState* p = Stored();
  if (p == nullptr) return 0;
  return type == PetsProvisionType::Food ? p->FoodSupply : p->WaterSupply;
}

// One empty supply is enough: food 40 with water 0 is a lack, and so is having no provision
// record.
bool PetsProvisionController::HasLackOfProvision() const {
  const PetsProvisionState* p = Stored();
  return p == nullptr || p->FoodSupply == 0 || p->WaterSupply == 0;
}

int32_t PetsProvisionController::GetConsumersCount() const { return storages_->GetPetsCountInEnclosure(); }

// Gives the time at which the supply reaches zero, or -1 when nobody eats. With supply 10, 3 pets
// and a period of 60 seconds, 10 / 3 rounds up to 4 periods, so the end is 240000 ms after the
// last update. Rounding up fits Charge: three periods eat 9 and the fourth takes the last unit.
int64_t PetsProvisionController::GetSupplyEndTime(PetsProvisionType type) const {
  CheckType(type);
  const int32_t n = GetConsumersCount();
  if (n <= 0) return -1;
  const PetsProvisionState* p = Stored();
  const bool food = type == PetsProvisionType::Food;
  const int32_t supply = p == nullptr ? 0 : (food ? p->FoodSupply : p->WaterSupply);
  const int64_t last = p == nullptr ? 0 : (food ? p->LastFoodUpdateTime : p->LastWaterUpdateTime);
  const int32_t period = food ? parameters_->GetFoodConsumeTime() : parameters_->GetWaterConsumeTime();
  const float periods = std::ceil(static_cast<float>(supply) / static_cast<float>(n));
  const double ms = std::round(static_cast<double>(period) * static_cast<double>(periods) * 1000.0);
  return SaturatingAdd(last, FloorToLong(ms));
}

int64_t PetsProvisionController::GetSupplyRemainsTime(PetsProvisionType type) const {
  const int64_t end = GetSupplyEndTime(type);
  // The -1 for no consumers must be passed on before the subtraction, or it would turn into 0 and
  // read as already run out.
  if (end == -1) return -1;
  return std::max<int64_t>(0, SaturatingAdd(end, -Now()));
}

bool PetsProvisionController::NeedConsume(int32_t supply, int64_t last, int32_t periodSeconds) const {
  // An empty supply has nothing to charge, so its old update time stays until Add restarts it.
  if (supply == 0) return false;
  // The comparison is strict: with a period of 60 seconds nothing is due at exactly 60.000
  // seconds, but it is at 60.001.
  return static_cast<double>(Now() - last) / 1000.0 > static_cast<double>(periodSeconds);
}

bool PetsProvisionController::NeedUpdateProvision() const {
  const PetsProvisionState* p = Stored();
  if (p == nullptr) return false;
  // Tested before the consumers, so a supply above a lowered capacity is cut even when no pet is
  // there to eat.
  if (p->FoodSupply > parameters_->GetFoodCapacity() || p->WaterSupply > parameters_->GetWaterCapacity()) return true;
  if (!HasConsumers()) return false;
  return NeedConsume(p->WaterSupply, p->LastWaterUpdateTime, parameters_->GetWaterConsumeTime()) ||
         NeedConsume(p->FoodSupply, p->LastFoodUpdateTime, parameters_->GetFoodConsumeTime());
}

// Charges whole periods only, writing through the references into the state. With supply 10, 3
// pets, a 60 second period and 150 seconds passed, k is 2, 6 units are eaten and 4 are left.
void PetsProvisionController::Charge(int32_t& supply, int64_t& last, int32_t capacity, int32_t periodSeconds) {
  const int32_t n = GetConsumersCount();
  if (n <= 0) return;
  const double period = static_cast<double>(periodSeconds) * 1000.0;
  // A last time in the future gives a negative quotient, which is held at 0 so that no supply is
  // added.
  const int64_t k = std::max<int64_t>(0, FloorToLong(static_cast<double>(Now() - last) / period));
  if (k == 0) return;
  // Eating more than twice the int range leaves nothing either way; bounding it keeps the
  // subtraction inside the long range.
  const int64_t eaten = std::min<int64_t>(SaturatingMul(n, k), int64_t{std::numeric_limits<int32_t>::max()} * 2);
  const int64_t left = int64_t{supply} - eaten;
  // std::clamp needs its lower bound not to exceed the upper one, so a negative capacity is raised
  // to 0.
  supply = static_cast<int32_t>(std::clamp<int64_t>(left, 0, std::max(capacity, 0)));
  // The time moves by the charged periods, not to the present, so a started period is not lost: of
  // 150 seconds, 120 are charged and 30 count towards the next charge.
  last = SaturatingAdd(last, FloorToLong(period * static_cast<double>(k)));
}

void PetsProvisionController::UpdateProvision() {
  const PetsProvisionState* p = Stored();
  if (p == nullptr) return;
  const int32_t foodCapacity = parameters_->GetFoodCapacity();
  const int32_t waterCapacity = parameters_->GetWaterCapacity();
  // The cut must come before the charge. With supply 120, capacity 100 and 30 eaten the result is
  // 70; charging first would leave 90.
  if (p->FoodSupply > foodCapacity || p->WaterSupply > waterCapacity) UpdateSupplyByCapacity();
  PetsProvisionState& s = Provision();
  if (NeedConsume(s.FoodSupply, s.LastFoodUpdateTime, parameters_->GetFoodConsumeTime())) {
    Charge(s.FoodSupply, s.LastFoodUpdateTime, foodCapacity, parameters_->GetFoodConsumeTime());
    events_->PushEvent(FoodSupplyChanged{});
  }
  if (NeedConsume(s.WaterSupply, s.LastWaterUpdateTime, parameters_->GetWaterConsumeTime())) {
    Charge(s.WaterSupply, s.LastWaterUpdateTime, waterCapacity, parameters_->GetWaterConsumeTime());
    events_->PushEvent(WaterSupplyChanged{});
  }
}

// Pushes no event itself, and creates the provision record if there is none.
void PetsProvisionController::UpdateSupplyByCapacity() {
  PetsProvisionState& s = Provision();
  s.FoodSupply = std::min(s.FoodSupply, parameters_->GetFoodCapacity());
  s.WaterSupply = std::min(s.WaterSupply, parameters_->GetWaterCapacity());
}

void PetsProvisionController::Add(PetsProvisionType type, int32_t amount) {
  CheckType(type);
  if (amount <= 0) return;
  PetsProvisionState& s = Provision();
  const bool food = type == PetsProvisionType::Food;
  int32_t& supply = food ? s.FoodSupply : s.WaterSupply;
  // Must be tested before the amount is added. Restarting the clock keeps the time the supply
  // stood empty from being charged against the new food or water.
  if (supply == 0) (food ? s.LastFoodUpdateTime : s.LastWaterUpdateTime) = Now();
  // Only a supply below its capacity grows, but the sum may pass it: 95 plus 20 at capacity 100
  // gives 115, to be cut later by UpdateSupplyByCapacity. The sum is made in 64 bits so it cannot
  // overflow before it is limited.
  if (supply < GetCapacity(type))
    supply = static_cast<int32_t>(std::min<int64_t>(int64_t{supply} + amount, std::numeric_limits<int32_t>::max()));
}

void PetsProvisionController::CheckSupplyTimeOnConsumers() {
  // With consumers present the times hold a started period, which resetting them would forgive.
  if (HasConsumers()) return;
  PetsProvisionState& s = Provision();
  s.LastWaterUpdateTime = Now();
  s.LastFoodUpdateTime = Now();
}

// ---- the provision storage ----

PetsProvisionType PetsProvisionStorageController::TypeOfSlot(int32_t index) {
  if (index == FOOD_STACK_INDEX) return PetsProvisionType::Food;
  if (index == WATER_STACK_INDEX) return PetsProvisionType::Water;
  // Any other slot gets a type that has no supply.
  return PetsProvisionType::OnLocation;
}

// Null stands for a missing storage or an index outside it. The pointer leads into the storage, so
// it is fetched again after the content changes.
const GameItemsStack* PetsProvisionStorageController::Slot(int32_t index) const {
  const IStorage* storage = storages_->GetById(StorageId());
  if (storage == nullptr || index < 0 || index >= static_cast<int32_t>(storage->GetAllElements().size())) return nullptr;
  return &storage->GetAt(index);
}

std::pair<int32_t, const GameItemsStack*> PetsProvisionStorageController::GetFoodStack() const {
  return {FOOD_STACK_INDEX, Slot(FOOD_STACK_INDEX)};
}

std::pair<int32_t, const GameItemsStack*> PetsProvisionStorageController::GetWaterStack() const {
  return {WATER_STACK_INDEX, Slot(WATER_STACK_INDEX)};
}

// Item and type must both match, so an item serves as food and as water only if it has a record
// for each; the first match wins.
const PetsProvision* PetsProvisionStorageController::FindProvision(const std::string& itemId,
                                                                   PetsProvisionType type) const {
  for (const PetsProvision* record : AllOrNone<PetsProvision>(*definitions_))
    if (record->ConsumableId == itemId && record->Type == type) return record;
  return nullptr;
}

bool PetsProvisionStorageController::CanSetItemAsProvision(const std::string& itemId, PetsProvisionType type) const {
  return FindProvision(itemId, type) != nullptr;
}

bool PetsProvisionStorageController::Fits(const GameItemsStack& stack, PetsProvisionType type) const {
  const auto id = stack.ItemId();
  // An empty stack fits any slot, which lets a swap with an empty slot pass.
  return stack.IsEmpty() || !id || CanSetItemAsProvision(std::string(*id), type);
}

bool PetsProvisionStorageController::CanSwapProvisionInStorage(int32_t indexFrom, int32_t indexTo) const {
  const IStorage* storage = storages_->GetById(StorageId());
  if (storage == nullptr) return false;
  const int32_t capacity = storage->GetMaxCapacity();
  if (indexFrom < 0 || indexTo < 0 || indexFrom >= capacity || indexTo >= capacity) return false;
  const GameItemsStack* from = Slot(indexFrom);
  const GameItemsStack* to = Slot(indexTo);
  // Each stack is tested against the type of the slot it would enter. Food cannot go to an empty
  // water slot unless its item also has a water record.
  return from != nullptr && to != nullptr && Fits(*from, TypeOfSlot(indexTo)) && Fits(*to, TypeOfSlot(indexFrom));
}

bool PetsProvisionStorageController::CanSendItemToProvisionStorage(int32_t stackIndex, int32_t storageId,
                                                                   int32_t fromStackIndex) const {
  if (stackIndex != FOOD_STACK_INDEX && stackIndex != WATER_STACK_INDEX) return false;
  if (Slot(stackIndex) == nullptr) return false;
  const IStorage* source = storages_->GetById(storageId);
  if (source == nullptr || fromStackIndex < 0 ||
      fromStackIndex >= static_cast<int32_t>(source->GetAllElements().size()))
    return false;
  return Fits(source->GetAt(fromStackIndex), TypeOfSlot(stackIndex));
}

// The check has found both storages, so the pointers can be dereferenced. Taking over is tried
// first, and the two stacks change places only when nothing could be taken.
void PetsProvisionStorageController::SendItemInStorage(int32_t toStackIndex, int32_t fromStorageId,
                                                       int32_t fromStackIndex) {
  if (!CanSendItemToProvisionStorage(toStackIndex, fromStorageId, fromStackIndex)) return;
  IStorage& source = *storages_->GetById(fromStorageId);
  IStorage& provision = *storages_->GetById(StorageId());
  if (StoragesOperations::TryTakeFromTo(source, fromStackIndex, provision, toStackIndex, *definitions_) == 0)
    StoragesOperations::Swap(source, fromStackIndex, provision, toStackIndex, *definitions_);
  events_->PushEvent(StorageChangeEvent{fromStorageId});
  events_->PushEvent(StorageChangeEvent{StorageId()});
}

// The same storage is source and target here, so one change event is enough.
void PetsProvisionStorageController::SwapProvisionInStorage(int32_t indexFrom, int32_t indexTo) {
  if (!CanSwapProvisionInStorage(indexFrom, indexTo)) return;
  IStorage& provision = *storages_->GetById(StorageId());
  if (StoragesOperations::TryTakeFromTo(provision, indexFrom, provision, indexTo, *definitions_) == 0)
    StoragesOperations::Swap(provision, indexFrom, provision, indexTo, *definitions_);
  events_->PushEvent(StorageChangeEvent{StorageId()});
}

// Uses up items from the slot while CanAdd allows it. True means that a fitting item was in the
// slot, even if the supply had no room for any of it.
bool PetsProvisionStorageController::ApplyProvisionFromStorage(PetsProvisionType type, int32_t index) {
  const GameItemsStack* stack = Slot(index);
  if (stack == nullptr || stack->IsEmpty() || !stack->ItemId()) return false;
  const PetsProvision* record = FindProvision(std::string(*stack->ItemId()), type);
  if (record == nullptr) return false;
  // The slot is read again after each removal, since the last item leaves it empty.
  for (const GameItemsStack* held = stack; held != nullptr && !held->IsEmpty() && provision_->CanAdd(type);
       held = Slot(index)) {
    provision_->Add(type, record->ScalePoints);
    RemoveOneItemInStorage(index);
  }
  // Drops whatever the last item brought above the capacity.
  provision_->UpdateSupplyByCapacity();
  events_->PushEvent(StorageChangeEvent{StorageId()});
  return true;
}

void PetsProvisionStorageController::RemoveOneItemInStorage(int32_t index) { storages_->RemoveOneAt(StorageId(), index); }

}  // namespace cairn
