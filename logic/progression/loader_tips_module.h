#pragma once
// The tips of the loading screen: pools of tips, each pool available while its statistic
// conditions hold. A request draws one tip not yet shown among the available pools' tips; once
// all were shown, the memory starts over. The draw is a command: it uses the logic's seeded
// random and records the tip.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/defs/definition.h"
#include "core/defs/definitions.h"
#include "core/defs/hashed_id.h"
#include "core/defs/item_defs.h"
#include "core/di/inject.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/modules/shared_module.h"
#include "core/random/shared_logic_random.h"
#include "core/records/record.h"
#include "core/records/value_types.h"
#include "logic/items/item_interfaces.h"
#include "logic/locations/location_defs.h"

namespace cairn {

class TriggerCheckModule;

class LoaderTip final : public LocalizableBaseItemDef, public IWithIconItem {
 public:
  std::string Icon;
  float MinLoaderTime = 0;  // seconds; the document gives milliseconds

  std::string GetIconName() const override { return Icon; }
  void CairnOnAfterDeserialize() { MinLoaderTime = MinLoaderTimeMs / 1000.0f; }

  CAIRN_DEFINITION(LoaderTip, "CommonModules.LoaderTip", (id, Id), (icon, Icon), (minLoaderTime, MinLoaderTimeMs))

 private:
  float MinLoaderTimeMs = 0;
};

class LoaderTipsPool final : public WithIdItemDef {
 public:
  List<std::string> TipsIds;
  CAIRN_DEFINITION(LoaderTipsPool, "CommonModules.LoaderTipsPool", (id, Id), (tipsIds, TipsIds))
};

class LoaderTipsPoolRequirement final : public IDefinition, public BaseTrigger {
 public:
  std::string PoolId;
  CAIRN_DEFINITION(LoaderTipsPoolRequirement, "CommonModules.LoaderTipsPoolRequirement", (action, Action),
                   (itemId, ItemId), (counter, Counter), (compareType, CompareType), (poolId, PoolId))
};

struct LoaderTipsModuleState final : ModuleState<LoaderTipsModuleState> {
  List<WithIdItemHashName> ShowedTips;  // since the last start over, in showing order
  CAIRN_RECORD(LoaderTipsModuleState, "CommonModules.LoaderTipsModuleState", Class, (0, ShowedTips));
};

class LoaderTipsModule final : public SerializableModuleBase<LoaderTipsModuleState> {
 public:
  CAIRN_MODULE(LoaderTipsModule, "CommonModules.LoaderTipsModule");
  using CairnInject = di::Inject<std::shared_ptr<LoaderTipsModuleState>, const IDefinitions&, TriggerCheckModule&,
                                 SharedLogicRandom&>;
  CAIRN_COMMANDS(CAIRN_COMMAND(GetRandomTip));

  LoaderTipsModule(std::shared_ptr<LoaderTipsModuleState> state, const IDefinitions& definitions,
                   TriggerCheckModule& triggers, SharedLogicRandom& random);

  // Command: the tip drawn; none when the game has no tips.
  const LoaderTip* GetRandomTip();

  bool IsPoolAvailable(const std::string& poolId) const;

 private:
  const IDefinitions* definitions_;
  TriggerCheckModule* triggers_;
  SharedLogicRandom* random_;
  std::unordered_map<std::string, std::vector<const BaseTrigger*>> requirements_;
};

CAIRN_EXTERN_STATE_TYPE_ENTRY(LoaderTipsModuleState);

}  // namespace cairn
