#pragma once
// Broken factories: a bench that comes into the game broken (a pre-built factory of the home
// base, a built factory that needs repair, a broken factory on an island) must be repaired by
// handing in items. Each broken bench has a repair contract: an item trade whose wanted items
// come from the drop its PreBuilds record names. Completing the trade, or removing the broken
// object, closes the contract and the bench counts as repaired; a broken factory that goes with
// its island is discarded instead, unrepaired.

#include <cstdint>
#include <memory>
#include <string>

#include "core/containers/dictionary.h"
#include "core/defs/definitions.h"
#include "core/di/inject.h"
#include "core/events/event.h"
#include "core/events/event_manager.h"
#include "core/events/lifetime.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/modules/shared_module.h"
#include "core/records/record.h"
#include "logic/building/building_defs.h"
#include "logic/commerce/items_trade_module.h"

namespace cairn {

struct BrokenFactoriesState final : ModuleState<BrokenFactoriesState> {
  Dictionary<int32_t, int32_t> ReversedContracts;   // open: trade id to bench id
  Dictionary<int32_t, int32_t> Contracts;           // open: bench id to trade id
  Dictionary<int32_t, int32_t> CompletedContracts;  // closed: bench id to the trade id it had
  CAIRN_RECORD(BrokenFactoriesState, "CommonModules.BrokenFactoriesState", Class, (0, ReversedContracts),
               (1, Contracts), (2, CompletedContracts));
};

struct FactoryRecoveryEvent {
  int32_t FabriqueID = 0;
  CAIRN_EVENT(FactoryRecoveryEvent, "CommonModules");
};

class BrokenFactoriesModule final : public SerializableModuleBase<BrokenFactoriesState>, public IItemsTradeOwner {
 public:
  CAIRN_MODULE(BrokenFactoriesModule, "CommonModules.BrokenFactoriesModule");
  using CairnInterfaces = di::Interfaces<IItemsTradeOwner>;
  using CairnInject = di::Inject<std::shared_ptr<BrokenFactoriesState>, const IDefinitions&, ItemsTradeModule&,
                                 EventManager&>;

  BrokenFactoriesModule(std::shared_ptr<BrokenFactoriesState> state, const IDefinitions& definitions,
                        ItemsTradeModule& trades, EventManager& events);

  // For other logic, inside its commands.
  // Opens the repair contract of a bench; returns its trade id. Throws ArgumentOutOfRangeError
  // for a bench that has one, KeyNotFoundError for a factory that no PreBuilds describes.
  int32_t RegisterBrokenFabrique(int32_t fabriqueId, const std::string& fabriqueNameId);
  // Closes the bench's contract without the trade being completed (its object is gone).
  void UnregisterTrade(int32_t fabriqueId);
  // Ends the bench's contract and its trade because the factory itself goes away (its island
  // is released): no recovery is announced and no completed contract recorded, since nothing
  // was repaired. A bench without an open contract is left as it is.
  void DiscardBrokenFabrique(int32_t fabriqueId);

  // Direct reads.
  bool IsFabriqueBroken(int32_t fabriqueId) const { return State().Contracts.ContainsKey(fabriqueId); }
  bool WasFabriqueBroken(int32_t fabriqueId) const { return State().CompletedContracts.ContainsKey(fabriqueId); }
  // Throws KeyNotFoundError for a bench without an open contract.
  int32_t GetTradeIdByFabrique(int32_t id) const { return State().Contracts.At(id); }
  int32_t GetFabriqueIdByTradeId(int32_t tradeId) const;
  bool TradeExist(int32_t tradeId) const { return State().ReversedContracts.ContainsKey(tradeId); }
  bool IsBrokenFactoryTradeEmpty(int32_t fabriqueId) const;
  const PreBuilds* GetBuildDef(const std::string& fabriqueConfigId) const;

  // IItemsTradeOwner: a contract's trade removed by anyone closes the contract.
  bool HoldsOpenTrade(int32_t tradeId) const override { return TradeExist(tradeId); }
  void OnTradeUnregistered(int32_t tradeId) override { Close(tradeId); }

  const Lifetime& GetLifetime() const { return lifetime_; }

 private:
  void OnTradeComplete(const ItemsTradeCompleteEvent& e) { Close(e.IndxOfTrade); }
  void Close(int32_t tradeId);

  const IDefinitions* definitions_;
  ItemsTradeModule* trades_;
  EventManager* events_;
  Lifetime lifetime_;  // last: it ends before the other members go
};

CAIRN_EXTERN_STATE_TYPE_ENTRY(BrokenFactoriesState);

}  // namespace cairn
