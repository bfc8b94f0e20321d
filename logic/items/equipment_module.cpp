/*
 * Runs the equipment slots: decides what fits where, swaps items in and out, sums stat bonuses,
 * wears and replaces gear, and fills or empties the quick-use slots. A typical equip command asks
 * CanEquip, notes the incoming id, calls Move, pushes the slot events and ends in
 * EquipmentChanged. The id has to be read before the move, because afterwards the source place
 * holds the slot's former content. A breakage empties the slot, and for weapons a search of the
 * player inventory then leads back into the equip methods. Writing a slot directly leaves bonuses_
 * as it was until EquipmentChanged runs.
 */
#include "logic/items/equipment_module.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/events/event_handler.h"
#include "core/logging/logger.h"
#include "core/random/argument_errors.h"
#include "logic/items/item_ability_sources.h"
#include "logic/items/items_cooldown_module.h"
#include "logic/items/mail_storage_module.h"
#include "logic/items/player_inventory_module.h"
#include "logic/items/storages_module.h"
#include "logic/survival/consumables.h"

namespace cairn {
namespace {

constexpr int32_t kSlots = EquipmentModule::SlotCount;
constexpr int32_t kEquipment = EquipmentModule::EquipModuleStorageIndex;

// A range test on the enum's order: a value inserted between Helm and Boots would count as armour.
bool IsArmorSlot(EquipType type) { return type >= EquipType::Helm && type <= EquipType::Boots; }

// The storage brought to the 16 slots, the new ones empty and bound to the storage's
// definitions.
void BringToSlotCount(GameItemStorage& storage) {
  // Both the capacity and the list length must match; a storage with only one of them right is
  // still repaired.
  if (storage.MaxCapacity == kSlots && static_cast<int32_t>(storage.Stacks.size()) == kSlots) return;
  storage.Resize(kSlots);
  while (static_cast<int32_t>(storage.Stacks.size()) < kSlots) storage.Stacks.push_back(GameItemsStack::Create(storage.Defs()));
}

}  // namespace

// Supplies the storage the module's constructor binds to, so it must exist before anything reads a
// slot. A missing one is created without definitions, as the state has none at hand, and the flag
// lets the constructor report it later. A second call finds the storage present and only checks
// its size.
GameItemStorage& EquipmentModuleState::EnsureEquips() {
  if (!Equips.has_value()) {
    readWithoutStorage_ = true;
    Equips = GameItemStorage::CreateByCapacity(nullptr, kSlots);
  }
  BringToSlotCount(*Equips);
  return *Equips;
}

// Throws at the first bad record. It applies the slot rules to the presets, so GetDefaultState can
// place them without testing the fit itself.
void CheckEquipmentDefinitions(const IDefinitions& definitions) {
  const Weapon* hands = nullptr;
  // IsMainHandDefault and IsOffHandDefault read the id of this record whenever a hand is empty,
  // with no null test, so it has to exist.
  if (!definitions.TryGetValue<Weapon>(EquipmentModule::EmptyWeapon, hands))
    throw DefinitionsError(std::string("definitions document: no CommonModules.Weapon record has the id \"") +
                           EquipmentModule::EmptyWeapon + "\", the bare hands every empty hand stands for");
  int32_t index = 0;
  for (const PlayerEquipPreset* preset : AllOrNone<PlayerEquipPreset>(definitions)) {
    const std::string where = "definitions document: CommonModules.PlayerEquipPreset record " +
                              std::to_string(index++) + " (equipItemId \"" + preset->EquipItemId + "\"): ";
    const GameItemDef* item = nullptr;
    if (!definitions.TryGetValue<GameItemDef>(preset->EquipItemId, item))
      throw DefinitionsError(where + "no item has this id");
    const EquipType slot = preset->EquipType;
    // Stays false for a slot that none of the branches knows, so a preset for an amulet, for
    // example, is refused.
    bool fits = false;
    if (IsArmorSlot(slot)) {
      const auto* armor = dynamic_cast<const ArmorDef*>(item);
      fits = armor != nullptr && armor->EquipType == slot;
    } else if (slot == EquipType::MainWeapon || slot == EquipType::OffhandWeapon) {
      fits = dynamic_cast<const Weapon*>(item) != nullptr;
    } else if (slot == EquipType::Bag) {
      fits = dynamic_cast<const BagDef*>(item) != nullptr;
    } else if (EquipTypeExtensions::IsFastSlot(slot)) {
      fits = dynamic_cast<const Consumables*>(item) != nullptr;
    }
    if (!fits)
      throw DefinitionsError(where + "the item does not fit the slot " + std::string(EnumName(slot).value_or("?")));
    // With a stack size of 5, counts 1 to 5 pass while 0 and 6 throw.
    if (preset->Count < 1 || preset->Count > item->StackSize)
      throw DefinitionsError(where + "count " + std::to_string(preset->Count) + " is not between 1 and the stack size " +
                             std::to_string(item->StackSize));
  }
}

// Builds the starting equipment from the presets, using the enum value of each preset's slot as
// the storage index. Two presets for one slot don't add up: the later one overwrites the earlier.
std::shared_ptr<EquipmentModuleState> EquipmentModuleStateBuilder::GetDefaultState() {
  const IDefinitions& definitions = GetDefinitions();
  auto state = std::make_shared<EquipmentModuleState>();
  state->Equips = GameItemStorage::CreateByCapacity(&definitions, kSlots);
  for (const PlayerEquipPreset* preset : AllOrNone<PlayerEquipPreset>(definitions)) {
    const GameItemDef* item = definitions.Get<GameItemDef>(preset->EquipItemId);
    if (item == nullptr) throw ArgumentError("equipItemId", "item " + preset->EquipItemId);
    const auto full = DefinitionDurability(*item);
    // A reference into the storage, so the assignments below fill the slot in place.
    GameItemsStack& stack = state->Equips->GetAt(static_cast<int32_t>(preset->EquipType));
    stack = GameItemsStack::Create(&definitions);
    stack.ItemHash = GameItemHashName(preset->EquipItemId);
    stack.Count = preset->Count;
    stack.CollectedCount = preset->Count;
    // The fraction is cut off: full durability 50 at 0.25 is 12.5 and becomes 12. An item without
    // durability starts from 0.
    stack.DurabilityValue = TruncateToInt32(static_cast<float>(full.value_or(0)) * preset->DurabilityPercent);
    stack.SetItem(item);
  }
  return state;
}

// SerializableModuleBase has to own the state before the forwarder asks State() for the storage.
// The body then prepares the bonus entries, computes them once and only afterwards subscribes to
// events, so a handler never meets unfilled bonuses.
EquipmentModule::EquipmentModule(std::shared_ptr<EquipmentModuleState> state, const IDefinitions& definitions,
                                 EventManager& events, SharedLogicRandom& random, Logger<EquipmentModule> logger,
                                 StoragesModule& storages, PlayerInventoryModule& inventory,
                                 di::IServiceProvider& services, Globals& globals, ItemsCooldownModule& cooldowns)
    : SerializableModuleBase(std::move(state)),
      CollectingStorageForwarder(State().EnsureEquips(), definitions, events, kEquipment),
      definitions_(&definitions),
      events_(&events),
      random_(&random),
      logger_(std::move(logger)),
      storages_(&storages),
      inventory_(&inventory),
      services_(&services),
      cooldowns_(&cooldowns),
      lockChecker_(globals) {
  // EnsureEquips has no logger, so its flag is turned into a warning here.
  if (State().ReadWithoutStorage())
    LogWarning(logger_.Get(), "the saved equipment held no storage; it starts with 16 empty slots");
  // RecalculateBonuses resets the entries it finds and adds to them through At, so every stat
  // needs its entry before the first run.
  for (Stats stat : StatUtil::AllStats()) bonuses_.Add(stat, AbsPctModificator{});
  for (const ToolConfig* tool : AllOrNone<ToolConfig>(definitions)) tools_.Set(tool->Id, tool);
  RecalculateBonuses();
  events.SubscribeTo(BindEventHandler<&EquipmentModule::OnPlayerDamageReceive>(this));
  // The lambda captures this, so the module must not move or die while the checker can still call
  // it.
  lockChecker_.LockChanged = [this] { OnLockChanged(); };
  events_->SubscribeTo(BindEventHandler<&EquipmentModule::OnPremiumActivate>(this));
  events_->SubscribeTo(BindEventHandler<&EquipmentModule::OnPremiumDeactivate>(this));
}


// --- events and helpers ------------------------------------------------------------------------

std::string EquipmentModule::IncomingId(int32_t storage, int32_t slot) const {
  const GameItemsStack& stack = storages_->GetAt(storage, slot);
  // An empty stack and a stack without an id both give an empty string, which callers read as
  // nothing coming in.
  if (stack.IsEmpty()) return {};
  const auto id = stack.ItemId();
  return id ? std::string(*id) : std::string();
}

// Taking an item off leaves an empty incoming id, and then no EquipEvent goes out.
void EquipmentModule::PushEquip(const std::string& id) {
  if (!id.empty()) events_->PushEvent(EquipEvent{id});
}

// A swap, not a one-way move: the slot's former content lands in the source place. An empty source
// place therefore takes the item off. Nothing is checked here, so the caller has to apply the slot
// rule first.
void EquipmentModule::Move(int32_t storage, int32_t slot, EquipType type) {
  storages_->Swap(storage, kEquipment, slot, static_cast<int32_t>(type));
}

// The event carries the bag slot's content at this moment, so it has to be pushed after the move.
void EquipmentModule::PushBagChange() { events_->PushEvent(BagChangeEvent{Slot(EquipType::Bag)}); }

void EquipmentModule::OnBagChangedEvent() { PushBagChange(); }


// Translates a slot into the event its listeners wait for. A slot outside the cases, such as the
// amulet, pushes nothing.
void EquipmentModule::PushSlotChange(EquipType type) {
  switch (type) {
    case EquipType::Helm:
    case EquipType::Braces:
    case EquipType::Plate:
    case EquipType::Pants:
    case EquipType::Boots:
    case EquipType::Shield:
      events_->PushEvent(ArmorChangeEvent{});
      return;
    case EquipType::MainWeapon:
    case EquipType::OffhandWeapon:
      events_->PushEvent(WeaponChangeEvent{false});
      return;
    case EquipType::Fastslot:
    case EquipType::Fastslot2:
    case EquipType::Fastslot3:
      events_->PushEvent(FastUsageSlotChangeEvent{});
      return;
    case EquipType::Bag:
      PushBagChange();
      return;
    default:
      return;
  }
}

// Bonuses are computed first, so a handler of the event reads values that match the new equipment.
void EquipmentModule::EquipmentChanged() {
  RecalculateBonuses();
  events_->PushEvent(EquipmentChangeEvent{});
}

// Rebuilds the sums from zero instead of adjusting them, so no former item can leave a remainder.
// Example: one piece with PhysArm 5 and an absolute PhysicalDefence bonus of 2 gives 7 for that
// stat's Abs.
void EquipmentModule::RecalculateBonuses() {
  for (auto entry : bonuses_) entry.Value = AbsPctModificator{};
  for (const GameItemsStack& stack : Equips().Stacks) {
    if (stack.IsEmpty()) continue;
    // Items that carry no stat modifiers fail this cast and are skipped.
    const auto* modifier = dynamic_cast<const IStatModifierDefinition*>(stack.Item());
    if (modifier == nullptr) continue;
    for (const auto& bonus : modifier->BonusesAbs()) bonuses_.At(bonus.Key).Abs += bonus.Value;
    for (const auto& bonus : modifier->BonusesPct()) bonuses_.At(bonus.Key).Pct += bonus.Value;
  }
  float phys = 0, elem = 0, pierce = 0, poison = 0, bleeding = 0;
  for (const ArmorDef* armor : GetAllEquippedArmor()) {
    phys += static_cast<float>(armor->PhysArm);
    elem += static_cast<float>(armor->ElemArm);
    pierce += static_cast<float>(armor->PierceArm);
    poison += static_cast<float>(armor->PoisonArm);
    bleeding += static_cast<float>(armor->BleedingArm);
  }
  // Added on top of the bonuses from the first loop, so a plain assignment here would lose them.
  bonuses_.At(Stats::PhysicalDefence).Abs += phys;
  bonuses_.At(Stats::PierceDefence).Abs += pierce;
  bonuses_.At(Stats::ElementalDefence).Abs += elem;
  bonuses_.At(Stats::PoisonDefence).Abs += poison;
  bonuses_.At(Stats::BleedingDefence).Abs += bleeding;
}

Nullable<List<GameItemsStack>> EquipmentModule::GetBagElements() const { return inventory_->GetBagElements(); }

// Without a bag, or without a list of bag elements, nothing can be lost and the answer is true.
// Otherwise a single filled stack makes it false.
bool EquipmentModule::BagAreaEmpty() const {
  if (IsEmpty(EquipType::Bag)) return true;
  const auto bag = inventory_->GetBagElements();
  if (!bag) return true;
  for (const GameItemsStack& stack : *bag)
    if (!stack.IsEmpty()) return false;
  return true;
}

// --- the slot rule -----------------------------------------------------------------------------

bool EquipmentModule::CanEquip(int32_t inventorySource, int32_t slotIndex, EquipType type) const {
  const GameItemsStack& incoming = storages_->GetAt(inventorySource, slotIndex);
  const bool empty = incoming.IsEmpty();
  // An empty source means taking the slot's item off. The cases below allow that, which lets
  // UnEquipSlot use the same rule as the equip commands.
  const GameItemDef* item = empty ? nullptr : incoming.Item();
  switch (type) {
    case EquipType::Helm:
    case EquipType::Braces:
    case EquipType::Plate:
    case EquipType::Pants:
    case EquipType::Boots: {
      if (empty) return true;
      const auto* armor = dynamic_cast<const ArmorDef*>(item);
      return armor != nullptr && armor->EquipType == type;
    }
    case EquipType::MainWeapon:
    case EquipType::OffhandWeapon:
      return empty || dynamic_cast<const Weapon*>(item) != nullptr;
    case EquipType::Fastslot:
    case EquipType::Fastslot2:
    case EquipType::Fastslot3:
      return empty || dynamic_cast<const Consumables*>(item) != nullptr;
    case EquipType::Bag:
      // Tested before the empty case as well, because taking a bag off removes its slots just as
      // changing it does.
      if (!BagAreaEmpty()) return false;
      // The bag never goes into its own slots: they go with it.
      if (inventorySource == PlayerInventoryModule::PlayerInventoryId && slotIndex >= PlayerInventoryModule::PocketSize)
        return false;
      return empty || dynamic_cast<const BagDef*>(item) != nullptr;
    // Slots without a case, among them the shield and the amulet, accept neither an item nor an
    // empty place.
    default:
      return false;
  }
}

// --- commands ----------------------------------------------------------------------------------

void EquipmentModule::EquipArmor(int32_t inventorySource, int32_t slotIndex, EquipType type) {
  // The slot rule covers the item's kind and, for the bag, that no item lies in the bag's slots.
  if (!IsArmorSlot(type) && type != EquipType::Bag) return;
  // The source place may be empty; the worn piece then goes back there.
  if (!CanEquip(inventorySource, slotIndex, type)) return;
  PutOnArmor(inventorySource, slotIndex, type);
}

// Checks nothing itself. EquipArmor comes here after CanEquip, and the replacement searches come
// with a piece their selector has already matched to the slot.
void EquipmentModule::PutOnArmor(int32_t inventorySource, int32_t slotIndex, EquipType type) {
  const std::string incoming = IncomingId(inventorySource, slotIndex);
  Move(inventorySource, slotIndex, type);
  PushEquip(incoming);
  events_->PushEvent(ArmorChangeEvent{});
  if (type == EquipType::Bag) PushBagChange();
  EquipmentChanged();
}

// The flag of the last event is true when the source place was empty, that is, when the weapon was
// only taken off.
void EquipmentModule::EquipWeapon(int32_t inventorySource, int32_t slotIndex) {
  if (!CanEquip(inventorySource, slotIndex, EquipType::MainWeapon)) return;
  const std::string incoming = IncomingId(inventorySource, slotIndex);
  Move(inventorySource, slotIndex, EquipType::MainWeapon);
  EquipmentChanged();
  PushEquip(incoming);
  events_->PushEvent(WeaponChangeEvent{incoming.empty()});
}

// Follows the steps of EquipWeapon for the other hand, but its event carries false even when the
// hand is emptied.
void EquipmentModule::EquipOffHandWeapon(int32_t inventorySource, int32_t slotIndex) {
  if (!CanEquip(inventorySource, slotIndex, EquipType::OffhandWeapon)) return;
  const std::string incoming = IncomingId(inventorySource, slotIndex);
  Move(inventorySource, slotIndex, EquipType::OffhandWeapon);
  EquipmentChanged();
  PushEquip(incoming);
  events_->PushEvent(WeaponChangeEvent{false});
}

// Uses a rule of its own instead of CanEquip: an empty source place is accepted only while the off
// hand counts as bare hands. With a real weapon in the off hand, the main weapon can't be taken
// off this way.
void EquipmentModule::EquipMainWeaponOnUse(int32_t inventorySource, int32_t slotIndex) {
  const GameItemsStack& source = storages_->GetAt(inventorySource, slotIndex);
  const bool allowed = source.IsEmpty() ? IsOffHandDefault() : dynamic_cast<const Weapon*>(source.Item()) != nullptr;
  if (!allowed) return;
  // Read before Move, since source refers to the place itself and shows the swapped-out weapon
  // afterwards.
  const std::string incoming = IncomingId(inventorySource, slotIndex);
  Move(inventorySource, slotIndex, EquipType::MainWeapon);
  EquipmentChanged();
  PushEquip(incoming);
  events_->PushEvent(WeaponChangeEvent{false});
}

void EquipmentModule::EquipBag(int32_t inventorySource, int32_t slotIndex) {
  // A bag lying in the bag's own slots cannot be equipped.
  if (inventorySource == PlayerInventoryModule::PlayerInventoryId && slotIndex >= PlayerInventoryModule::PocketSize)
    return;
  // Only a bag or an empty place, and only while no item lies in the bag's slots: a swap would
  // drop them when the inventory resizes.
  if (!CanEquip(inventorySource, slotIndex, EquipType::Bag)) return;
  const std::string incoming = IncomingId(inventorySource, slotIndex);
  Move(inventorySource, slotIndex, EquipType::Bag);
  PushEquip(incoming);
  PushBagChange();
  EquipmentChanged();
}

// The receiving place may hold an item, which then goes into the slot, so it has to pass the slot
// rule too. Taking a helmet off onto another helmet puts that second one on.
void EquipmentModule::UnEquipSlot(int32_t inventoryReceiverIndex, int32_t newSlotIndex, EquipType type) {
  if (!CanEquip(inventoryReceiverIndex, newSlotIndex, type)) return;
  Move(inventoryReceiverIndex, newSlotIndex, type);
  // Looked up in the slot after the move, so it names what was swapped in and stays silent when
  // the slot is now empty.
  PushEquip(IncomingId(kEquipment, static_cast<int32_t>(type)));
  PushSlotChange(type);
  EquipmentChanged();
}

// Applies no slot rule, so callers must know that both items fit. SwitchWeapon and
// CheckWeaponForBroken pass the equipment on both sides, which makes both indices valid EquipType
// values.
void EquipmentModule::SwapSlots(int32_t storageFrom, int32_t storageTo, int32_t slotIndexFrom, int32_t slotIndexTo) {
  storages_->Swap(storageFrom, storageTo, slotIndexFrom, slotIndexTo);
  PushEquip(IncomingId(storageFrom, slotIndexFrom));
  PushSlotChange(static_cast<EquipType>(slotIndexTo));
  PushSlotChange(static_cast<EquipType>(slotIndexFrom));
  EquipmentChanged();
}

// One weapon is enough: with an empty off hand, the main weapon simply changes sides. Two empty
// hands, or an item that is no weapon in either hand, refuse the switch.
bool EquipmentModule::CanSwitchWeapon() const {
  const bool mainEmpty = IsEmpty(EquipType::MainWeapon);
  const bool offEmpty = IsEmpty(EquipType::OffhandWeapon);
  if (mainEmpty && offEmpty) return false;
  if (!mainEmpty && dynamic_cast<const Weapon*>(GetItem(EquipType::MainWeapon)) == nullptr) return false;
  if (!offEmpty && dynamic_cast<const Weapon*>(GetItem(EquipType::OffhandWeapon)) != nullptr) return true;
  return offEmpty;
}

// SwapSlots has already announced both hands and the changed equipment, so listeners get several
// weapon events for one switch and must cope with repeats.
void EquipmentModule::SwitchWeapon() {
  if (!CanSwitchWeapon()) return;
  SwapSlots(kEquipment, kEquipment, static_cast<int32_t>(EquipType::OffhandWeapon),
            static_cast<int32_t>(EquipType::MainWeapon));
  events_->PushEvent(WeaponChangeEvent{false});
  EquipmentChanged();
}

// The event reports that the command ran, not that it succeeded: it also goes out when
// CanSwitchWeapon refused.
void EquipmentModule::SwitchWeaponSlot() {
  SwitchWeapon();
  events_->PushEvent(OnSwitchWeaponSlotEvent{EquipType::None});
}

void EquipmentModule::DeleteSlotItem(EquipType type) {
  switch (type) {
    case EquipType::MainWeapon:
      // The main weapon can't be deleted while the off hand holds something; the call then ends
      // without any event.
      if (!IsEmpty(EquipType::OffhandWeapon)) return;
      [[fallthrough]];
    case EquipType::Helm:
    case EquipType::Braces:
    case EquipType::Plate:
    case EquipType::Pants:
    case EquipType::Boots:
    case EquipType::OffhandWeapon:
    case EquipType::Fastslot:
    case EquipType::Fastslot2:
    case EquipType::Fastslot3:
      Equips().RemoveAt(static_cast<int32_t>(type), false);
      EquipmentChanged();
      PushSlotChange(type);
      return;
    case EquipType::Bag:
      // A bag with something in its slots stays where it is, so its content is not cut off.
      if (BagAreaEmpty()) Equips().RemoveAt(static_cast<int32_t>(type), false);
      EquipmentChanged();
      PushBagChange();
      PushSlotChange(type);
      return;
    default:
      LogError(logger_.Get(), "Not implemented delete for " + std::string(EnumName(type).value_or("?")));
      return;
  }
}

void EquipmentModule::EquipAllFromInventory() {
  // The place count is taken once, and each place is visited at most once. An item swapped out
  // into the current place is not looked at again.
  const int32_t n = static_cast<int32_t>(inventory_->GetAllElements().size());
  for (int32_t i = 0; i < n; ++i) {
    // A smaller bag equipped on the way takes the last slots with it.
    if (i >= static_cast<int32_t>(inventory_->GetAllElements().size())) break;
    const GameItemsStack& stack = inventory_->GetAt(i);
    if (stack.IsEmpty()) continue;
    // Copied before any equip call, because the place behind stack changes with the swap.
    const std::string id = IncomingId(PlayerInventoryModule::PlayerInventoryId, i);
    LogDebug(logger_.Get(), "check for equip " + id);
    const GameItemDef* item = stack.Item();
    if (const auto* armor = dynamic_cast<const ArmorDef*>(item)) {
      LogDebug(logger_.Get(), "try equip " + id);
      // Armour replaces whatever is worn, without comparing the two. With helmets at places 0 and
      // 3 and a bare head, the first is put on, then the second takes over and the first ends up
      // at place 3.
      EquipArmor(PlayerInventoryModule::PlayerInventoryId, i, armor->EquipType);
    } else if (dynamic_cast<const Weapon*>(item) != nullptr) {
      LogDebug(logger_.Get(), "try equip " + id);
      // Weapons only go into bare hands, main hand first; with both hands armed, the weapon stays
      // in the inventory.
      if (IsMainHandDefault()) {
        EquipWeapon(PlayerInventoryModule::PlayerInventoryId, i);
      } else if (IsOffHandDefault()) {
        EquipOffHandWeapon(PlayerInventoryModule::PlayerInventoryId, i);
      }
    } else if (dynamic_cast<const BagDef*>(item) != nullptr) {
      LogDebug(logger_.Get(), "try equip " + id);
      EquipBag(PlayerInventoryModule::PlayerInventoryId, i);
    } else if (dynamic_cast<const Consumables*>(item) != nullptr) {
      LogDebug(logger_.Get(), "try equip " + id);
      EquipFirstCompatibleFastUsageSlot(PlayerInventoryModule::PlayerInventoryId, i);
    }
  }
}

// --- for other modules -------------------------------------------------------------------------

void EquipmentModule::UnEquipAllToStorage(int32_t storageToId) {
  bool moved = false;
  for (int32_t slot = 0; slot < kSlots; ++slot) {
    if (Equips().GetAt(slot).IsEmpty()) continue;
    // Asked again for each item, since the swap before it has filled the last free place.
    const int32_t to = storages_->GetFreeStackIndex(storageToId);
    // No room left: what is still equipped stays equipped rather than being lost.
    if (to == -1) break;
    storages_->Swap(kEquipment, storageToId, slot, to);
    PushSlotChange(static_cast<EquipType>(slot));
    moved = true;
  }
  // The slot events go out one by one, but the bonuses are computed once, after the last move.
  if (moved) EquipmentChanged();
}

// Creates the item directly in a slot and returns how many units were used, so the caller knows
// what is left to place. Weapons, bags and armour use one unit whatever count says; consumables
// may use more. A result of 0 means that nothing was changed and no event was pushed.
int32_t EquipmentModule::TryEquipWithItem(const std::string& itemId, int32_t count, ItemPropertyList properties) {
  const GameItemDef* item = nullptr;
  if (!definitions_->TryGetValue<GameItemDef>(itemId, item)) return 0;
  int32_t result = 0;
  if (const auto* weapon = dynamic_cast<const Weapon*>(item)) {
    // Both hands must be bare: one armed hand is enough to refuse the weapon, even if the other is
    // free.
    if (!IsMainHandDefault() || !IsOffHandDefault()) return 0;
    SetAt(static_cast<int32_t>(EquipType::MainWeapon), itemId, 1, 0, weapon->GetDurability());
    // Set after SetAt, which fills the slot but is not given the properties.
    Slot(EquipType::MainWeapon).ItemProperties = std::move(properties);
    EquipmentChanged();
    PushEquip(itemId);
    events_->PushEvent(WeaponChangeEvent{false});
    result = 1;
  } else if (dynamic_cast<const BagDef*>(item) != nullptr) {
    // Besides the empty slot, the inventory must report no bag elements, so no leftover bag area
    // gets a second bag.
    if (!IsEmpty(EquipType::Bag) || inventory_->GetBagElements().has_value()) return 0;
    SetAt(static_cast<int32_t>(EquipType::Bag), itemId, 1, 0, 0);
    PushEquip(itemId);
    PushBagChange();
    EquipmentChanged();
    result = 1;
  } else if (const auto* armor = dynamic_cast<const ArmorDef*>(item)) {
    if (!IsEmpty(armor->EquipType)) return 0;
    SetAt(static_cast<int32_t>(armor->EquipType), itemId, 1, 0, armor->GetDurability());
    Slot(armor->EquipType).ItemProperties = std::move(properties);
    PushEquip(itemId);
    events_->PushEvent(ArmorChangeEvent{});
    EquipmentChanged();
    result = 1;
  } else if (dynamic_cast<const Consumables*>(item) != nullptr) {
    result = TryEquipToFastSlotsWithItem(itemId, count, std::move(properties));
    // Leaves before GetAndEquipItem, so a consumable that found no room is not announced as
    // equipped.
    if (result < 1) return result;
  } else {
    return 0;
  }
  LogDebug(logger_.Get(), "get and equip " + itemId + " " + std::to_string(result));
  events_->PushEvent(GetAndEquipItem{itemId, result});
  return result;
}

// Clears the slot with the last unit, so no stack with a count of 0 stays behind. It pushes no
// event and leaves the bonuses alone.
void EquipmentModule::RemoveOneAt(EquipType type) {
  GameItemsStack& stack = Slot(type);
  stack.RemoveOne();
  if (stack.Count < 1) Equips().ClearAt(static_cast<int32_t>(type));
}

const GameItemsStack& EquipmentModule::GetEquip(EquipType type) const { return Slot(type); }

// Null for an empty slot. A dynamic_cast of a null pointer is null again, so callers cast the
// result without testing it first.
const GameItemDef* EquipmentModule::GetItem(EquipType type) const {
  const GameItemsStack& stack = Slot(type);
  return stack.IsEmpty() ? nullptr : stack.Item();
}

bool EquipmentModule::IsEmpty(EquipType type) const { return Slot(type).IsEmpty(); }

// --- reads -------------------------------------------------------------------------------------

const Weapon* EquipmentModule::GetDefaultWeapon() const { return definitions_->Get<Weapon>(EmptyWeapon); }

// Falls back to the bare hands for an empty slot and for an item that is no weapon, so callers
// don't have to handle an unarmed player.
const Weapon* EquipmentModule::GetMainHandWeapon() const {
  if (const auto* weapon = dynamic_cast<const Weapon*>(GetItem(EquipType::MainWeapon))) return weapon;
  return GetDefaultWeapon();
}

const Weapon* EquipmentModule::GetOffhandWeapon() const {
  if (const auto* weapon = dynamic_cast<const Weapon*>(GetItem(EquipType::OffhandWeapon))) return weapon;
  return GetDefaultWeapon();
}

// Compares ids, so the bare-hands item itself lying in the slot counts as an empty hand too.
bool EquipmentModule::IsMainHandDefault() const { return GetMainHandWeapon()->Id == EmptyWeapon; }

bool EquipmentModule::IsOffHandDefault() const { return GetOffhandWeapon()->Id == EmptyWeapon; }

EquippedWeaponMode EquipmentModule::GetCurrentEquippedWeaponMode() const {
  return ItemTypeExt::WeaponMode(GetMainHandWeapon()->ItemType);
}

int32_t EquipmentModule::GetDurability(const std::string& itemId) const {
  // The id may name a record of another class, which the store answers with no record.
  const GameItemDef* item = definitions_->Get<GameItemDef>(itemId);
  if (item == nullptr) throw DefinitionNotFoundError("the record " + itemId + " is no item");
  // An item that exists but has no durability gives 0, while an unknown one throws above.
  return DefinitionDurability(*item).value_or(0);
}

const BagDef* EquipmentModule::GetEquippedBag() const {
  if (IncomingId(kEquipment, static_cast<int32_t>(EquipType::Bag)).empty()) return nullptr;
  return dynamic_cast<const BagDef*>(GetItem(EquipType::Bag));
}

List<const ArmorDef*> EquipmentModule::GetAllEquippedArmor() const {
  List<const ArmorDef*> armor;
  for (const GameItemsStack& stack : Equips().Stacks) {
    if (stack.IsEmpty()) continue;
    if (const auto* piece = dynamic_cast<const ArmorDef*>(stack.Item())) armor.push_back(piece);
  }
  return armor;
}

// The result is a member that each call clears and refills, so a reference kept from an earlier
// call shows the newest content. Copy it to compare two states.
const Dictionary<EquipType, const ArmorDef*>& EquipmentModule::GetAllEquipped() {
  equipped_.Clear();
  for (int32_t slot = 0; slot < kSlots; ++slot) {
    const GameItemsStack& stack = Equips().GetAt(slot);
    if (stack.IsEmpty()) continue;
    if (const auto* piece = dynamic_cast<const ArmorDef*>(stack.Item())) equipped_.Set(static_cast<EquipType>(slot), piece);
  }
  return equipped_;
}

const ArmorDef* EquipmentModule::GetEquippedArmorDef(EquipType key) const {
  return dynamic_cast<const ArmorDef*>(GetItem(key));
}

int32_t EquipmentModule::GetTotalPhysArmor() const {
  int32_t total = 0;
  for (const ArmorDef* armor : GetAllEquippedArmor()) total += armor->PhysArm;
  return total;
}

int32_t EquipmentModule::GetTotalElementalArmor() const {
  int32_t total = 0;
  for (const ArmorDef* armor : GetAllEquippedArmor()) total += armor->ElemArm;
  return total;
}

int32_t EquipmentModule::GetEquipmentGearScore() const {
  int32_t total = 0;
  for (int32_t slot = 0; slot < kSlots; ++slot) {
    // Only the main weapon counts towards the score; a second weapon in the off hand adds nothing.
    if (slot == static_cast<int32_t>(EquipType::OffhandWeapon)) continue;
    if (const auto* item = dynamic_cast<const IGearScoreItem*>(GetItem(static_cast<EquipType>(slot))))
      total += item->GetGearScore();
  }
  return total;
}

bool EquipmentModule::IsEquipped(const std::string& id) const {
  // IncomingId gives an empty string for an empty slot, so without the second test an empty id
  // would match the first free slot.
  for (int32_t slot = 0; slot < kSlots; ++slot)
    if (IncomingId(kEquipment, slot) == id && !id.empty()) return true;
  return false;
}

bool EquipmentModule::IsWeaponEquipped(const std::string& id) const {
  // An empty main hand counts as wearing the bare-hands weapon. The off hand is not looked at.
  if (IsEmpty(EquipType::MainWeapon)) return id == EmptyWeapon;
  return IncomingId(kEquipment, static_cast<int32_t>(EquipType::MainWeapon)) == id;
}

bool EquipmentModule::IsBagEquipped(const std::string& id) const {
  return !IsEmpty(EquipType::Bag) && IncomingId(kEquipment, static_cast<int32_t>(EquipType::Bag)) == id;
}

int32_t EquipmentModule::CountOf(ItemType type) const {
  // Bare hands are normally no stack at all, so the loop below could not count them.
  if (type == ItemType::Hands) return IsMainHandDefault() ? 1 : 0;
  int32_t count = 0;
  for (const GameItemsStack& stack : Equips().Stacks) {
    if (stack.IsEmpty()) continue;
    const auto* typed = dynamic_cast<const IWithItemType*>(stack.Item());
    if (typed != nullptr && ItemTypeExt::Compare(type, typed->GetItemType())) ++count;
  }
  // Counts slots, not units: a quick-use stack of 10 counts as 1.
  return count;
}

// Here too each matching slot counts once, whatever its stack holds.
int32_t EquipmentModule::CountOf(const std::string& id) const {
  int32_t count = 0;
  for (int32_t slot = 0; slot < kSlots; ++slot)
    if (!IsEmpty(static_cast<EquipType>(slot)) && IncomingId(kEquipment, slot) == id) ++count;
  return count;
}

// Every entry must be met, so an empty requirement list is fulfilled.
bool EquipmentModule::IsEquipped(const Dictionary<ItemType, int32_t>& required) const {
  for (const auto& entry : required)
    if (CountOf(entry.Key) < entry.Value) return false;
  return true;
}

bool EquipmentModule::IsEquipped(const Dictionary<std::string, int32_t>& required) const {
  for (const auto& entry : required)
    if (CountOf(entry.Key) < entry.Value) return false;
  return true;
}

// One met entry is enough, so an empty list gives false, unlike in IsEquipped.
bool EquipmentModule::AnyEquipped(const Dictionary<ItemType, int32_t>& required) const {
  for (const auto& entry : required)
    if (CountOf(entry.Key) >= entry.Value) return true;
  return false;
}

bool EquipmentModule::AnyEquipped(const Dictionary<std::string, int32_t>& required) const {
  for (const auto& entry : required) {
    int32_t count = 0;
    // The bare hands are matched through the main hand's fallback, because an empty slot has no id
    // to compare.
    if (entry.Key == EmptyWeapon) {
      count = IsMainHandDefault() ? 1 : 0;
    } else {
      for (int32_t slot = 0; slot < kSlots; ++slot) {
        if (IsEmpty(static_cast<EquipType>(slot)) || IncomingId(kEquipment, slot) != entry.Key) continue;
        // Unlike CountOf, only items that report an item type are counted here.
        if (dynamic_cast<const IWithItemType*>(GetItem(static_cast<EquipType>(slot))) != nullptr) ++count;
      }
    }
    if (count >= entry.Value) return true;
  }
  return false;
}

// Looks for weapons, armour and bags. Consumables don't count, although EquipAllFromInventory
// would try to place them.
bool EquipmentModule::HasAnyEquipAbleInStorage(int32_t storageId) const {
  for (const GameItemsStack& stack : storages_->GetAllElements(storageId)) {
    if (stack.IsEmpty()) continue;
    const GameItemDef* item = stack.Item();
    if (dynamic_cast<const Weapon*>(item) != nullptr || dynamic_cast<const ArmorDef*>(item) != nullptr ||
        dynamic_cast<const BagDef*>(item) != nullptr)
      return true;
  }
  return false;
}

// --- wear, breakage and replacement -------------------------------------------------------------

namespace {

// A loss that never repairs: a negative amount loses nothing; the result stops at 0.
void LoseDurability(GameItemsStack& stack, int32_t amount) {
  if (amount <= 0) return;
  // The subtraction is done in 64 bits so it can't overflow before the clamp. Durability 3 with a
  // loss of 5 gives -2 and is stored as 0.
  const int64_t left = static_cast<int64_t>(stack.Durability()) - amount;
  stack.SetDurability(left < 0 ? 0 : static_cast<int32_t>(left));
}

ItemType TypeOf(const GameItemDef& item) {
  const auto* typed = dynamic_cast<const IWithItemType*>(&item);
  return typed == nullptr ? ItemType::None : typed->GetItemType();
}

}  // namespace

// Resolved at first use instead of in the constructor. The held list owns the modifiers behind the
// plain pointers, so it must live as long as they do. The flag, not an empty list, marks the work
// as done, so having no modifiers doesn't ask again each time.
const std::vector<IEquipmentDurabilityModifier*>& EquipmentModule::DurabilityModifiers() {
  if (!durabilityModifiersResolved_) {
    durabilityModifiersHeld_ = services_->GetServices<IEquipmentDurabilityModifier>();
    for (const auto& modifier : durabilityModifiersHeld_) durabilityModifiers_.push_back(modifier.get());
    durabilityModifiersResolved_ = true;
  }
  return durabilityModifiers_;
}

// The modifiers shift the chance by their sum. With a sum of -0.25, wear happens for draws up to
// 0.75; with a sum of 0, the bound is 1 and wear always happens.
bool EquipmentModule::WearHappens(bool weapon) {
  float m = 0;
  for (const IEquipmentDurabilityModifier* modifier : DurabilityModifiers())
    m += weapon ? modifier->ReduceWeaponDurabilityChanceModifier() : modifier->ReduceArmorDurabilityChanceModifier();
  // Drawn even when the sum already decides the answer, so each call moves the shared generator on
  // by the same draw.
  const float d = random_->NextFloat(0.0f, 1.0f);
  return d <= 1.0f + m;
}

void EquipmentModule::Break(EquipType type) { Equips().RemoveAt(static_cast<int32_t>(type), false); }

// An empty main hand ends the call before the draw, for an off-hand attack as well. Otherwise one
// draw decides whether the hand that struck loses a single point.
void EquipmentModule::ProccedAttack(bool isOffHandWeapon) {
  if (IsEmpty(EquipType::MainWeapon)) return;
  if (!WearHappens(true)) return;
  if (!isOffHandWeapon) {
    LoseDurability(Slot(EquipType::MainWeapon), 1);
  } else if (!IsEmpty(EquipType::OffhandWeapon)) {
    LoseDurability(Slot(EquipType::OffhandWeapon), 1);
  }
  CheckWeaponForBroken(true);
}

// The cost is certain, with no draw. A cost of 0 or less wears nothing, but a weapon already at 0
// still breaks in the check, and the off-hand weapon does not move up.
void EquipmentModule::ProceedInteract(int32_t durabilityCost) {
  if (IsEmpty(EquipType::MainWeapon)) return;
  LoseDurability(Slot(EquipType::MainWeapon), durabilityCost);
  CheckWeaponForBroken(false);
}

// Handles one breakage per call, main hand first: after a broken main weapon, the off hand is not
// examined until the next call.
void EquipmentModule::CheckWeaponForBroken(bool equipFromOffHandIfBroken) {
  if (!IsEmpty(EquipType::MainWeapon) && Slot(EquipType::MainWeapon).Durability() <= 0) {
    // Taken before Break empties the slot, because the event and the replacement search still need
    // the definition.
    const GameItemDef* broken = GetItem(EquipType::MainWeapon);
    events_->PushEvent(SomethingBrokenEvent{EquipType::MainWeapon, broken->Id});
    Break(EquipType::MainWeapon);
    if (equipFromOffHandIfBroken && !IsEmpty(EquipType::OffhandWeapon)) {
      // The off-hand weapon moves up, so the off hand is now the slot to refill, and the search
      // looks for a match to the moved weapon. If an axe breaks with a knife in the off hand, the
      // knife goes to the main hand and another knife is looked for.
      const GameItemDef* moved = GetItem(EquipType::OffhandWeapon);
      SwapSlots(kEquipment, kEquipment, static_cast<int32_t>(EquipType::OffhandWeapon),
                static_cast<int32_t>(EquipType::MainWeapon));
      if (!TryEquipNewFromPlayerStorage(EquipType::OffhandWeapon, *moved)) events_->PushEvent(WeaponChangeEvent{false});
    } else {
      // A successful replacement has already pushed its weapon event through EquipWeapon, so one
      // is added only on failure.
      if (!TryEquipNewFromPlayerStorage(EquipType::MainWeapon, *broken)) events_->PushEvent(WeaponChangeEvent{false});
      EquipmentChanged();
    }
    return;
  }
  if (!IsEmpty(EquipType::OffhandWeapon) && Slot(EquipType::OffhandWeapon).Durability() <= 0) {
    const GameItemDef* broken = GetItem(EquipType::OffhandWeapon);
    events_->PushEvent(SomethingBrokenEvent{EquipType::OffhandWeapon, broken->Id});
    Break(EquipType::OffhandWeapon);
    EquipmentChanged();
    if (!TryEquipNewFromPlayerStorage(EquipType::OffhandWeapon, *broken)) events_->PushEvent(WeaponChangeEvent{false});
  }
}

// A single draw decides for all armour at once, and each piece then loses the full equipDamage.
// The draw comes before the test for armour, so an unarmoured hit uses it up too.
void EquipmentModule::DurabilityReduce(int32_t equipDamage) {
  if (!WearHappens(false)) return;
  if (GetAllEquippedArmor().empty()) return;
  for (int32_t slot = 0; slot < kSlots; ++slot) {
    const auto type = static_cast<EquipType>(slot);
    const auto* piece = dynamic_cast<const ArmorDef*>(GetItem(type));
    if (piece == nullptr) continue;
    GameItemsStack& stack = Slot(type);
    LoseDurability(stack, equipDamage);
    // The slot is left empty here; this method does not search for a replacement.
    if (stack.Durability() < 1) {
      Break(type);
      events_->PushEvent(SomethingBrokenEvent{type, piece->Id});
      EquipmentChanged();
    }
  }
  events_->PushEvent(ArmorChangeEvent{});
}

bool EquipmentModule::IsTool(const std::string& itemId) const { return !itemId.empty() && tools_.ContainsKey(itemId); }

// Finds the best inventory item for a slot in one pass and returns its place, or -1 with an empty
// itemName. additionalSelector is a hard condition. The other two filters are preferences: once an
// item meets overrideFilter, items that don't meet it drop out, and additionalFilter narrows that
// group further. Among equals in preference, higher rarity wins, then higher level.
template <class T>
int32_t EquipmentModule::GetReplaceItemIndex(const std::function<bool(const T&)>& additionalSelector,
                                             const std::function<bool(const T&)>& overrideFilter,
                                             const std::function<bool(const T&)>& additionalFilter,
                                             std::string& itemName) const {
  int32_t result = -1;
  int32_t bestRarity = 0;
  int32_t bestLevel = -1;
  bool overrideFound = false;
  bool additionalFound = false;
  itemName.clear();
  const List<GameItemsStack>& slots = inventory_->GetAllElements();
  const auto take = [&](int32_t i, const T& item) {
    bestRarity = static_cast<int32_t>(item.Rarity);
    bestLevel = item.GetItemLevel();
    itemName = item.Id;
    result = i;
  };
  for (int32_t i = 0; i < static_cast<int32_t>(slots.size()); ++i) {
    const GameItemsStack& stack = slots[static_cast<size_t>(i)];
    if (stack.IsEmpty()) continue;
    const auto* item = dynamic_cast<const T*>(stack.Item());
    if (item == nullptr) continue;
    if (additionalSelector && !additionalSelector(*item)) continue;
    // The first match is taken even if a better item was chosen before. A rarity 3 weapon at place
    // 0 loses to a preferred rarity 1 weapon at place 2.
    if (overrideFilter && !overrideFound && overrideFilter(*item)) {
      overrideFound = true;
      take(i, *item);
      continue;
    }
    if (overrideFound) {
      // overrideFilter can be called without a null test, since overrideFound is set only after it
      // has matched.
      if (!overrideFilter(*item)) continue;
      if (additionalFilter && !additionalFound && additionalFilter(*item)) {
        additionalFound = true;
        take(i, *item);
        continue;
      }
    }
    if (additionalFound && !additionalFilter(*item)) continue;
    const auto rarity = static_cast<int32_t>(item->Rarity);
    // Rarity 2 at level 5 beats rarity 1 at level 9. A full tie keeps the earlier place, because
    // both comparisons are strict.
    if (result == -1 || rarity > bestRarity || (rarity == bestRarity && item->GetItemLevel() > bestLevel)) take(i, *item);
  }
  return result;
}

// The template body is in a .cpp, so other source files can link only against the types
// instantiated here; a further item type needs a line of its own.
template int32_t EquipmentModule::GetReplaceItemIndex<Weapon>(const std::function<bool(const Weapon&)>&,
                                                              const std::function<bool(const Weapon&)>&,
                                                              const std::function<bool(const Weapon&)>&,
                                                              std::string&) const;
template int32_t EquipmentModule::GetReplaceItemIndex<ArmorDef>(const std::function<bool(const ArmorDef&)>&,
                                                                const std::function<bool(const ArmorDef&)>&,
                                                                const std::function<bool(const ArmorDef&)>&,
                                                                std::string&) const;

// Picks the search rules by slot, equips the find and pushes AutoReplaceEquipEvent whether or not
// there was one. A slot outside the three branches keeps the index at -1 and reports no
// replacement.
bool EquipmentModule::TryEquipNewFromPlayerStorage(EquipType equipType, const GameItemDef& from) {
  constexpr int32_t kInventory = PlayerInventoryModule::PlayerInventoryId;
  std::string itemName;
  int32_t index = -1;
  if (IsArmorSlot(equipType)) {
    index = GetReplaceItemIndex<ArmorDef>([&](const ArmorDef& c) { return c.EquipType == equipType; }, nullptr, nullptr,
                                          itemName);
    if (index >= 0) PutOnArmor(kInventory, index, equipType);
  } else if (equipType == EquipType::MainWeapon) {
    const bool fromTool = IsTool(from.Id);
    const ItemType fromType = TypeOf(from);
    // Nothing is ruled out: any weapon is better than an empty hand. Preferred is one that is a
    // tool if the broken one was; among those, a tool should have the same item type and another
    // weapon the same handedness.
    index = GetReplaceItemIndex<Weapon>(
        nullptr, [&](const Weapon& c) { return IsTool(c.Id) == fromTool; },
        [&](const Weapon& c) {
          return fromTool ? c.ItemType == fromType
                          : ItemTypeExt::IsTwoHanded(c.ItemType) == ItemTypeExt::IsTwoHanded(fromType);
        },
        itemName);
    // Goes out for a broken tool even when no replacement was found, and before the new weapon is
    // equipped.
    if (fromTool) events_->PushEvent(EndUsing{});
    if (index >= 0) EquipWeapon(kInventory, index);
  } else if (equipType == EquipType::OffhandWeapon) {
    const bool fromTool = IsTool(from.Id);
    const ItemType fromType = TypeOf(from);
    // Stricter than the main hand: two-handed weapons, and tools in place of non-tools or the
    // reverse, are ruled out. The same item type is only a preference.
    index = GetReplaceItemIndex<Weapon>(
        [&](const Weapon& c) { return !ItemTypeExt::IsTwoHanded(c.ItemType) && IsTool(c.Id) == fromTool; },
        [&](const Weapon& c) { return c.ItemType == fromType; }, nullptr, itemName);
    if (index >= 0) EquipOffHandWeapon(kInventory, index);
  }
  if (index < 0) {
    events_->PushEvent(AutoReplaceEquipEvent{equipType, from.Id, std::nullopt});
    return false;
  }
  events_->PushEvent(AutoReplaceEquipEvent{equipType, from.Id, itemName});
  return true;
}

// Puts on the best matching piece from the inventory without comparing it with the one already
// worn, which goes back to the piece's place. No AutoReplaceEquipEvent is pushed.
bool EquipmentModule::TryEquipArmorFromPlayerStorage(EquipType equipType) {
  if (!IsArmorSlot(equipType) && equipType != EquipType::Amulet) return false;
  std::string itemName;
  const int32_t index = GetReplaceItemIndex<ArmorDef>([&](const ArmorDef& c) { return c.EquipType == equipType; },
                                                      nullptr, nullptr, itemName);
  if (index < 0) return false;
  // The selector took only pieces of this slot, so the move needs no slot rule (which knows no
  // amulets).
  PutOnArmor(PlayerInventoryModule::PlayerInventoryId, index, equipType);
  return true;
}

float EquipmentModule::HandDurabilityNormalized(EquipType hand) const {
  // An empty hand reports full durability, and there is no item to read below.
  if (IsEmpty(hand)) return 1;
  const GameItemsStack& stack = Slot(hand);
  const auto full = DefinitionDurability(*stack.Item()).value_or(0);
  // A weapon without full durability never wears in proportion; 1 keeps the view finite.
  if (full <= 0) return 1;
  // Converted before dividing, as integer division would cut 30 of 40 to 0 instead of giving 0.75.
  return static_cast<float>(stack.Durability()) / static_cast<float>(full);
}

}  // namespace cairn

namespace cairn {

// --- quick-use slots ---------------------------------------------------------------------------

bool IsFastSlotOrLog(ILogger& logger, EquipType type) {
  // A wrong slot is only logged at debug level and the caller returns, so the command has no
  // effect.
  if (EquipTypeExtensions::IsFastSlot(type)) return true;
  LogDebug(logger, "equip type " + std::string(EnumName(type).value_or("?")) + " is not fast slot");
  return false;
}

// The second slot opens with premium and the third is always locked; every other slot is free.
bool FastSlotsLockChecker::HasLock(EquipType type) const {
  if (type == EquipType::Fastslot2) return !globals_->IsPremium();
  return type == EquipType::Fastslot3;
}

// Listeners hear about all quick-use slots first, as the lock itself may have changed; then the
// slots that are now locked are emptied.
void EquipmentModule::OnLockChanged() {
  for (EquipType slot : FastSlots) PushSlotChange(slot);
  CheckFastSlots();
}

bool EquipmentModule::IsConsumable(const std::string& itemId) const {
  const Consumables* consumable = nullptr;
  // An empty id is answered without asking the store.
  return !itemId.empty() && definitions_->TryGetValue<Consumables>(itemId, consumable);
}

// Empties the slots that are locked but still filled: first into the player inventory, then what
// is left into the mail. Slots that are open or already empty push no event, so repeated calls do
// nothing more.
void EquipmentModule::CheckFastSlots() {
  for (EquipType slot : FastSlots) {
    if (!IsSlotLocked(slot) || IsEmpty(slot)) continue;
    const auto index = static_cast<int32_t>(slot);
    storages_->TakeAllFromConcreteStackToPlayerInventory(kEquipment, index);
    const GameItemsStack& left = Slot(slot);
    if (!left.IsEmpty()) {
      // What the inventory cannot take waits in the mail; without a mail it stays in the slot
      // rather than being lost.
      MailStorageModule* mail = services_->GetService<MailStorageModule>().get();
      if (mail != nullptr) {
        mail->AddItemWithProperties({std::string(*left.ItemId()), left.Count}, "FastSlot", false, left.ItemProperties,
                                    2592000, false, false);
        // left refers to the slot itself, so the slot may be cleared only after the mail call has
        // read id, count and properties from it.
        Equips().ClearAt(index);
      }
    }
    PushSlotChange(slot);
    EquipmentChanged();
  }
}

// An empty source place takes the content out, which works for a locked slot too. An item the
// store doesn't know as a consumable throws here, while SwapFastUsageSlot logs the same case and
// returns.
void EquipmentModule::EquipFastUsageSlot(EquipType type, int32_t inventorySource, int32_t slotIndex) {
  if (!IsFastSlotOrLog(logger_.Get(), type)) return;
  if (!CanEquip(inventorySource, slotIndex, type)) return;
  const std::string incoming = IncomingId(inventorySource, slotIndex);
  // A locked slot takes nothing in; only what it holds may come out.
  if (!incoming.empty() && IsSlotLocked(type)) return;
  if (!incoming.empty() && !IsConsumable(incoming))
    throw std::logic_error("try to set incompatible to fast usage slot game item");
  Move(inventorySource, slotIndex, type);
  PushSlotChange(type);
  EquipmentChanged();
}

// Checks the incoming item by id instead of through CanEquip and pushes only the slot event,
// without computing the bonuses anew.
void EquipmentModule::SwapFastUsageSlot(EquipType type, int32_t inventorySource, int32_t slotIndex) {
  if (!IsFastSlotOrLog(logger_.Get(), type)) return;
  const std::string incoming = IncomingId(inventorySource, slotIndex);
  if (!incoming.empty() && !IsConsumable(incoming)) {
    LogError(logger_.Get(), "try to set incombatible to fast usage slot game item");
    return;
  }
  if (!incoming.empty() && IsSlotLocked(type)) return;
  Move(inventorySource, slotIndex, type);
  PushSlotChange(type);
}

void EquipmentModule::EquipFirstCompatibleFastUsageSlot(int32_t inventorySource, int32_t slotIndex) {
  EquipType type = EquipType::Fastslot;
  // Nothing happens when every slot is locked or cooling down, because type then names no usable
  // slot.
  if (TryGetMostCompatibleFastSlot(inventorySource, slotIndex, type)) EquipFastUsageSlot(type, inventorySource, slotIndex);
}

bool EquipmentModule::TryGetMostCompatibleFastSlot(int32_t inventorySource, int32_t slotIndex, EquipType& type) const {
  return TryGetMostCompatibleFastSlot(IncomingId(inventorySource, slotIndex), type);
}

// Prefers an unfilled stack of the same item, then the first empty slot, then the first available
// one, whose content would be swapped out. Locked and cooling slots are ruled out before any of
// this.
bool EquipmentModule::TryGetMostCompatibleFastSlot(const std::string& itemId, EquipType& type) const {
  std::vector<EquipType> available(FastSlots.begin(), FastSlots.end());
  std::optional<EquipType> chosen;
  for (EquipType slot : FastSlots) {
    const GameItemsStack& stack = Slot(slot);
    bool unavailable = IsSlotLocked(slot);
    if (!unavailable && !stack.IsEmpty()) {
      // A cooldown still running (more than 0 s left) keeps the slot; 0 or less is free, as
      // for the use itself.
      const GameItemDef* item = stack.Item();
      unavailable = dynamic_cast<const Consumables*>(item) != nullptr && cooldowns_->GetLeftTime(*item) > 0;
    }
    if (unavailable) {
      // Erased only from the copy; the loop itself walks FastSlots, so its iteration isn't
      // disturbed.
      std::erase(available, slot);
      continue;
    }
    if (!stack.IsEmpty() && !itemId.empty() && stack.ItemId() == std::string_view(itemId) && !stack.IsFilled()) {
      // Overrides an empty slot chosen earlier. If the first slot is empty and the open second one
      // holds 3 of the item with room left, the second is chosen.
      chosen = slot;
      break;
    }
    if (stack.IsEmpty() && !chosen) chosen = slot;
  }
  if (available.empty()) {
    // type is still given a definite value, but the false result tells callers not to use it.
    type = EquipType::Fastslot;
    return false;
  }
  type = chosen ? *chosen : available.front();
  return true;
}

// Tops up stacks of the same item that are already in open slots and never starts a new one. With
// 7 units and free room of 5 and 4, the first stack takes 5, the second takes the remaining 2, and
// the result is 7.
int32_t EquipmentModule::TryEquipToFastSlotsWithItem(const std::string& itemId, int32_t count,
                                                     ItemPropertyList properties) {
  if (!IsConsumable(itemId)) return 0;
  int32_t sum = 0;
  int32_t remaining = count;
  for (EquipType slot : FastSlots) {
    GameItemsStack& stack = Slot(slot);
    if (IsSlotLocked(slot) || stack.IsEmpty() || stack.ItemId() != std::string_view(itemId) || stack.IsFilled())
      continue;
    const int32_t added = std::min(stack.GetFreeCount(), remaining);
    // Reached with a count of 0 or less, when there is nothing to hand out.
    if (added <= 0) break;
    stack.Add(added, 0);
    // Copied, not moved, because a later slot may need the list as well. It replaces the
    // properties the stack had before.
    stack.ItemProperties = properties;
    sum += added;
    if (added == remaining) break;
    remaining -= added;
  }
  // One event and one bonus computation cover all the stacks that were filled.
  if (sum > 0) {
    events_->PushEvent(FastUsageSlotChangeEvent{});
    EquipmentChanged();
  }
  return sum;
}

// Adds up units, not slots: stacks of 3 and 4 give 7. An id that is no consumable gives 0.
int32_t EquipmentModule::GetCountInFastSlotsWithItem(const std::string& itemId) const {
  if (!IsConsumable(itemId)) return 0;
  int32_t sum = 0;
  for (EquipType slot : FastSlots) {
    const GameItemsStack& stack = Slot(slot);
    if (!stack.IsEmpty() && stack.ItemId() == std::string_view(itemId)) sum += stack.Count;
  }
  return sum;
}

int32_t EquipmentModule::GetFreeCountInFastSlotsWithItem(const std::string& itemId) const {
  if (!IsConsumable(itemId)) return 0;
  int32_t sum = 0;
  for (EquipType slot : FastSlots) {
    const GameItemsStack& stack = Slot(slot);
    // An empty slot adds nothing, which matches TryEquipToFastSlotsWithItem, as that doesn't fill
    // empty slots either.
    if (!stack.IsEmpty() && stack.ItemId() == std::string_view(itemId) && !stack.IsFilled()) sum += stack.GetFreeCount();
  }
  return sum;
}

CAIRN_STATE_TYPE_ENTRY(EquipmentModuleState);

}  // namespace cairn
