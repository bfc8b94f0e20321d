/*
 * Creates new items and places them in the equipment, a storage, a given slot or the mail, rolling
 * abilities on the way. Each entry point first asks whether the item stacks to exactly 1. Such
 * pieces are handled one by one, each with its own roll, while everything else is passed on as a
 * plain count without properties. Rolls draw from the shared random generator, so the number and
 * order of the pieces rolled is part of the result.
 */
#include "logic/items/items_init_module.h"
#include "logic/items/equipment_module.h"
#include "logic/items/item_interfaces.h"
#include "logic/items/items_abilities_module.h"
#include "logic/items/mail_storage_module.h"
#include "logic/items/storages_module.h"

#include <utility>

namespace cairn {

ItemsInitModule::ItemsInitModule(const IDefinitions& definitions, ItemsAbilitiesModule& abilities,
                                 StoragesModule& storages, EquipmentModule& equipment, MailStorageModule& mail)
    : definitions_(&definitions), abilities_(&abilities), storages_(&storages), equipment_(&equipment), mail_(&mail) {}

// False also for an unknown id, which therefore takes the count path, where the receiving module
// deals with it. On true, item is set and can be dereferenced.
bool ItemsInitModule::IsUnitItem(const std::string& itemId, const GameItemDef*& item) const {
  item = nullptr;
  return definitions_->TryGetValue<GameItemDef>(itemId, item) && item->StackSize == 1;
}

void ItemsInitModule::TryAddAbilitiesProperty(ItemPropertyList& properties, const GameItemDef* item) {
  // The cast gives null for a null item as well as for one without special abilities, and both
  // leave the properties as they were.
  const auto* special = dynamic_cast<const IItemWithSpecialAbilities*>(item);
  if (special == nullptr || !abilities_->CanHasAbilities(*special)) return;
  auto rolled = abilities_->GetItemAbilitiesInfo(special);
  if (!rolled) return;
  if (!properties.has_value()) properties.emplace();
  properties->push_back(Poly<ItemPropertyInfo>(std::move(*rolled)));
}

// The result holds a list even when nothing was rolled: an item without abilities gets an empty
// list, not an absent one.
ItemPropertyList ItemsInitModule::RollProperties(const GameItemDef* item) {
  ItemPropertyList properties = List<Poly<ItemPropertyInfo>>{};
  TryAddAbilitiesProperty(properties, item);
  return properties;
}

int32_t ItemsInitModule::InitItemAsEquipOrAddToStorage(int32_t storageIndex, const std::string& itemId, int32_t count,
                                                       int32_t collectedCount, float durabilityMult) {
  const GameItemDef* item = nullptr;
  if (!IsUnitItem(itemId, item)) {
    const int32_t equipped = equipment_->TryEquipWithItem(itemId, count, std::nullopt);
    int32_t stored = 0;
    // Only the rest goes to the storage: of 10 with 4 equipped, 6 are offered to it. The sum
    // returned can be below count when the storage takes fewer.
    if (equipped < count) stored = storages_->Add(storageIndex, itemId, count - equipped, collectedCount, durabilityMult);
    return equipped + stored;
  }
  int32_t placed = 0;
  for (int32_t i = 0; i < count; ++i) {
    // Rolled before it is known where the piece goes, so the draws are the same whether it ends up
    // worn or stored.
    ItemPropertyList properties = RollProperties(item);
    // Passed without std::move, since the storage call below needs the same roll if the piece
    // cannot be equipped.
    if (equipment_->TryEquipWithItem(itemId, 1, properties) > 0) {
      ++placed;
      continue;
    }
    placed += storages_->AddOne(storageIndex, itemId, std::move(properties), durabilityMult);
  }
  return placed;
}

int32_t ItemsInitModule::InitItemToStorage(IStorage& storage, const std::string& itemId, int32_t count,
                                           int32_t collectedCount, float durabilityMult) {
  const GameItemDef* item = nullptr;
  if (!IsUnitItem(itemId, item)) return storage.Add(itemId, count, collectedCount, durabilityMult);
  if (count < 1) return 0;
  int32_t placed = 0;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t slot = storage.GetFreeStackIndex();
    // With no free slot the piece is dropped from the count, and as the roll comes later, no
    // random draw is spent on it.
    if (slot == -1) continue;
    ItemPropertyList properties = RollProperties(item);
    const auto full = DefinitionDurability(*item);
    // The full durability is scaled and its fraction cut off: 25 at 0.5 gives 12. An item whose
    // definition has no durability gets 0.
    const int32_t durability = full ? TruncateToInt32(static_cast<float>(*full) * durabilityMult) : 0;
    storage.SetAt(slot, itemId, 1, 0, durability);
    // The properties go in after SetAt() has put the new item in the slot, so they land on the
    // stack just made.
    storage.GetAt(slot).ItemProperties = std::move(properties);
    ++placed;
  }
  return placed;
}

int32_t ItemsInitModule::InitItemToStorageStack(IStorage& storage, int32_t index, const std::string& itemId,
                                                int32_t count, int32_t collectedCount, float /*durabilityMult*/) {
  const GameItemDef* item = nullptr;
  if (!IsUnitItem(itemId, item)) return storage.TrySetAt(index, itemId, count, collectedCount, 0);
  ItemPropertyList properties = RollProperties(item);
  // The roll is attached only when the slot took the piece. Otherwise it would overwrite the
  // properties of whatever the slot already holds.
  if (storage.TrySetAt(index, itemId, 1, collectedCount, 0) == 1) storage.GetAt(index).ItemProperties = std::move(properties);
  return 0;
}

int32_t ItemsInitModule::InitItemToStorageById(int32_t storageIndex, const std::string& itemId, int32_t count,
                                               int32_t collectedCount, float durabilityMult) {
  const GameItemDef* item = nullptr;
  if (!IsUnitItem(itemId, item)) return storages_->Add(storageIndex, itemId, count, collectedCount, durabilityMult);
  if (count < 1) return 0;
  int32_t placed = 0;
  // A piece the storage has no room for has still been rolled, unlike in InitItemToStorage().
  for (int32_t i = 0; i < count; ++i)
    placed += storages_->AddOne(storageIndex, itemId, RollProperties(item), durabilityMult);
  return placed;
}

void ItemsInitModule::InitItemToMail(const MailItemRequest& itemPair, const std::string& source, bool isFromShop,
                                     int64_t lifeTime, bool silence) {
  const GameItemDef* item = nullptr;
  if (!IsUnitItem(itemPair.Key, item)) {
    mail_->AddItem(itemPair, source, isFromShop, lifeTime, silence);
    return;
  }
  // Each piece is mailed as its own request of 1, because a request carries one property list and
  // the rolls differ. A value of 0 or less mails nothing here.
  for (int32_t i = 0; i < itemPair.Value; ++i)
    mail_->AddItemWithProperties(MailItemRequest{itemPair.Key, 1}, source, isFromShop, RollProperties(item), lifeTime,
                                 silence, false);
}

}  // namespace cairn
