/*
 * Keeps each open repair contract in two mirrored dictionaries, bench to trade and trade to bench,
 * which must change together. Closing a contract records it as completed and announces the
 * recovery, while discarding it does neither. Completion events and trade removals arrive with a
 * trade id, so they find their bench through the reversed dictionary.
 */
#include "logic/crafting/broken_factories_module.h"

#include <utility>

#include "core/events/event_handler.h"
#include "core/random/argument_errors.h"

namespace cairn {

BrokenFactoriesModule::BrokenFactoriesModule(std::shared_ptr<BrokenFactoriesState> state,
                                             const IDefinitions& definitions, ItemsTradeModule& trades,
                                             EventManager& events)
    : SerializableModuleBase(std::move(state)), definitions_(&definitions), trades_(&trades), events_(&events) {
  events_->SubscribeTo(BindEventHandler<&BrokenFactoriesModule::OnTradeComplete>(this));
}

const PreBuilds* BrokenFactoriesModule::GetBuildDef(const std::string& fabriqueConfigId) const {
  for (const PreBuilds* record : AllOrNone<PreBuilds>(*definitions_))
    if (record->ProductID == fabriqueConfigId) return record;
  return nullptr;
}

int32_t BrokenFactoriesModule::RegisterBrokenFabrique(int32_t fabriqueId, const std::string& fabriqueNameId) {
  // Only an open contract blocks registration; a bench whose contract was closed can be registered
  // again, and its next closing replaces the completed entry.
  if (IsFabriqueBroken(fabriqueId)) throw ArgumentOutOfRangeError("fabriqueId", "fabriqueId already registered");
  const PreBuilds* record = GetBuildDef(fabriqueNameId);
  if (record == nullptr) throw KeyNotFoundError("no PreBuilds record describes the factory '" + fabriqueNameId + "'");
  const int32_t tradeId = trades_->RegisterTrade(record->DropID);
  State().Contracts.Add(fabriqueId, tradeId);
  State().ReversedContracts.Add(tradeId, fabriqueId);
  return tradeId;
}

// Can be reached twice for one trade, or with a trade that belongs to no bench. The missing
// reversed entry ends such a call, so each contract announces its recovery once.
void BrokenFactoriesModule::Close(int32_t tradeId) {
  const int32_t* bench = State().ReversedContracts.Find(tradeId);
  if (bench == nullptr) return;
  // Copied first, because the pointer leads into the entry removed next.
  const int32_t fabriqueId = *bench;
  State().ReversedContracts.Remove(tradeId);
  State().CompletedContracts.Set(fabriqueId, tradeId);
  State().Contracts.Remove(fabriqueId);
  events_->PushEvent(FactoryRecoveryEvent{fabriqueId});
}

void BrokenFactoriesModule::UnregisterTrade(int32_t fabriqueId) {
  const int32_t tradeId = GetTradeIdByFabrique(fabriqueId);
  // The trade module tells its owners, this one among them, which closes the contract.
  if (trades_->Exist(tradeId)) trades_->UnRegisterTradeData(tradeId);
  // Closes the contract when the trade was already gone and no owner was told; after a callback it
  // finds nothing to do.
  Close(tradeId);
}

void BrokenFactoriesModule::DiscardBrokenFabrique(int32_t fabriqueId) {
  const int32_t* open = State().Contracts.Find(fabriqueId);
  if (open == nullptr) return;
  const int32_t tradeId = *open;
  // The contract goes first, so that the trade's removal finds no owner left to close it.
  State().Contracts.Remove(fabriqueId);
  State().ReversedContracts.Remove(tradeId);
  trades_->UnRegisterTradeData(tradeId);
}

int32_t BrokenFactoriesModule::GetFabriqueIdByTradeId(int32_t tradeId) const {
  const int32_t* bench = State().ReversedContracts.Find(tradeId);
  // -1 stands for a trade without an open contract.
  return bench == nullptr ? -1 : *bench;
}

bool BrokenFactoriesModule::IsBrokenFactoryTradeEmpty(int32_t fabriqueId) const {
  const int32_t* tradeId = State().Contracts.Find(fabriqueId);
  if (tradeId == nullptr) return true;
  const TradeNeeds* needs = trades_->GetInfo(*tradeId);
  if (needs == nullptr) return true;
  // One handed-in unit is enough: with counts 0 and 2 the answer is false.
  for (const auto& [item, info] : *needs)
    if (info.Added != 0) return false;
  return true;
}

CAIRN_STATE_TYPE_ENTRY(BrokenFactoriesState);

}  // namespace cairn
