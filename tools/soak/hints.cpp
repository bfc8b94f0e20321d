#include "tools/soak/hints.h"

#include <algorithm>

#include "logic/building/building_module.h"
#include "logic/commerce/resources_trader_module.h"
#include "logic/commerce/shop_defs.h"
#include "logic/commerce/special_offer_module.h"
#include "logic/commerce/trader_defs.h"
#include "logic/items/drop_defs.h"
#include "logic/items/storages_module.h"
#include "logic/locations/island_maps.h"
#include "logic/survival/buff_defs.h"
#include "logic/locations/location_defs.h"
#include "logic/locations/locations_generator_module.h"
#include "logic/locations/motorcycle_module.h"
#include "logic/locations/spawn_trigger_module.h"
#include "logic/progression/quest_defs.h"

namespace cairn::soak {
namespace {

template <class F>
struct OwnerOf;
template <class C, class V>
struct OwnerOf<V C::*> {
  using Type = C;
};

// The ids of the records of class C.
template <class C>
HintValues IdsOf(HintContext& context) {
  return {context.Source.IdsOf<C>(), {}};
}

// The distinct values of one text field over the records of class C.
template <auto Field>
HintValues FieldOf(HintContext& context) {
  using C = typename OwnerOf<decltype(Field)>::Type;
  HintValues out;
  for (const C* record : AllOrNone<C>(context.Defs)) {
    const std::string& value = record->*Field;
    if (std::find(out.Texts.begin(), out.Texts.end(), value) == out.Texts.end()) out.Texts.push_back(value);
  }
  return out;
}

// The state of module M in the first core, read only.
template <class M>
const typename M::StateType& StateOf(HintContext& context) {
  return static_cast<const typename M::StateType&>(context.Core.Get<M>()->ModuleState());
}

// The triggers that fired and have not been spent: only their waves can spawn.
HintValues FiredTriggers(HintContext& context) {
  HintValues out;
  if (const auto& data = StateOf<SpawnTriggerModule>(context).TriggersData) {
    for (const auto& entry : *data) out.Texts.push_back(entry.Key);
  }
  return out;
}

// The ids of the storages there are, and the slots of the largest: a storage's commands take
// both as plain numbers.
HintValues StoragesAndSlots(HintContext& context) {
  HintValues out;
  size_t slots = 0;
  for (const auto& entry : StateOf<StoragesModule>(context).Storages) {
    out.Numbers.push_back(entry.Key);
    slots = std::max(slots, entry.Value.Stacks.size());
  }
  for (size_t i = 0; i < slots; ++i) out.Numbers.push_back(static_cast<int64_t>(i));
  return out;
}

// The slots of a motorcycle's fuel storage (the first model's: all have one size).
HintValues FuelSlots(HintContext& context) {
  HintValues out;
  const auto& motorcycles = StateOf<MotorcycleModule>(context).MotorcycleStates;
  if (motorcycles && motorcycles->Count() > 0 && motorcycles->begin()->Value.FuelInventory) {
    const size_t slots = motorcycles->begin()->Value.FuelInventory->Stacks.size();
    for (size_t i = 0; i < slots; ++i) out.Numbers.push_back(static_cast<int64_t>(i));
  }
  return out;
}

// The slots of the resources traders' storages that hold a stack to split.
HintValues TraderStacksToSplit(HintContext& context) {
  HintValues out;
  for (const auto& entry : StateOf<ResourcesTraderModule>(context).TraderTypeStates) {
    const auto& stacks = entry.Value.Inventory.Stacks;
    for (size_t i = 0; i < stacks.size(); ++i) {
      if (!stacks[i].IsEmpty() && stacks[i].Count > 1) out.Numbers.push_back(static_cast<int64_t>(i));
    }
  }
  return out;
}

// The slots of the player's inventory that hold two or more units of a resource the traders
// take as payment.
HintValues TradedResourceSlots(HintContext& context) {
  HintValues out;
  std::vector<GameItemHashName> taken;
  for (const ResourcesTraderConversionRate* rate : AllOrNone<ResourcesTraderConversionRate>(context.Defs))
    taken.emplace_back(rate->ResourceId);
  const auto* inventory = StateOf<StoragesModule>(context).Storages.Find(StoragesModule::PlayerInventoryId);
  if (inventory == nullptr) return out;
  for (size_t i = 0; i < inventory->Stacks.size(); ++i) {
    const GameItemsStack& stack = inventory->Stacks[i];
    if (stack.Count > 1 && std::find(taken.begin(), taken.end(), stack.ItemHash) != taken.end())
      out.Numbers.push_back(static_cast<int64_t>(i));
  }
  return out;
}

HintValues TradedResources(HintContext& context) {
  HintValues out;
  for (const ResourcesTraderConversionRate* rate : AllOrNone<ResourcesTraderConversionRate>(context.Defs))
    out.Texts.push_back(rate->ResourceId);
  return out;
}

HintValues AFewUnits(HintContext&) { return {{}, {2, 3, 5, 10}}; }
HintValues NoneCollected(HintContext&) { return {{}, {0}}; }

HintValues PlayerInventory(HintContext&) { return {{}, {StoragesModule::PlayerInventoryId}}; }

// The slots of the player's inventory that hold at least least units of an item.
template <int32_t least>
HintValues PlayerSlotsHolding(HintContext& context) {
  HintValues out;
  const auto* inventory = StateOf<StoragesModule>(context).Storages.Find(StoragesModule::PlayerInventoryId);
  if (inventory == nullptr) return out;
  for (size_t i = 0; i < inventory->Stacks.size(); ++i) {
    if (!inventory->Stacks[i].IsEmpty() && inventory->Stacks[i].Count >= least) out.Numbers.push_back(static_cast<int64_t>(i));
  }
  return out;
}

// The slots of a resources trader's storage (all have one size).
HintValues TraderSlots(HintContext& context) {
  HintValues out;
  const auto& traders = StateOf<ResourcesTraderModule>(context).TraderTypeStates;
  if (traders.Count() == 0) return out;
  for (size_t i = 0; i < traders.begin()->Value.Inventory.Stacks.size(); ++i) out.Numbers.push_back(static_cast<int64_t>(i));
  return out;
}

// The building regions there are states for.
HintValues FoundationRegions(HintContext& context) {
  HintValues out;
  for (const auto& entry : StateOf<BuildingModule>(context).FoundationStates) out.Texts.push_back(entry.Key);
  return out;
}

// The locations generated so far: only they can be entered, opened or closed.
HintValues GeneratedLocations(HintContext& context) {
  HintValues out;
  const auto& states = StateOf<LocationsGeneratorModule>(context).LocationStates;
  if (!states) return out;
  for (const std::string& id : context.Source.IdsOf<Location>()) {
    if (states->ContainsKey(LocationItemHashName(id))) out.Texts.push_back(id);
  }
  return out;
}

template <class P>
std::type_index TypeOf() {
  return std::type_index(typeid(P));
}

}  // namespace

std::span<const ParameterHint> ParameterHints() {
  static const std::vector<ParameterHint> hints = {
      // A drop is named by its root rows' drop id, a field: the rows have no id of their own.
      {"CommonModules.DropModule.GetDrop", 0, TypeOf<void>(), FieldOf<&RootDiceDef::DropId>},
      {"CommonModules.ItemsTradeModule.RegisterTrade", 0, TypeOf<void>(), FieldOf<&RootDiceDef::DropId>},
      // Every record id a motorcycle command takes names a motorcycle model.
      {"CommonModules.MotorcycleModule.", kEveryParameter, TypeOf<WithIdItemHashName>(), IdsOf<MotorcycleSettings>},
      // The fuel storage has a slot or few: its indices, where a command takes one.
      {"CommonModules.MotorcycleModule.MoveFuelStorageElementToInventory", 1, TypeOf<void>(), FuelSlots},
      {"CommonModules.MotorcycleModule.MoveInventoryElementToFuelStorage", 3, TypeOf<void>(), FuelSlots},
      {"CommonModules.MotorcycleModule.SwapFuelStorageElements", 1, TypeOf<void>(), FuelSlots},
      {"CommonModules.MotorcycleModule.SwapFuelStorageElements", 2, TypeOf<void>(), FuelSlots},
      {"CommonModules.MotorcycleModule.MoveBagStorageElementToFuelStorage", 2, TypeOf<void>(), FuelSlots},
      {"CommonModules.MotorcycleModule.MoveFuelStorageElementToBagStorage", 1, TypeOf<void>(), FuelSlots},
      {"CommonModules.MotorcycleModule.TryMoveFuelStorageElementToInventoryFirstFreeSlot", 1, TypeOf<void>(),
       FuelSlots},
      // Storage ids and slot indices are plain numbers wherever items move between storages.
      {"CommonModules.MotorcycleModule.", kEveryParameter, TypeOf<int32_t>(), StoragesAndSlots, 0.6},
      // A stack is split or moved whole from a slot that holds one: the player's inventory's.
      {"CommonModules.StoragesModule.Separate", 0, TypeOf<void>(), PlayerInventory, 0.6},
      {"CommonModules.StoragesModule.Separate", 1, TypeOf<void>(), PlayerSlotsHolding<2>},
      {"CommonModules.StoragesModule.AddFrom", 0, TypeOf<void>(), PlayerInventory, 0.6},
      {"CommonModules.StoragesModule.AddFrom", 2, TypeOf<void>(), PlayerSlotsHolding<1>},
      // Now and then a few units of a resource the traders take, to pay them with.
      {"CommonModules.StoragesModule.Add", 1, TypeOf<void>(), TradedResources, 0.3},
      {"CommonModules.StoragesModule.Add", 2, TypeOf<void>(), AFewUnits, 0.5},
      {"CommonModules.StoragesModule.Add", 3, TypeOf<void>(), NoneCollected, 0.5},
      {"CommonModules.StoragesModule.", kEveryParameter, TypeOf<int32_t>(), StoragesAndSlots, 0.6},
      {"CommonModules.ItemsTradeModule.AddItemsFromStorage", kEveryParameter, TypeOf<int32_t>(), StoragesAndSlots,
       0.6},
      {"CommonModules.ResourcesTraderModule.Separate", 1, TypeOf<void>(), TraderStacksToSplit},
      {"CommonModules.ResourcesTraderModule.SwapFromStorage", 0, TypeOf<void>(), PlayerInventory},
      {"CommonModules.ResourcesTraderModule.SwapFromStorage", 1, TypeOf<void>(), TradedResourceSlots},
      {"CommonModules.ResourcesTraderModule.SwapFromStorage", 3, TypeOf<void>(), TraderSlots},
      {"CommonModules.ResourcesTraderModule.Swap", kEveryParameter, TypeOf<int32_t>(), TraderSlots},
      {"CommonModules.ResourcesTraderModule.MoveToStorage", 0, TypeOf<void>(), PlayerInventory},
      {"CommonModules.ResourcesTraderModule.MoveToStorage", 3, TypeOf<void>(), TraderSlots},
      {"CommonModules.ResourcesTraderModule.", kEveryParameter, TypeOf<int32_t>(), StoragesAndSlots, 0.6},
      {"CommonModules.BuildingModule.", 0, TypeOf<std::string>(), FoundationRegions},
      {"CommonModules.LocationsGeneratorModule.", kEveryParameter, TypeOf<std::string>(), GeneratedLocations},
      {"CommonModules.LocationObjectsModule.CreateIslandInfo", 0, TypeOf<void>(), IdsOf<Location>},
      {"CommonModules.LocationObjectsModule.CheckProcessActivator", 0, TypeOf<void>(), IdsOf<LocationObjectsMapDef>},
      {"CommonModules.LocationObjectsModule.CheckProcessDeactivator", 0, TypeOf<void>(), IdsOf<LocationObjectsMapDef>},
      {"CommonModules.BuffsModule.", kEveryParameter, TypeOf<WithIdItemHashName>(), IdsOf<Buff>},
      {"CommonModules.QuestModule.", kEveryParameter, TypeOf<std::string>(), IdsOf<QuestConfig>},
      // A resources trader's commands name its type, as a hashed id or as a text.
      {"CommonModules.ResourcesTraderModule.", kEveryParameter, TypeOf<WithIdItemHashName>(),
       IdsOf<ResourcesTraderType>},
      {"CommonModules.ResourcesTraderModule.", 0, TypeOf<std::string>(), IdsOf<ResourcesTraderType>},
      {"CommonModules.ResourcesTraderModule.ProcessPurchase", 1, TypeOf<void>(), IdsOf<ResourcesTradersGoods>},
      {"CommonModules.SpawnTriggerModule.SpawnEnemies", 0, TypeOf<void>(), FiredTriggers},
      {"CommonModules.SpawnTriggerModule.SpawnEnemies", 1, TypeOf<void>(), IdsOf<SpawnTriggerWave>},
      {"CommonModules.SpawnTriggerModule.", kEveryParameter, TypeOf<std::string>(), IdsOf<SpawnTrigger>},
      {"CommonModules.SpecialOfferModule.", kEveryParameter, TypeOf<std::string>(), IdsOf<SpecialOfferConfig>},
      {"CommonModules.SpecialOfferTriggersModule.ProcessTrigger", 0, TypeOf<void>(),
       IdsOf<SpecialOfferTriggersConfig>},
  };
  return hints;
}

std::span<const Prerequisite> Prerequisites() {
  static const std::vector<Prerequisite> prerequisites = {
      {"CommonModules.SpawnTriggerModule.SpawnEnemies", "CommonModules.SpawnTriggerModule.Trigger",
       [](HintContext& context) { return FiredTriggers(context).Texts.empty(); }},
      // Resources are handed to a trader once the player has some, and split once handed over.
      {"CommonModules.ResourcesTraderModule.SwapFromStorage", "CommonModules.StoragesModule.Add",
       [](HintContext& context) { return TradedResourceSlots(context).Numbers.empty(); }},
      {"CommonModules.ResourcesTraderModule.Separate", "CommonModules.ResourcesTraderModule.SwapFromStorage",
       [](HintContext& context) { return TraderStacksToSplit(context).Numbers.empty(); }},
  };
  return prerequisites;
}

}  // namespace cairn::soak
