#pragma once
// How new items reach the player: onto the equipment when they fit there, into a storage by
// id, into a given storage or one slot of it, or into the mail. It is the one place where a
// newly made weapon or armour piece rolls its abilities: every unit item (stack size 1) gets a
// property list of its own with its own roll, unit by unit; stackable items (and ids without a
// definition) are passed on whole.

#include <cstdint>
#include <string>

#include "core/defs/definitions.h"
#include "core/di/inject.h"
#include "core/modules/module_declaration.h"
#include "core/modules/shared_module.h"
#include "logic/items/item_properties.h"
#include "logic/items/mail_item_request.h"
#include "logic/items/storage.h"

namespace cairn {

class EquipmentModule;
class ItemsAbilitiesModule;
class MailStorageModule;
class StoragesModule;

class ItemsInitModule final : public ISharedModule {
 public:
  CAIRN_MODULE(ItemsInitModule, "CommonModules.ItemsInitModule");
  using CairnInject = di::Inject<const IDefinitions&, ItemsAbilitiesModule&, StoragesModule&, EquipmentModule&,
                                 MailStorageModule&>;

  ItemsInitModule(const IDefinitions& definitions, ItemsAbilitiesModule& abilities, StoragesModule& storages,
                  EquipmentModule& equipment, MailStorageModule& mail);

  // Each returns the units placed. The equipment takes what fits into a free slot, the storage
  // the rest.
  int32_t InitItemAsEquipOrAddToStorage(int32_t storageIndex, const std::string& itemId, int32_t count,
                                        int32_t collectedCount, float durabilityMult);
  // Unit items go one per empty slot; what finds none is skipped.
  int32_t InitItemToStorage(IStorage& storage, const std::string& itemId, int32_t count, int32_t collectedCount,
                            float durabilityMult);
  // Into one slot at durability 0; a unit item answers 0 even when placed (its caller does not
  // read it).
  int32_t InitItemToStorageStack(IStorage& storage, int32_t index, const std::string& itemId, int32_t count,
                                 int32_t collectedCount, float durabilityMult);
  int32_t InitItemToStorageById(int32_t storageIndex, const std::string& itemId, int32_t count,
                                int32_t collectedCount, float durabilityMult);
  // A unit item comes as one mail per unit, each with its own abilities.
  void InitItemToMail(const MailItemRequest& itemPair, const std::string& source, bool isFromShop, int64_t lifeTime,
                      bool silence);
  // Appends a fresh roll when the item can have abilities.
  void TryAddAbilitiesProperty(ItemPropertyList& properties, const GameItemDef* item);

 private:
  // Whether the id names an item of stack size 1.
  bool IsUnitItem(const std::string& itemId, const GameItemDef*& item) const;
  // A new property list with a fresh roll.
  ItemPropertyList RollProperties(const GameItemDef* item);

  const IDefinitions* definitions_;
  ItemsAbilitiesModule* abilities_;
  StoragesModule* storages_;
  EquipmentModule* equipment_;
  MailStorageModule* mail_;
};

}  // namespace cairn
