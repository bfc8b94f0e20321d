/*
 * Keeps trades as tables of needed and added counts, rolled from a drop and filled out of storage
 * stacks. A trade leaves the state through RemoveTrade in two ways: CompleteTrade announces a
 * completion by event, while UnRegisterTradeData calls the owners directly. UnRegisterTrade first
 * asks the owners for permission.
 */
#include "logic/commerce/items_trade_module.h"

#include <stdexcept>
#include <utility>

#include "core/logging/logger.h"

namespace cairn {

ItemsTradeModule::ItemsTradeModule(std::shared_ptr<TradeStateModule> state, EventManager& events,
                                   StoragesModule& storages, DropModule& drops,
                                   di::IServiceProvider& core, Logger<ItemsTradeModule> logger)
    : SerializableModuleBase(std::move(state)),
      events_(&events),
      storages_(&storages),
      drops_(&drops),
      core_(&core),
      logger_(std::move(logger)) {}

const std::vector<IItemsTradeOwner*>& ItemsTradeModule::Owners() const {
  // The list is built once and kept, even when it is empty; it is stored only after it is
  // complete.
  if (!owners_) {
    std::vector<IItemsTradeOwner*> owners;
    // The container keeps every owner alive as long as this module.
    for (const auto& owner : core_->GetServices<IItemsTradeOwner>()) owners.push_back(owner.get());
    owners_ = std::move(owners);
  }
  return *owners_;
}

TradeNeeds ItemsTradeModule::Roll(const std::string& dropId) {
  const DropResult drop = drops_->GetDrop(dropId);
  TradeNeeds needs;
  for (const DropResultItem& item : drop.Items) {
    // A need is one byte. A larger count would wrap (256 completing the trade at once), so it
    // fails the roll rather than making a trade that asks for less than the drop gave.
    if (item.Count < 0 || item.Count > TradeIteInfo::MaxCount) {
      throw std::out_of_range("the trade drop " + dropId + " gave " + std::to_string(item.Count) + " of " + item.ID +
                              "; a trade takes 0 to 255 of an item");
    }
    // A count of 0 gives a need that is met from the start, since Added 0 is not below Needed 0.
    needs.Add(GameItemHashName(item.ID), TradeIteInfo{static_cast<uint8_t>(item.Count), 0});
  }
  return needs;
}

int32_t ItemsTradeModule::RegisterTrade(const std::string& dropId) {
  int32_t id = 1;
  // With ids 1, 2 and 4 taken, the new trade gets 3. The limit is tested only when the id is
  // taken, so MaxTradeId itself can still be handed out.
  while (State().Trades.ContainsKey(id)) {
    if (id == MaxTradeId) throw std::overflow_error("Trades");
    ++id;
  }
  // The roll runs before the insertion, so a roll that throws adds no trade.
  State().Trades.Add(id, Roll(dropId));
  return id;
}

void ItemsTradeModule::ResetTrade(int32_t tradeId, const std::string& dropId) {
  TradeNeeds* needs = State().Trades.Find(tradeId);
  // The needs are replaced only after the roll returns; if it throws, the old ones stay.
  if (needs == nullptr) return;
  *needs = Roll(dropId);
}

const TradeNeeds* ItemsTradeModule::GetInfo(int32_t tradeId) const { return State().Trades.Find(tradeId); }

bool ItemsTradeModule::Exist(int32_t tradeId) const { return State().Trades.ContainsKey(tradeId); }

bool ItemsTradeModule::IsCompleted(int32_t tradeId) const {
  for (const auto& need : State().Trades.At(tradeId))
    if (need.Value.Added < need.Value.Needed) return false;
  return true;
}

void ItemsTradeModule::AddItemsFromStorage(int32_t tradeId, int32_t storageId, int32_t stackIndex) {
  const GameItemsStack& stack = storages_->GetAt(storageId, stackIndex);
  TradeNeeds& needs = State().Trades.At(tradeId);
  if (stack.IsEmpty()) return;
  TradeIteInfo* need = needs.Find(stack.ItemHash);
  if (need == nullptr) return;
  // The stack is fetched anew for each unit because removal changes it. With Needed 5, Added 3 and
  // a stack of 4, two units are taken and two remain.
  while (need->Added < need->Needed && !storages_->GetAt(storageId, stackIndex).IsEmpty()) {
    storages_->RemoveOneAt(storageId, stackIndex);
    ++need->Added;
  }
  // Also pushed when the need was already met and no unit moved.
  events_->PushEvent(ItemsTradeChangeEvent{tradeId});
}

bool ItemsTradeModule::RemoveTrade(int32_t tradeId) {
  if (!State().Trades.Remove(tradeId)) return false;
  events_->PushEvent(ItemsTradeChangeEvent{tradeId});
  return true;
}

void ItemsTradeModule::UnRegisterTradeData(int32_t tradeId) {
  // Owners are told only about a trade that was really removed, and after its removal.
  if (!RemoveTrade(tradeId)) return;
  for (IItemsTradeOwner* owner : Owners()) owner->OnTradeUnregistered(tradeId);
}

void ItemsTradeModule::UnRegisterTrade(int32_t tradeId) {
  // Every owner is asked before anything changes, so a refusal leaves the trade and its links
  // whole.
  for (const IItemsTradeOwner* owner : Owners()) {
    if (owner->HoldsOpenTrade(tradeId)) {
      LogWarning(logger_.Get(), "trade " + std::to_string(tradeId) +
                                    " belongs to an open contract and is removed only by its owner");
      return;
    }
  }
  UnRegisterTradeData(tradeId);
}

bool ItemsTradeModule::CompleteTrade(int32_t tradeIndex) {
  if (!IsCompleted(tradeIndex)) return false;
  // The trade is gone before the completion is announced, so handlers can rely on the id but not
  // on GetInfo for the needs. OnTradeUnregistered is not called on this path.
  RemoveTrade(tradeIndex);
  events_->PushEvent(ItemsTradeCompleteEvent{tradeIndex});
  events_->PushEvent(ItemsTradeChangeEvent{tradeIndex});
  return true;
}

CAIRN_STATE_TYPE_ENTRY(TradeStateModule);

}  // namespace cairn
