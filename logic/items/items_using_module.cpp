/*
 * Carries out the use of an item by testing its definition's class and handing the slot to the
 * module that owns the effect. A use that goes through ends with an ItemUseEvent and a cooldown
 * stamp, while a refused one returns before both. Consumables have two ways in, a storage slot and
 * a quick slot, which share the cooldown test and the effect but differ in who removes the unit
 * and stamps the cooldown. The module also listens for additions to the inventory and sends a bag
 * that can be worn through the same use action.
 */
#include "logic/items/items_using_module.h"

#include <utility>

#include "core/events/event_handler.h"
#include "core/logging/logger.h"
#include "logic/building/building_defs.h"
#include "logic/building/resource_game_item.h"
#include "logic/commerce/commerce_item_defs.h"
#include "logic/crafting/crafting_defs.h"
#include "logic/items/loot_box_module.h"
#include "logic/survival/consumables.h"

namespace cairn {
namespace {

// Writes the name only on a match, so a chain of calls joined by || stops at the first class that
// fits and keeps its name.
template <class T>
bool NameIf(const GameItemDef& def, std::string_view& name) {
  if (dynamic_cast<const T*>(&def) == nullptr) return false;
  name = T::CairnDefinitionName;
  return true;
}

// The record class of an item without a use, most derived first, for the refusal's log line.
std::string_view KindName(const GameItemDef& def) {
  // The base class name stands when no class in the chain matches.
  std::string_view name = GameItemDef::CairnDefinitionName;
  (void)(NameIf<LootBoxDef>(def, name) || NameIf<FactoryDef>(def, name) || NameIf<FurnitureDef>(def, name) ||
         NameIf<BuildableObject>(def, name) || NameIf<FuelDef>(def, name) || NameIf<ResourceGameItem>(def, name) ||
         NameIf<RecipeDef>(def, name) || NameIf<ExpBoostItem>(def, name));
  return name;
}

}  // namespace

ItemsUsingModule::ItemsUsingModule(const IDefinitions& definitions, EventManager& events,
                                   Logger<ItemsUsingModule> logger, StoragesModule& storages,
                                   EquipmentModule& equipment, MoneyModule& money,
                                   di::LazyDependency<RecipesModule> recipes,
                                   di::LazyDependency<ExpBoostModule> boosts, di::LazyDependency<StatsTickModule> ticks,
                                   PlayerInventoryModule& inventory, ItemsCooldownModule& cooldowns,
                                   di::LazyDependency<IPetItems> pets)
    : definitions_(&definitions),
      events_(&events),
      logger_(std::move(logger)),
      storages_(&storages),
      equipment_(&equipment),
      money_(&money),
      recipes_(std::move(recipes)),
      boosts_(std::move(boosts)),
      ticks_(std::move(ticks)),
      inventory_(&inventory),
      cooldowns_(&cooldowns),
      pets_(std::move(pets)) {
  // Subscribing waits for the constructor body, when the members the handler reads are set.
  events_->SubscribeTo(BindEventHandler<&ItemsUsingModule::OnAddToPlayerInventory>(this));
}

// True means the use was handed on: the equip and recipe calls report nothing back here, whereas a
// consumable or a pet can still refuse.
bool ItemsUsingModule::UseItem(int32_t inventorySource, int32_t slotId) {
  const GameItemsStack& stack = storages_->GetAt(inventorySource, slotId);
  // Nothing to use: an empty slot, or an item the definitions do not know.
  if (stack.IsEmpty()) return false;
  const GameItemDef* def = stack.Item();
  if (def == nullptr) return false;
  // The id is copied because the event and the stamp at the end need it after the slot has
  // changed.
  const std::string id = def->Id;
  const IPetItems* pets = pets_.Value();
  if (dynamic_cast<const Weapon*>(def) != nullptr) {
    // The off hand is chosen only when the main hand is taken and the off hand is free. With both
    // free or both taken the weapon goes to the main hand.
    if (equipment_->IsMainHandDefault() || !equipment_->IsOffHandDefault()) {
      equipment_->EquipMainWeaponOnUse(inventorySource, slotId);
    } else {
      equipment_->EquipOffHandWeapon(inventorySource, slotId);
    }
  } else if (const auto* armor = dynamic_cast<const ArmorDef*>(def)) {
    equipment_->EquipArmor(inventorySource, slotId, armor->EquipType);
  } else if (dynamic_cast<const Consumables*>(def) != nullptr) {
    // TryUseConsumables removes the unit itself, so nothing is removed here.
    if (!TryUseConsumables(inventorySource, slotId)) return false;
  } else if (dynamic_cast<const BagDef*>(def) != nullptr) {
    equipment_->EquipBag(inventorySource, slotId);
  } else if (dynamic_cast<const CoinsDef*>(def) != nullptr) {
    // One use turns one unit into one coin: a stack of 5 gives 1 coin and keeps 4.
    money_->AddMoney(1);
    storages_->RemoveOneAt(inventorySource, slotId);
  } else if (dynamic_cast<const RecipeDef*>(def) != nullptr && recipes_.Value() != nullptr) {
    // Without a recipes module the condition fails and the item falls through to the later
    // branches. An experience boost without its module does the same.
    recipes_->OpenRecipe(inventorySource, slotId);
  } else if (const auto* boost = dynamic_cast<const ExpBoostItem*>(def); boost != nullptr && boosts_.Value() != nullptr) {
    boosts_->Activate(*boost);
    storages_->RemoveOneAt(inventorySource, slotId);
  } else if (dynamic_cast<const RedirectItem*>(def) != nullptr) {
    // The item is not spent; its slot stays as it was.
    events_->PushEvent(RedirectItemUseEvent{id});
  } else if (pets != nullptr && pets->IsPetTemplate(*def)) {
    // The pet is created before the unit is removed, so a refusal leaves the item in its slot.
    if (!pets_->CreatePetFromItem(*def)) return false;
    storages_->RemoveOneAt(inventorySource, slotId);
  } else {
    LogError(logger_.Get(), "Cannot use " + std::string(KindName(*def)));
    return false;
  }
  events_->PushEvent(*std::make_shared<const ItemUseEvent>(id));
  // This stamp starts the cooldown of a consumable used from a storage, since TryUseConsumables
  // makes none. The quick slot path does not come through here and stamps for itself.
  cooldowns_->StoreTimeStamp(WithIdItemHashName(id));
  return true;
}

bool ItemsUsingModule::CanUseConsumables(const std::string& item) const {
  const Consumables* def = nullptr;
  if (!definitions_->TryGetValue<Consumables>(item, def)) return false;
  return cooldowns_->GetLeftTime(*def) <= 0;
}

bool ItemsUsingModule::TryUseConsumables(int32_t inventorySource, int32_t slotIndex) {
  const GameItemsStack& stack = storages_->GetAt(inventorySource, slotIndex);
  // The id is copied out of the slot because the removal below can empty it, and the effect still
  // needs the id afterwards.
  const std::string id(stack.ItemId().value_or(std::string_view()));
  if (!CanUseConsumables(id)) {
    // Despite the event's name, what was tested is the cooldown and whether the id names a
    // consumable; satiety is not looked at here.
    events_->PushEvent(TryUseConsumableWhenFullSatiety{});
    return false;
  }
  // A unit taken straight from a storage where the player never collected it counts as got.
  if (inventorySource >= 2 && stack.CollectedCount == 0) events_->PushEvent(OnGetItemEvent{id, 1, inventorySource});
  // The unit goes before the effect, so the last unit of a stack frees its slot for what the
  // consumable leaves behind.
  storages_->RemoveOneAt(inventorySource, slotIndex);
  // Leftovers return to the storage the unit came from, except that a unit used from the equipment
  // leaves them in the inventory: source 1 gives 0, source 5 gives 5.
  UseConsumables(id, inventorySource == EquipmentModule::EquipModuleStorageIndex ? 0 : inventorySource);
  return true;
}

// The id must name a consumable, as the definition is used without a null test; both callers check
// it with CanUseConsumables first. Removing the unit and stamping the cooldown are left to the
// callers.
void ItemsUsingModule::UseConsumables(const std::string& item, int32_t storageToDrop) {
  const Consumables* def = definitions_->Get<Consumables>(item);
  // With no stat tick module the event and the leftovers still follow.
  if (StatsTickModule* ticks = ticks_.Value()) ticks->ProcessConsumableUse(*def);
  events_->PushEvent(ConsumableUseEvent{item});
  // What does not fit is not given.
  for (const auto& [dropId, count] : def->OnUseDrop) storages_->Add(storageToDrop, dropId, count, 0, 1.0f);
}

// Runs the effect without touching the slot. UseFastUsageSlot then takes the unit and stamps the
// cooldown, and TutorialFastSlotUse does neither.
bool ItemsUsingModule::TryUseConsumableFromFastUsage(const std::string& id) {
  if (!CanUseConsumables(id)) {
    events_->PushEvent(TryUseConsumableWhenFullSatiety{});
    return false;
  }
  UseConsumables(id, PlayerInventoryModule::PlayerInventoryId);
  return true;
}

const GameItemsStack* ItemsUsingModule::FastSlotStack(EquipType type) const {
  if (!IsFastSlotOrLog(logger_.Get(), type)) return nullptr;
  const GameItemsStack& stack = equipment_->GetEquip(type);
  // The pointer refers to the live slot, so callers must copy what they need before they change
  // the equipment.
  return stack.IsEmpty() ? nullptr : &stack;
}

void ItemsUsingModule::UseFastUsageSlot(EquipType type) {
  const GameItemsStack* stack = FastSlotStack(type);
  if (stack == nullptr) return;
  // An item of another kind is not used or removed, but the change event below is still pushed.
  if (dynamic_cast<const Consumables*>(stack->Item()) != nullptr) {
    const std::string id(*stack->ItemId());
    // A refusal ends here: no unit is taken, no cooldown starts and no change event goes out.
    if (!TryUseConsumableFromFastUsage(id)) return;
    equipment_->RemoveOneAt(type);
    cooldowns_->StoreTimeStamp(WithIdItemHashName(id));
  }
  events_->PushEvent(FastUsageSlotChangeEvent{});
}

void ItemsUsingModule::TutorialFastSlotUse(EquipType type) {
  const GameItemsStack* stack = FastSlotStack(type);
  if (stack == nullptr) return;
  if (dynamic_cast<const Consumables*>(stack->Item()) != nullptr &&
      !TryUseConsumableFromFastUsage(std::string(*stack->ItemId())))
    return;
  events_->PushEvent(FastUsageSlotChangeEvent{});
}

bool ItemsUsingModule::CanUse(const std::string& itemId) const {
  const GameItemDef* def = nullptr;
  if (!definitions_->TryGetValue<GameItemDef>(itemId, def)) return false;
  if (dynamic_cast<const ResourceGameItem*>(def) != nullptr) return false;
  if (dynamic_cast<const FurnitureDef*>(def) != nullptr || dynamic_cast<const FuelDef*>(def) != nullptr) return false;
  if (dynamic_cast<const BuildableObject*>(def) != nullptr) return false;
  if (dynamic_cast<const Consumables*>(def) != nullptr) return CanUseConsumables(itemId);
  if (const IPetItems* pets = pets_.Value(); pets != nullptr && pets->IsPetTemplate(*def))
    return pets->CanHaveNewPet(*def);
  // Whatever was not turned down above is offered, loot boxes included, although UseItem does not
  // open those.
  return true;
}

void ItemsUsingModule::OnAddToPlayerInventory(const OnAddToPlayerInventoryEvent& e) {
  if (e.AddedCount <= 0) return;
  const BagDef* bag = nullptr;
  if (!definitions_->TryGetValue<BagDef>(e.ItemId, bag)) return;
  if (!equipment_->IsEmpty(EquipType::Bag)) return;
  // The event carries an id but no slot, so the bag is searched for; a negative index means it is
  // not in the inventory. Going through UseItem gives this equip the same event and stamp as a use
  // by the player.
  const int32_t index = inventory_->GetIndexOf(e.ItemId);
  if (index >= 0) UseItem(PlayerInventoryModule::PlayerInventoryId, index);
}

}  // namespace cairn
