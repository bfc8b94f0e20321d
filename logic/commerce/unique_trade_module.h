#pragma once
// Unique trades: one-time item exchanges offered by trade objects on islands. Each unique trade
// is bound to the item trade made for it on first request; once that item trade completes, the
// unique trade stays completed for the rest of the game, wherever its object is placed again.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "core/containers/dictionary.h"
#include "core/defs/definitions.h"
#include "core/defs/hashed_id.h"
#include "core/di/inject.h"
#include "core/events/event.h"
#include "core/events/event_manager.h"
#include "core/events/lifetime.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/modules/shared_module.h"
#include "core/records/record.h"
#include "core/time/shared_logic_time.h"
#include "core/time/shared_logic_time_stamp.h"
#include "logic/commerce/items_trade_module.h"
#include "logic/commerce/trader_defs.h"
#include "logic/locations/island_object_state_controllers.h"

namespace cairn {

struct UniqueTradeContract {
  int32_t TradeId = 0;                     // the bound item trade
  SharedLogicTimeStamp CompleteTimespan;  // 0 while open
  CAIRN_RECORD(UniqueTradeContract, "CommonModules.UniqueTradeContract", Class, (0, TradeId), (1, CompleteTimespan));
};

struct UniqueTradeModuleState final : ModuleState<UniqueTradeModuleState> {
  Dictionary<WithIdItemHashName, UniqueTradeContract> Contracts;
  CAIRN_RECORD(UniqueTradeModuleState, "CommonModules.UniqueTradeModuleState", Class, (0, Contracts));
};

struct RegisterUniqueTrade {
  WithIdItemHashName HashName;
  CAIRN_EVENT(RegisterUniqueTrade, "CommonModules");
};

struct CompleteUniqueTrade {
  WithIdItemHashName HashName;
  CAIRN_EVENT(CompleteUniqueTrade, "CommonModules");
};

class UniqueTradeModule final : public SerializableModuleBase<UniqueTradeModuleState>,
                                public IUniqueTrades,
                                public IItemsTradeOwner {
 public:
  CAIRN_MODULE(UniqueTradeModule, "CommonModules.UniqueTradeModule");
  using CairnInterfaces = di::Interfaces<IUniqueTrades, IItemsTradeOwner>;
  using CairnInject = di::Inject<std::shared_ptr<UniqueTradeModuleState>, EventManager&, const IDefinitions&,
                                 SharedLogicTime&, ItemsTradeModule&>;

  UniqueTradeModule(std::shared_ptr<UniqueTradeModuleState> state, EventManager& events,
                    const IDefinitions& definitions, SharedLogicTime& time, ItemsTradeModule& trades);

  // Inside the command that creates a trade object: the bound item trade, registered from the
  // unique trade's drop on the first request. Throws for a hash that names no unique trade.
  int32_t GetOrRegisterTrade(WithIdItemHashName hash) override;

  // Direct reads.
  bool IsCompleted(WithIdItemHashName hash) const;

  // IItemsTradeOwner: an open contract holds its trade; a trade removed without completion
  // leaves its contract without one, and the next request registers a new trade.
  bool HoldsOpenTrade(int32_t tradeId) const override;
  void OnTradeUnregistered(int32_t tradeId) override;

  const Lifetime& GetLifetime() const { return lifetime_; }

 private:
  void OnTradeComplete(const ItemsTradeCompleteEvent& e);

  EventManager* events_;
  SharedLogicTime* time_;
  ItemsTradeModule* trades_;
  std::unordered_map<int32_t, const UniqueTrade*> definitions_;
  Lifetime lifetime_;  // last: it ends before the other members go
};

CAIRN_EXTERN_STATE_TYPE_ENTRY(UniqueTradeModuleState);

}  // namespace cairn
