#pragma once
// Loot boxes: an item that, opened from a storage or from the mail, rolls a drop. Opening takes
// one box away and mails everything the drop gave, silently (the opening screen shows the list
// and announces the mail itself), with the box's own mail lifetime. Anything that holds no box
// is answered with no result and no change.

#include <cstdint>
#include <memory>
#include <string>

#include "core/containers/dictionary.h"
#include "core/defs/definitions.h"
#include "core/defs/item_defs.h"
#include "core/di/inject.h"
#include "core/logic/typed_logger.h"
#include "core/modules/module_declaration.h"
#include "core/modules/shared_module.h"
#include "core/records/value_types.h"
#include "logic/items/drop_module.h"
#include "logic/items/item_interfaces.h"
#include "logic/items/items_init_module.h"
#include "logic/items/mail_storage_module.h"
#include "logic/items/storages_module.h"

namespace cairn {

class LootBoxDef : public GameItemDef, public IWithIconItem {
 public:
  std::string DropId;    // rolled when the box is opened
  int64_t Lifetime = 0;  // mail lifetime in seconds of what the box gives; -1 unlimited
  std::string OverrideIconName;

  std::string GetIconName() const override { return OverrideIconName.empty() ? Id + "_icon" : OverrideIconName; }
  CAIRN_CLONE(LootBoxDef)
  CAIRN_DEFINITION(LootBoxDef, "CommonModules.LootBoxDef", (id, Id), (rarity, Rarity), (stackSize, StackSize),
                   (dropId, DropId), (lifetime, Lifetime), (overrideIconName, OverrideIconName))
};

// Refuses (DefinitionsError naming the record) a loot box whose drop has no root row and a
// consumable that leaves behind an item the definitions lack: opening or using one would fail.
void CheckItemUseDefinitions(const IDefinitions& definitions);

// What a box gave: item id and count, in the drop's order.
using LootBoxResult = List<KeyValuePair<std::string, int32_t>>;

class LootBoxModuleSystem final : public ISharedModule {
 public:
  CAIRN_MODULE(LootBoxModuleSystem, "CommonModules.LootBoxModuleSystem");
  using CairnInject = di::Inject<const IDefinitions&, Logger<LootBoxModuleSystem>, DropModule&, StoragesModule&,
                                 MailStorageModule&, ItemsInitModule&>;
  CAIRN_COMMANDS(CAIRN_COMMAND(OpenFromMail), CAIRN_COMMAND(OpenFromStorage));

  LootBoxModuleSystem(const IDefinitions& definitions, Logger<LootBoxModuleSystem> logger, DropModule& drops,
                      StoragesModule& storages, MailStorageModule& mail, ItemsInitModule& init)
      : definitions_(&definitions),
        logger_(std::move(logger)),
        drops_(&drops),
        storages_(&storages),
        mail_(&mail),
        init_(&init) {}

  // Commands: the items the box gave, or none when the place holds no loot box. A storage or
  // slot that does not exist fails the command.
  Nullable<LootBoxResult> OpenFromMail(int32_t index);
  Nullable<LootBoxResult> OpenFromStorage(int32_t storageIndex, int32_t stackIndex);

 private:
  LootBoxResult ProceedItem(const LootBoxDef& box, int64_t lifetime);

  const IDefinitions* definitions_;
  Logger<LootBoxModuleSystem> logger_;
  DropModule* drops_;
  StoragesModule* storages_;
  MailStorageModule* mail_;
  ItemsInitModule* init_;
};

}  // namespace cairn
