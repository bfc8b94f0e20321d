#pragma once
// What the player wears and holds: five armour pieces, a main-hand and an off-hand weapon,
// three quick-use slots and a bag. The state is one storage of 16 slots whose index is the
// EquipType value, and the module is storage 1 of the storages module, so stacks move between
// the equipment and any storage through StoragesModule::Swap.
//
// Every equip command checks the slot rule (CanEquip) and the item's kind itself and refuses
// without a change: a stack that does not fit its slot, or a bag swap that would drop what lies
// in the bag's slots, never happens whatever the caller tested. Equipped armour (never weapons)
// gives stat bonuses, recalculated at every change.
//
// Equipped weapons and armour wear out: a weapon loses a point per attack and a caller-given
// amount per tool interaction, every armour piece the hit's equipment damage per hit received.
// Before a weapon's or an armour's wear the module draws one number (always, whatever the
// outcome), which the durability modifiers of item abilities may make skip the wear. What
// reaches durability 0 breaks and is gone; a broken weapon is replaced at once by the best
// fitting one of the player inventory, a broken armour piece when the client asks.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/containers/dictionary.h"
#include "core/defs/definition.h"
#include "core/defs/definitions.h"
#include "core/di/inject.h"
#include "core/di/service_provider.h"
#include "core/events/event_manager.h"
#include "core/events/lifetime.h"
#include "core/events/logic_events.h"
#include "core/logic/definitions_change_handler.h"
#include "core/logic/typed_logger.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/modules/shared_module.h"
#include "core/modules/state_builder.h"
#include "core/random/shared_logic_random.h"
#include "core/records/record.h"
#include "core/records/value_types.h"
#include "logic/commerce/premium_status.h"
#include "logic/items/equipment_defs.h"
#include "logic/items/equipment_events.h"
#include "logic/items/game_item_storage.h"
#include "logic/items/item_ability_sources.h"
#include "logic/items/item_properties.h"
#include "logic/items/item_types.h"
#include "logic/items/storage.h"
#include "logic/items/storage_module_base.h"
#include "logic/locations/island_object_defs.h"
#include "logic/survival/damage_events.h"
#include "logic/survival/module_drivers.h"
#include "logic/survival/globals.h"
#include "logic/survival/player_stats.h"

namespace cairn {

class ItemsCooldownModule;
class PlayerInventoryModule;
class StoragesModule;

struct EquipmentModuleState final : ModuleState<EquipmentModuleState> {
  Nullable<GameItemStorage> Equips;  // slot i is the EquipType of value i

  // Brings the storage to the 16 equipment slots: slots from 16 on go with their items, missing
  // ones come empty. A state without a storage (a save that lost it) gets an empty one.
  GameItemStorage& EnsureEquips();
  void CairnOnAfterDeserialize() { EnsureEquips(); }
  // Whether the storage had to be made (the module logs it).
  bool ReadWithoutStorage() const { return readWithoutStorage_; }

  CAIRN_RECORD(EquipmentModuleState, "CommonModules.EquipmentModuleState", Class, (0, Equips));

 private:
  bool readWithoutStorage_ = false;
};

// What a new game starts wearing, one record per slot.
class PlayerEquipPreset : public IDefinition {
 public:
  std::string EquipItemId;
  float DurabilityPercent = 0;  // of full durability; 1 is new
  cairn::EquipType EquipType = cairn::EquipType::None;
  uint8_t Count = 0;
  CAIRN_DEFINITION(PlayerEquipPreset, "CommonModules.PlayerEquipPreset", (equipItemId, EquipItemId),
                   (durabilityPercent, DurabilityPercent), (equipType, EquipType), (count, Count))
};

// 16 empty slots, then each preset written into its slot (no events).
class EquipmentModuleStateBuilder final : public DefinitionsStateBuilder<EquipmentModuleState> {
 public:
  using DefinitionsStateBuilder::DefinitionsStateBuilder;

 protected:
  std::shared_ptr<EquipmentModuleState> GetDefaultState() override;
};

// Which quick-use slots are locked: the second while the player has no premium, the third
// always. Not stored: it follows the premium status at every query. LockChanged is raised when
// premium ends, and when it starts (not when it is only extended).
class FastSlotsLockChecker {
 public:
  explicit FastSlotsLockChecker(const Globals& globals) : globals_(&globals) {}
  bool HasLock(EquipType type) const;
  void OnPremiumActivate(bool stateChanged) {
    if (stateChanged && LockChanged) LockChanged();
  }
  void OnPremiumDeactivate() {
    if (LockChanged) LockChanged();
  }
  std::function<void()> LockChanged;

 private:
  const Globals* globals_;
};

// Whether the slot is a quick slot; a debug line ("equip type X is not fast slot") when not.
bool IsFastSlotOrLog(ILogger& logger, EquipType type);

// Refuses (DefinitionsError naming the record) definitions the equipment would fail on: no
// bare-hands weapon "weapon_hand", or a preset naming a missing item, an item that does not fit
// its slot, or a count outside 1 to the item's stack size.
void CheckEquipmentDefinitions(const IDefinitions& definitions);

class EquipmentModule final : public SerializableModuleBase<EquipmentModuleState>,
                              public CollectingStorageForwarder,
                              public IEquipmentModule,
                              public IStatsModifierModule,
                              public ISessionStartHandler,
                              public IDefinitionsChangeHandler {
 public:
  static constexpr const char* EmptyWeapon = "weapon_hand";
  static constexpr int32_t EquipModuleStorageIndex = 1;
  static constexpr int32_t SlotCount = 16;
  // The quick-use slots, in the order they are filled.
  static constexpr std::array<EquipType, 3> FastSlots = {EquipType::Fastslot, EquipType::Fastslot2,
                                                         EquipType::Fastslot3};

  CAIRN_MODULE(EquipmentModule, "CommonModules.EquipmentModule");
  using CairnStateBuilder = EquipmentModuleStateBuilder;
  using CairnInterfaces =
      di::Interfaces<IStorage, IEquipmentModule, IStatsModifierModule, ISessionStartHandler, IDefinitionsChangeHandler>;
  using CairnInject = di::Inject<std::shared_ptr<EquipmentModuleState>, const IDefinitions&, EventManager&,
                                 SharedLogicRandom&, Logger<EquipmentModule>, StoragesModule&, PlayerInventoryModule&,
                                 di::IServiceProvider&, Globals&, ItemsCooldownModule&>;
  CAIRN_COMMANDS(CAIRN_COMMAND(ProceedInteract), CAIRN_COMMAND(SwitchWeapon), CAIRN_COMMAND(EquipArmor),
                 CAIRN_COMMAND(TryEquipArmorFromPlayerStorage), CAIRN_COMMAND(EquipAllFromInventory),
                 CAIRN_COMMAND(DeleteSlotItem), CAIRN_COMMAND(EquipBag), CAIRN_COMMAND(EquipMainWeaponOnUse),
                 CAIRN_COMMAND(EquipWeapon), CAIRN_COMMAND(ProccedAttack), CAIRN_COMMAND(EquipOffHandWeapon),
                 CAIRN_COMMAND(UnEquipSlot), CAIRN_COMMAND(SwitchWeaponSlot), CAIRN_COMMAND(SwapFastUsageSlot),
                 CAIRN_COMMAND(EquipFirstCompatibleFastUsageSlot), CAIRN_COMMAND(EquipFastUsageSlot));

  // A tool in the main hand broke: the client ends the tool-use action.
  struct EndUsing {
    CAIRN_EVENT(EndUsing, "CommonModules", EquipmentModule);
  };

  // The durability modifiers (every IEquipmentDurabilityModifier) are resolved from services at
  // the first draw, since their implementers are built after the equipment.
  EquipmentModule(std::shared_ptr<EquipmentModuleState> state, const IDefinitions& definitions, EventManager& events,
                  SharedLogicRandom& random, Logger<EquipmentModule> logger, StoragesModule& storages,
                  PlayerInventoryModule& inventory, di::IServiceProvider& services, Globals& globals,
                  ItemsCooldownModule& cooldowns);

  // Commands. inventorySource and inventoryReceiverIndex are storage ids, slotIndex and
  // newSlotIndex slots in them.
  // An armour piece into its slot or a bag into the bag slot (an empty source takes the slot's
  // item off); nothing unless CanEquip holds and type is an armour slot or the bag slot.
  void EquipArmor(int32_t inventorySource, int32_t slotIndex, EquipType type);
  void EquipWeapon(int32_t inventorySource, int32_t slotIndex);
  void EquipOffHandWeapon(int32_t inventorySource, int32_t slotIndex);
  // A weapon into the main hand; an empty source only while the off hand is bare.
  void EquipMainWeaponOnUse(int32_t inventorySource, int32_t slotIndex);
  // Nothing for a bag lying in the inventory's bag slots, and nothing unless CanEquip(Bag).
  void EquipBag(int32_t inventorySource, int32_t slotIndex);
  // The slot's item out to (receiver, newSlot), whose stack comes back in when it fits.
  void UnEquipSlot(int32_t inventoryReceiverIndex, int32_t newSlotIndex, EquipType type);
  void SwitchWeapon();
  void SwitchWeaponSlot();
  // Destroys the slot's item (the main weapon only while the off hand is empty, the bag only
  // while its slots are empty).
  void DeleteSlotItem(EquipType type);
  // Every fitting item of the inventory into a free or default slot, slot by slot.
  void EquipAllFromInventory();

  // Quick-use slots. A consumable stack goes into a quick slot only while that slot is open;
  // taking a stack out of a locked slot (an empty source) still works.
  // The stack at (inventorySource, slotIndex) into the quick slot type.
  void EquipFastUsageSlot(EquipType type, int32_t inventorySource, int32_t slotIndex);
  // Exchanges the quick slot type with (inventorySource, slotIndex); no equipment-changed step.
  void SwapFastUsageSlot(EquipType type, int32_t inventorySource, int32_t slotIndex);
  // The stack into the most suitable quick slot, when there is one.
  void EquipFirstCompatibleFastUsageSlot(int32_t inventorySource, int32_t slotIndex);
  // The open slot not cooling down that holds the item with room, else the first empty one,
  // else the first such slot at all (its occupant is swapped out); false (type Fastslot) when
  // every slot is locked or cooling down.
  bool TryGetMostCompatibleFastSlot(int32_t inventorySource, int32_t slotIndex, EquipType& type) const;
  bool TryGetMostCompatibleFastSlot(const std::string& itemId, EquipType& type) const;
  // Received units into open quick slots already holding the item, as far as they have room;
  // the units placed (0 for a non-consumable).
  int32_t TryEquipToFastSlotsWithItem(const std::string& itemId, int32_t count, ItemPropertyList properties);
  int32_t GetCountInFastSlotsWithItem(const std::string& itemId) const;
  int32_t GetFreeCountInFastSlotsWithItem(const std::string& itemId) const;
  // Empties the locked quick slots into the inventory, what does not fit into the mail for 30
  // days.
  void CheckFastSlots();
  bool IsSlotLocked(EquipType type) const { return lockChecker_.HasLock(type); }
  // IDefinitionsChangeHandler
  void HandleDefsChange() override { CheckFastSlots(); }

  // For other modules.
  // Newly received units straight into a free slot; the units equipped.
  int32_t TryEquipWithItem(const std::string& itemId, int32_t count, ItemPropertyList properties);
  // Every occupied slot into the first empty slot of the storage, in slot order; stops (the
  // rest stays equipped) when the storage has no empty slot left.
  void UnEquipAllToStorage(int32_t storageToId);
  void SwapSlots(int32_t storageFrom, int32_t storageTo, int32_t slotIndexFrom, int32_t slotIndexTo);
  void RemoveOneAt(EquipType type);
  const GameItemsStack& GetEquip(EquipType type) const;
  const GameItemDef* GetItem(EquipType type) const;
  bool IsEmpty(EquipType type) const;
  void OnBagChangedEvent();

  // Wear and breakage.
  // Command, and called inside the attack commands: one attack's wear of the weapon that dealt
  // it (the off hand's when isOffHandWeapon; nothing wears when that hand is bare), then the
  // breakage check. Bare hands draw nothing.
  void ProccedAttack(bool isOffHandWeapon);
  // Command, and called by the island objects: the main-hand item loses durabilityCost (a
  // negative cost loses nothing), no draw, then the breakage check.
  void ProceedInteract(int32_t durabilityCost);
  // Breaks a hand at durability 0 or less (the main hand first; at most one hand per call) and
  // replaces it: with equipFromOffHandIfBroken the off-hand weapon moves to the main hand and
  // the off hand is refilled from the inventory.
  void CheckWeaponForBroken(bool equipFromOffHandIfBroken);
  // One received hit's armour wear: every armour piece loses equipDamage (a negative amount
  // loses nothing) after one draw; what falls below 1 breaks. The caller leaves out hits from
  // buffs and misses (OnPlayerDamageReceive).
  void DurabilityReduce(int32_t equipDamage);
  // The handler of a received hit.
  void OnPlayerDamageReceive(const PlayerDamageReceiveEvent& e) {
    if (e.IsBuff || e.Damage.IsMiss) return;
    DurabilityReduce(e.Damage.EquipDamage);
  }
  // Equips the inventory's best replacement for the broken item from into the slot, with
  // AutoReplaceEquipEvent either way; false when none was found.
  bool TryEquipNewFromPlayerStorage(EquipType equipType, const GameItemDef& from);
  // Command: the inventory's best armour piece for an armour slot or the amulet slot.
  bool TryEquipArmorFromPlayerStorage(EquipType equipType);
  // The player-inventory slot of the best T (Weapon or ArmorDef) that additionalSelector
  // accepts: the highest rarity, then item level, the lowest slot on a tie; the first item that
  // overrideFilter accepts wins over all before it, and after it the first that additionalFilter
  // accepts. -1 when none; itemName is the chosen stack's id.
  template <class T>
  int32_t GetReplaceItemIndex(const std::function<bool(const T&)>& additionalSelector,
                              const std::function<bool(const T&)>& overrideFilter,
                              const std::function<bool(const T&)>& additionalFilter, std::string& itemName) const;
  // Whether a ToolConfig has the id (false for an empty id).
  bool IsTool(const std::string& itemId) const;

  // IStorage: everything in the equipment counts as collected; units not collected before are
  // credited with OnGetItemEvent naming storage 1 (CollectingStorageForwarder).
  using StorageForwarder::RemoveOneAt;

  // ISessionStartHandler: the bag slot's event, so the inventory sizes its bag slots.
  void HandleSessionStart() override { OnBagChangedEvent(); }
  // IStatsModifierModule
  const StatBonusMap& Bonuses() const override { return bonuses_; }

  // Direct reads.
  // The slot rule; beyond the kinds, the bag slot takes nothing while items lie in the bag's
  // slots, and gives its bag to none of them.
  bool CanEquip(int32_t inventorySource, int32_t slotIndex, EquipType type) const;
  bool CanUnEquipSlot(int32_t inventoryReceiverIndex, int32_t newSlotIndex, EquipType type) const {
    return CanEquip(inventoryReceiverIndex, newSlotIndex, type);
  }
  bool CanSwitchWeapon() const;
  const EquipmentModuleState& GetInfo() const { return State(); }
  const Weapon* GetDefaultWeapon() const;
  const Weapon* GetMainHandWeapon() const;
  const Weapon* GetOffhandWeapon() const;
  const Weapon* GetCurrentWeapon() const { return GetMainHandWeapon(); }
  EquipType GetCurrentWeaponSlot() const { return EquipType::MainWeapon; }
  EquippedWeaponMode GetCurrentEquippedWeaponMode() const;
  bool IsUnarmed() const { return GetCurrentEquippedWeaponMode() == EquippedWeaponMode::Unarmed; }
  bool IsPairWeapon() const { return false; }
  bool IsMainHandDefault() const;
  bool IsOffHandDefault() const;
  bool IsDefaultWeaponInMainHand() const { return IsEmpty(EquipType::MainWeapon); }
  int32_t GetDurability(const std::string& itemId) const;
  // Durability over full durability; 1 for a bare hand and for a weapon whose full durability
  // is 0 or less.
  float GetMainWeaponDurabilityNormalized() const { return HandDurabilityNormalized(EquipType::MainWeapon); }
  float GetCurrentWeaponDurabilityNormalized() const { return GetMainWeaponDurabilityNormalized(); }
  float GetOffHandWeaponDurabilityNormalized() const { return HandDurabilityNormalized(EquipType::OffhandWeapon); }
  const BagDef* GetEquippedBag() const;
  Nullable<List<GameItemsStack>> GetBagElements() const;
  List<const ArmorDef*> GetAllEquippedArmor() const;
  // The module's own map, cleared and refilled at each call.
  const Dictionary<EquipType, const ArmorDef*>& GetAllEquipped();
  const ArmorDef* GetEquippedArmorDef(EquipType key) const;
  int32_t GetTotalPhysArmor() const;
  int32_t GetTotalElementalArmor() const;
  // Every slot but the off hand.
  int32_t GetEquipmentGearScore() const;
  bool IsWeaponEquipped(const std::string& id) const;
  bool IsBagEquipped(const std::string& id) const;
  bool IsEquipped(const std::string& id) const;
  bool IsEquipped(const Dictionary<ItemType, int32_t>& required) const;
  bool IsEquipped(const Dictionary<std::string, int32_t>& required) const;
  bool AnyEquipped(const Dictionary<ItemType, int32_t>& required) const;
  bool AnyEquipped(const Dictionary<std::string, int32_t>& required) const;
  bool HasAnyEquipAbleInStorage(int32_t storageId) const;

  const Lifetime& GetLifetime() const { return lifetime_; }

 private:
  GameItemStorage& Equips() const { return OwnStorage(); }
  GameItemsStack& Slot(EquipType type) const { return Equips().GetAt(static_cast<int32_t>(type)); }
  std::string IncomingId(int32_t storage, int32_t slot) const;
  // Swaps (storage, slot) with the equipment slot type.
  void Move(int32_t storage, int32_t slot, EquipType type);
  void PushEquip(const std::string& id);
  void PushSlotChange(EquipType type);
  void PushBagChange();
  // Recalculates the bonuses, then EquipmentChangeEvent.
  void EquipmentChanged();
  void RecalculateBonuses();
  bool BagAreaEmpty() const;
  int32_t CountOf(ItemType type) const;
  int32_t CountOf(const std::string& id) const;
  // EquipArmor's move and events, without its checks.
  void PutOnArmor(int32_t inventorySource, int32_t slotIndex, EquipType type);
  // The one draw before a wear: whether the wear happens.
  bool WearHappens(bool weapon);
  const std::vector<IEquipmentDurabilityModifier*>& DurabilityModifiers();
  // Removes the slot's stack after it broke.
  void Break(EquipType type);
  float HandDurabilityNormalized(EquipType hand) const;
  void OnPremiumActivate(const PremiumActivateEvent& e) { lockChecker_.OnPremiumActivate(e.StateChanged); }
  void OnPremiumDeactivate(const PremiumDeactivateEvent&) { lockChecker_.OnPremiumDeactivate(); }
  void OnLockChanged();
  bool IsConsumable(const std::string& itemId) const;

  const IDefinitions* definitions_;
  EventManager* events_;
  SharedLogicRandom* random_;
  Logger<EquipmentModule> logger_;
  StoragesModule* storages_;
  PlayerInventoryModule* inventory_;
  di::IServiceProvider* services_;
  std::vector<std::shared_ptr<IEquipmentDurabilityModifier>> durabilityModifiersHeld_;
  std::vector<IEquipmentDurabilityModifier*> durabilityModifiers_;
  bool durabilityModifiersResolved_ = false;
  Dictionary<std::string, const ToolConfig*> tools_;
  StatBonusMap bonuses_;
  Dictionary<EquipType, const ArmorDef*> equipped_;
  ItemsCooldownModule* cooldowns_;
  FastSlotsLockChecker lockChecker_;
  Lifetime lifetime_;  // last: it ends before the other members go
};

CAIRN_EXTERN_STATE_TYPE_ENTRY(EquipmentModuleState);

}  // namespace cairn
