#pragma once
// Keeps the repair trade of a still broken motorbike factory in step with the definitions: when
// the items its repair drop gives no longer match the items the trade asks for, what the player
// had handed in goes back to them by mail and the trade starts again from the drop. It holds no
// state and runs only as a definitions-change handler.

#include <string_view>

#include "core/defs/definitions.h"
#include "core/di/inject.h"
#include "core/logic/definitions_change_handler.h"
#include "core/modules/module_declaration.h"
#include "core/modules/shared_module.h"
#include "logic/building/building_module.h"
#include "logic/commerce/items_trade_module.h"
#include "logic/crafting/broken_factories_module.h"
#include "logic/items/drop_module.h"
#include "logic/items/mail_storage_module.h"

namespace cairn {

class MotorBikeTradeFixerModule final : public ISharedModule, public IDefinitionsChangeHandler {
 public:
  static constexpr std::string_view MotorbikeFactory = "factory_motorbike_lvl_0";
  static constexpr std::string_view MailSource = "motorbike trade reset";
  static constexpr int64_t MailLifeTimeSeconds = 2592000;  // 30 days

  CAIRN_MODULE(MotorBikeTradeFixerModule, "CommonModules.MotorBikeTradeFixerModule");
  using CairnInterfaces = di::Interfaces<IDefinitionsChangeHandler>;
  using CairnInject = di::Inject<const IDefinitions&, BuildingModule&, BrokenFactoriesModule&, ItemsTradeModule&,
                                 DropModule&, MailStorageModule&>;

  MotorBikeTradeFixerModule(const IDefinitions& definitions, BuildingModule& building, BrokenFactoriesModule& broken,
                            ItemsTradeModule& trades, DropModule& drops, MailStorageModule& mail)
      : definitions_(&definitions), building_(&building), broken_(&broken), trades_(&trades), drops_(&drops),
        mail_(&mail) {}

  // Nothing without a broken motorbike factory. Throws KeyNotFoundError when the broken factory
  // has no trade or no PreBuilds record describes the factory.
  void HandleDefsChange() override;

 private:
  const IDefinitions* definitions_;
  BuildingModule* building_;
  BrokenFactoriesModule* broken_;
  ItemsTradeModule* trades_;
  DropModule* drops_;
  MailStorageModule* mail_;
};

}  // namespace cairn
