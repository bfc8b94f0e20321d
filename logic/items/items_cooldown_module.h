#pragma once
// When each consumable was last used, and how long its cooldown still runs. A use is stamped
// with the command's logic time; the cooldown is the item's own, shortened or lengthened by
// every consumables modifier (the item abilities today). Entries are never removed: one per
// distinct item ever used, in the order of first use.

#include <cstdint>
#include <memory>
#include <string>

#include "core/containers/dictionary.h"
#include "core/defs/definitions.h"
#include "core/defs/hashed_id.h"
#include "core/di/inject.h"
#include "core/di/service_provider.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/modules/shared_module.h"
#include "core/records/record.h"
#include "core/records/value_types.h"
#include "core/time/shared_logic_time.h"
#include "core/time/shared_logic_time_stamp.h"
#include "logic/items/item_ability_sources.h"
#include "logic/survival/consumables.h"
#include "logic/common/module_lists.h"

namespace cairn {

struct ItemsCooldownModuleState final : ModuleState<ItemsCooldownModuleState> {
  List<KeyValuePair<WithIdItemHashName, SharedLogicTimeStamp>> Items;  // item, last use in ms
  CAIRN_RECORD(ItemsCooldownModuleState, "CommonModules.ItemsCooldownModuleState", Class, (0, Items));
};

class ItemsCooldownModule final : public SerializableModuleBase<ItemsCooldownModuleState> {
 public:
  CAIRN_MODULE(ItemsCooldownModule, "CommonModules.ItemsCooldownModule");
  using CairnInject = di::Inject<std::shared_ptr<ItemsCooldownModuleState>, SharedLogicTime&, di::IServiceProvider&>;
  CAIRN_COMMANDS(CAIRN_COMMAND(StoreTimeStamp));

  ItemsCooldownModule(std::shared_ptr<ItemsCooldownModuleState> state, SharedLogicTime& time,
                      di::IServiceProvider& services)
      : SerializableModuleBase(std::move(state)), time_(&time), modifiers_(services) {}

  // Command: the item's last use is now (replacing an earlier one in its place).
  void StoreTimeStamp(WithIdItemHashName item);

  // Seconds of cooldown left: -1 for an item never used or not a consumable; 0 or less once
  // the cooldown is over.
  double GetLeftTime(const GameItemDef& item) const;
  // The full cooldown with the modifiers, in whole seconds (rounded up).
  double GetConsumablesCooldown(const Consumables& item) const;

 private:
  SharedLogicTime* time_;
  LazyServices<IConsumablesModifier> modifiers_;
};

// An item that, used, sends the player to a screen instead of having an effect.
class RedirectItem : public GameItemDef, public IWithRarityItem {
 public:
  std::string RarityId;
  std::string WindowToOpen;     // the screen to open
  std::string WindowShowParam;  // what that screen is opened with

  RedirectItem() { StackSize = 1; }
  const std::string& GetRarityId() const override { return RarityId; }
  CAIRN_CLONE(RedirectItem)
  CAIRN_DEFINITION(RedirectItem, "CommonModules.RedirectItem", (id, Id), (rarity, Rarity), (rarityId, RarityId),
                   (windowToOpen, WindowToOpen), (windowShowParam, WindowShowParam))
};

CAIRN_EXTERN_STATE_TYPE_ENTRY(ItemsCooldownModuleState);

}  // namespace cairn
