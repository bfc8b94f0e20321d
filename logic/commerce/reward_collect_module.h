#pragma once
// Hands a reward list (item id to count) to the player: experience boosts start, coins go to the
// wallet, everything else is equipped where a slot is free and stored in the inventory, and what
// fits nowhere goes to the mail, so nothing of a reward is ever lost. CanCollect answers, without
// changing anything, whether a list fits without overflowing into the mail. No state and no
// commands: Collect runs inside its caller's command.

#include <cstdint>
#include <string>

#include "core/containers/dictionary.h"
#include "core/defs/definitions.h"
#include "core/di/inject.h"
#include "core/logic/typed_logger.h"
#include "core/modules/module_declaration.h"
#include "core/modules/shared_module.h"
#include "logic/commerce/money_module.h"
#include "logic/items/equipment_module.h"
#include "logic/items/items_init_module.h"
#include "logic/items/mail_storage_module.h"
#include "logic/items/player_inventory_module.h"
#include "logic/items/storages_module.h"
#include "logic/survival/exp_boost_module.h"

namespace cairn {

using RewardList = Dictionary<std::string, int32_t>;

class RewardCollectModule final : public ISharedModule {
 public:
  CAIRN_MODULE(RewardCollectModule, "CommonModules.RewardCollectModule");
  using CairnInject = di::Inject<Logger<RewardCollectModule>, const IDefinitions&, EquipmentModule&,
                                 PlayerInventoryModule&, ExpBoostModule&, MoneyModule&, MailStorageModule&,
                                 StoragesModule&, ItemsInitModule&>;

  RewardCollectModule(Logger<RewardCollectModule> logger, const IDefinitions& definitions, EquipmentModule& equipment,
                      PlayerInventoryModule& inventory, ExpBoostModule& boosts, MoneyModule& money,
                      MailStorageModule& mail, StoragesModule& storages, ItemsInitModule& init);

  // Every entry in order (count 0 skipped); what neither equips nor fits, or everything with
  // collectAllToMail, goes to the mail with the source and lifeTime (seconds, -1 unlimited). A
  // missing id fails in the definitions' lookup; a negative count fails naming "rewards".
  void Collect(const RewardList& rewards, const std::string& source, bool collectAllToMail, int64_t lifeTime);
  // Direct read: whether the whole list equips or fits into the inventory at once. Throws
  // KeyNotFoundError ("item <id> not exists") for an id without an item, and the negative-count
  // error of Collect.
  bool CanCollect(const RewardList& rewards) const;

 private:
  Logger<RewardCollectModule> logger_;
  const IDefinitions* definitions_;
  EquipmentModule* equipment_;
  PlayerInventoryModule* inventory_;
  ExpBoostModule* boosts_;
  MoneyModule* money_;
  [[maybe_unused]] MailStorageModule* mail_;
  [[maybe_unused]] StoragesModule* storages_;
  ItemsInitModule* init_;
};

}  // namespace cairn
