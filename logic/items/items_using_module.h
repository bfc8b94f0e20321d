#pragma once
// The use action of the inventory: what using an item means for each kind of item, carried
// out. Weapons, armour and bags are equipped; a consumable is spent and its effects start (stat
// ticks, buffs, the items it leaves behind), unless its cooldown runs; a coin item becomes a
// coin; a recipe item teaches its recipe; an experience boost starts; a pet template hatches a
// pet; a redirect item asks the client to open a screen. Loot boxes are opened through the loot
// box module, not here. A bag picked up while none is worn is put on at once.
//
// A slot that is empty or holds an item without a definition is no use: false, nothing
// changes.

#include <cstdint>
#include <memory>
#include <string>

#include "core/defs/definitions.h"
#include "core/di/inject.h"
#include "core/di/lazy_dependency.h"
#include "core/events/event.h"
#include "core/events/event_manager.h"
#include "core/events/lifetime.h"
#include "core/events/logic_events.h"
#include "core/logic/typed_logger.h"
#include "core/modules/module_declaration.h"
#include "core/modules/shared_module.h"
#include "core/records/record.h"
#include "logic/commerce/money_module.h"
#include "logic/crafting/recipes_module.h"
#include "logic/items/equipment_module.h"
#include "logic/items/items_cooldown_module.h"
#include "logic/items/pet_items.h"
#include "logic/items/player_inventory_module.h"
#include "logic/items/storages_module.h"
#include "logic/survival/exp_boost_module.h"
#include "logic/survival/heard_events.h"
#include "logic/survival/stamina_and_stat_ticks.h"

namespace cairn {

// UseItem used this item. A reference record: each use pushes an object of its own.
struct ItemUseEvent : ReferenceRecord<ItemUseEvent> {
  explicit ItemUseEvent(std::string itemId) : ItemID(std::move(itemId)) {}
  std::string ItemID;
  CAIRN_EVENT(ItemUseEvent, "CommonModules");
};

// A redirect item was used: the client opens the screen its definition names.
struct RedirectItemUseEvent {
  std::string Id;
  CAIRN_EVENT(RedirectItemUseEvent, "CommonModules");
};

class ItemsUsingModule final : public ISharedModule {
 public:
  CAIRN_MODULE(ItemsUsingModule, "CommonModules.ItemsUsingModule");
  using CairnInject =
      di::Inject<const IDefinitions&, EventManager&, Logger<ItemsUsingModule>, StoragesModule&, EquipmentModule&,
                 MoneyModule&, di::LazyDependency<RecipesModule>, di::LazyDependency<ExpBoostModule>,
                 di::LazyDependency<StatsTickModule>, PlayerInventoryModule&, ItemsCooldownModule&,
                 di::LazyDependency<IPetItems>>;
  CAIRN_COMMANDS(CAIRN_COMMAND(UseItem), CAIRN_COMMAND(UseFastUsageSlot), CAIRN_COMMAND(TutorialFastSlotUse));

  ItemsUsingModule(const IDefinitions& definitions, EventManager& events, Logger<ItemsUsingModule> logger,
                   StoragesModule& storages, EquipmentModule& equipment, MoneyModule& money,
                   di::LazyDependency<RecipesModule> recipes, di::LazyDependency<ExpBoostModule> boosts,
                   di::LazyDependency<StatsTickModule> ticks, PlayerInventoryModule& inventory,
                   ItemsCooldownModule& cooldowns, di::LazyDependency<IPetItems> pets);

  // Commands. inventorySource is a storage id (0 the inventory, 1 the equipment), slotId a slot
  // in it. Whether the item was used; a use refused is still a successful command.
  bool UseItem(int32_t inventorySource, int32_t slotId);
  // The consumable in a quick slot: its effect, one unit and a cooldown stamp.
  void UseFastUsageSlot(EquipType type);
  // The same effect for free: the slot keeps its unit and no cooldown is stamped.
  void TutorialFastSlotUse(EquipType type);

  // Direct reads.
  // Whether the inventory offers the use action for the item.
  bool CanUse(const std::string& itemId) const;
  // False for an id naming no consumable; else whether its cooldown is over (0 s or less left).
  bool CanUseConsumables(const std::string& item) const;

  const Lifetime& GetLifetime() const { return lifetime_; }

 private:
  bool TryUseConsumables(int32_t inventorySource, int32_t slotIndex);
  bool TryUseConsumableFromFastUsage(const std::string& id);
  void UseConsumables(const std::string& item, int32_t storageToDrop);
  // Steps 1 and 2 of both quick-slot uses: the slot's stack when the slot is a quick slot and
  // holds something.
  const GameItemsStack* FastSlotStack(EquipType type) const;
  void OnAddToPlayerInventory(const OnAddToPlayerInventoryEvent& e);

  const IDefinitions* definitions_;
  EventManager* events_;
  Logger<ItemsUsingModule> logger_;
  StoragesModule* storages_;
  EquipmentModule* equipment_;
  MoneyModule* money_;
  di::LazyDependency<RecipesModule> recipes_;
  di::LazyDependency<ExpBoostModule> boosts_;
  di::LazyDependency<StatsTickModule> ticks_;
  PlayerInventoryModule* inventory_;
  ItemsCooldownModule* cooldowns_;
  di::LazyDependency<IPetItems> pets_;
  Lifetime lifetime_;  // last: it ends before the other members go
};

}  // namespace cairn
