#pragma once
// Item trades: a list of items the player hands over, unit by unit, to get something done
// (repairing a broken work bench, a one-time trade). The list is rolled once from a drop when
// the trade is registered; dragging a stack onto the trade takes units until each item's need
// is met; a complete trade can be completed, which removes it and announces the completion to
// the module that registered it. Whatever was handed over is consumed: completing or removing a
// trade gives nothing back.
//
// Trade ids are positive and reused, the lowest free one first. A module that binds trades to
// contracts of its own (an owner) implements IItemsTradeOwner: a caller's UnRegisterTrade
// refuses a trade that an open contract holds, and when a trade is unregistered every owner
// hears of it and drops its link, so a later trade under the same id never completes an old
// contract.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/containers/dictionary.h"
#include "core/defs/hashed_id.h"
#include "core/di/inject.h"
#include "core/di/service_provider.h"
#include "core/events/event.h"
#include "core/events/event_manager.h"
#include "core/logic/typed_logger.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/modules/shared_module.h"
#include "core/records/record.h"
#include "logic/items/drop_module.h"
#include "logic/items/storages_module.h"

namespace cairn {

// The progress of one item of a trade. Both counts are one byte each.
struct TradeIteInfo {
  static constexpr int32_t MaxCount = 255;
  uint8_t Needed = 0;
  uint8_t Added = 0;
  CAIRN_RECORD(TradeIteInfo, "CommonModules.TradeIteInfo", Class, (0, Needed), (1, Added));
};

// The item needs of one trade, by item.
using TradeNeeds = Dictionary<GameItemHashName, TradeIteInfo>;

struct TradeStateModule final : ModuleState<TradeStateModule> {
  Dictionary<int32_t, TradeNeeds> Trades;  // trade id to its needs
  CAIRN_RECORD(TradeStateModule, "CommonModules.TradeStateModule", Class, (0, Trades));
};

// A record without members; nothing uses it.
struct EmptyState {
  CAIRN_RECORD(EmptyState, "CommonModules.EmptyState", Class);
};

// Items were added to a trade, a trade was removed, and once more after a completion.
struct ItemsTradeChangeEvent {
  int32_t TradeID = 0;
  CAIRN_EVENT(ItemsTradeChangeEvent, "CommonModules");
};

// A complete trade was completed (and removed).
struct ItemsTradeCompleteEvent {
  int32_t IndxOfTrade = 0;
  CAIRN_EVENT(ItemsTradeCompleteEvent, "CommonModules");
};

// A module whose contracts hold item trades by id.
class IItemsTradeOwner {
 public:
  virtual ~IItemsTradeOwner() = default;
  // An open contract of this module holds the trade.
  virtual bool HoldsOpenTrade(int32_t tradeId) const = 0;
  // The trade was unregistered (not completed): a contract that held it lets go of the id.
  virtual void OnTradeUnregistered(int32_t tradeId) = 0;
};

class ItemsTradeModule final : public SerializableModuleBase<TradeStateModule> {
 public:
  static constexpr int32_t MaxTradeId = 2147483646;

  CAIRN_MODULE(ItemsTradeModule, "CommonModules.ItemsTradeModule");
  using CairnInject = di::Inject<std::shared_ptr<TradeStateModule>, EventManager&, StoragesModule&, DropModule&,
                                 di::IServiceProvider&, Logger<ItemsTradeModule>>;
  CAIRN_COMMANDS(CAIRN_COMMAND(UnRegisterTrade), CAIRN_COMMAND(CompleteTrade), CAIRN_COMMAND(AddItemsFromStorage),
                 CAIRN_COMMAND(RegisterTrade));

  // The owners are modules that need this one, so they are resolved from the core on first use.
  ItemsTradeModule(std::shared_ptr<TradeStateModule> state, EventManager& events, StoragesModule& storages,
                   DropModule& drops, di::IServiceProvider& core,
                   Logger<ItemsTradeModule> logger);

  // Commands.
  // Removes the trade (what was added is lost) and pushes ItemsTradeChangeEvent; nothing for an
  // id that is not registered. A trade that an open contract holds is refused with a warning:
  // only its owner removes it.
  void UnRegisterTrade(int32_t tradeId);
  // False with nothing changed while the trade is incomplete. Otherwise removes it and pushes
  // change, complete, change; true. Throws KeyNotFoundError for an id that is not registered.
  bool CompleteTrade(int32_t tradeIndex);
  // Hands units of one stack to the trade until the stack is empty or the item's need is met,
  // then pushes ItemsTradeChangeEvent. A stack that is empty or of an item the trade does not
  // need changes nothing and pushes nothing. Throws for a trade that is not registered.
  void AddItemsFromStorage(int32_t tradeId, int32_t storageId, int32_t stackIndex);
  // A new trade under the lowest free id from 1, its needs rolled from the drop; returns the id.
  // Throws std::overflow_error("Trades") when no id is free, and DuplicateKeyError when the
  // roll gives one item twice.
  int32_t RegisterTrade(const std::string& dropId);

  // For other modules.
  // Re-rolls the needs of a registered trade (all added counts back to 0), without an event;
  // nothing for an id that is not registered.
  void ResetTrade(int32_t tradeId, const std::string& dropId);
  // The removal step of the owners: removes the trade and pushes ItemsTradeChangeEvent, then
  // tells every owner; nothing for an id that is not registered.
  void UnRegisterTradeData(int32_t tradeId);

  // Direct reads.
  // The trade's own needs, or null when it is not registered.
  const TradeNeeds* GetInfo(int32_t tradeId) const;
  bool Exist(int32_t tradeId) const;
  // Every need is met (true for a trade without needs). Throws KeyNotFoundError for an id that
  // is not registered.
  bool IsCompleted(int32_t tradeId) const;

 private:
  TradeNeeds Roll(const std::string& dropId);
  // Removes a registered trade and pushes its change event; false when there was none.
  bool RemoveTrade(int32_t tradeId);
  const std::vector<IItemsTradeOwner*>& Owners() const;

  EventManager* events_;
  StoragesModule* storages_;
  DropModule* drops_;
  di::IServiceProvider* core_;
  Logger<ItemsTradeModule> logger_;
  mutable std::optional<std::vector<IItemsTradeOwner*>> owners_;
};

CAIRN_EXTERN_STATE_TYPE_ENTRY(TradeStateModule);

}  // namespace cairn
