/*
 * Binds each unique trade, known by the hash of its id, to an item trade and stamps the contract
 * once that trade completes. Two fields carry the contract's state: a nonzero time stamp means
 * completed, otherwise a trade id of 0 means open without a trade. Requests, trade removals and
 * completion events all work on the same saved contracts.
 */
#include "logic/commerce/unique_trade_module.h"

#include <stdexcept>
#include <utility>

#include "core/events/event_handler.h"

namespace cairn {

UniqueTradeModule::UniqueTradeModule(std::shared_ptr<UniqueTradeModuleState> state, EventManager& events,
                                     const IDefinitions& definitions, SharedLogicTime& time,
                                     ItemsTradeModule& trades)
    : SerializableModuleBase(std::move(state)), events_(&events), time_(&time), trades_(&trades) {
  for (const UniqueTrade* trade : AllOrNone<UniqueTrade>(definitions)) {
    // Contracts are keyed by the hash alone, so two ids with the same hash could not be told apart
    // and construction fails.
    if (!definitions_.emplace(WithIdItemHashName(std::string_view(trade->Id)).Value, trade).second)
      throw DuplicateKeyError();
  }
  events.SubscribeTo(BindEventHandler<&UniqueTradeModule::OnTradeComplete>(this));
}

int32_t UniqueTradeModule::GetOrRegisterTrade(WithIdItemHashName hash) {
  UniqueTradeContract* contract = State().Contracts.Find(hash);
  // A contract whose trade was removed unfinished (TradeId 0) gets a new one.
  if (contract != nullptr && (contract->TradeId != 0 || contract->CompleteTimespan.Value != 0))
    return contract->TradeId;
  // Bound and completed contracts have returned by now, so an unknown hash throws only when a new
  // trade is needed, before anything is registered or stored.
  const auto found = definitions_.find(hash.Value);
  if (found == definitions_.end()) throw std::invalid_argument("unique trade " + hash.ToString() + " not exists");
  const int32_t tradeId = trades_->RegisterTrade(found->second->DropID);
  if (contract != nullptr) {
    contract->TradeId = tradeId;
    return tradeId;
  }
  // Only a first binding announces RegisterUniqueTrade; a rebound contract has returned above.
  State().Contracts.Add(hash, UniqueTradeContract{tradeId, SharedLogicTimeStamp{}});
  events_->PushEvent(RegisterUniqueTrade{hash});
  return tradeId;
}

bool UniqueTradeModule::IsCompleted(WithIdItemHashName hash) const {
  const UniqueTradeContract* contract = State().Contracts.Find(hash);
  return contract != nullptr && contract->CompleteTimespan.Value != 0;
}

bool UniqueTradeModule::HoldsOpenTrade(int32_t tradeId) const {
  for (const auto& entry : State().Contracts)
    if (entry.Value.CompleteTimespan.Value == 0 && entry.Value.TradeId == tradeId) return true;
  return false;
}

void UniqueTradeModule::OnTradeUnregistered(int32_t tradeId) {
  for (auto entry : State().Contracts)
    if (entry.Value.CompleteTimespan.Value == 0 && entry.Value.TradeId == tradeId) entry.Value.TradeId = 0;
}

void UniqueTradeModule::OnTradeComplete(const ItemsTradeCompleteEvent& e) {
  for (auto entry : State().Contracts) {
    // A completed contract keeps its trade id, so the time test stops it from being stamped and
    // announced again.
    if (entry.Value.CompleteTimespan.Value != 0 || entry.Value.TradeId != e.IndxOfTrade) continue;
    entry.Value.CompleteTimespan = time_->GetTimeStamp();
    events_->PushEvent(CompleteUniqueTrade{entry.Key});
    return;
  }
}

CAIRN_STATE_TYPE_ENTRY(UniqueTradeModuleState);

}  // namespace cairn
