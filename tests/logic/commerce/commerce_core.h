#pragma once
// A logic core over the game's modules for the commerce and progression tests, with the drops
// the tests name among its definitions and stand-ins for what is built elsewhere: the equipment
// (from the items tests) and an owner of item trades whose contracts the test sets.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/di/inject.h"
#include "core/events/event_handler.h"
#include "core/events/event_manager.h"
#include "core/events/lifetime.h"
#include "core/random/shared_logic_random.h"
#include "logic/commerce/commerce_definition_types.h"
#include "logic/commerce/items_trade_module.h"
#include "logic/commerce/money_module.h"
#include "logic/items/drop_module.h"
#include "logic/items/items_core.h"  // the items tests' core, in tests/
#include "logic/progression/fake_interaction_module.h"
#include "logic/progression/progression_definition_types.h"

namespace cairn::commerce_test {

using items_test::ItemsCore;

// The drops the tests roll, as rows of the definitions: drop id to its items, one slot (and one
// tier and block of its own) per item. A count of -1 rolls 1 to 5 units: a block of five rows.
const std::vector<std::pair<std::string, std::vector<std::pair<std::string, int>>>>& Drops();

// The root, tier and block collections of Drops().
std::string DropCollections();

// What the stand-ins of one core answer and what they heard.
struct StandInLog {
  std::set<int32_t> OpenContracts;  // the trades the owner's open contracts hold
  std::vector<int32_t> Unregistered;
};

class StandInLogInstaller final : public IServiceInstaller {
 public:
  void InstallServices(di::ServiceCollection& services) override { services.AddSingleton<StandInLog>(); }
};

// Holds trades by contract, as unique trades and repair contracts do, and lets go of a trade
// when it is unregistered.
class FakeTradeOwner final : public ISharedModule, public IItemsTradeOwner {
 public:
  CAIRN_MODULE(FakeTradeOwner, "Tests.Commerce.FakeTradeOwner");
  using CairnInterfaces = di::Interfaces<IItemsTradeOwner>;
  using CairnInject = di::Inject<StandInLog&>;
  explicit FakeTradeOwner(StandInLog& log) : log_(&log) {}

  bool HoldsOpenTrade(int32_t tradeId) const override { return log_->OpenContracts.contains(tradeId); }
  void OnTradeUnregistered(int32_t tradeId) override {
    log_->Unregistered.push_back(tradeId);
    log_->OpenContracts.erase(tradeId);
  }

 private:
  StandInLog* log_;
};

const CodeLibrary& Library();

// The items tests' records (the coins "coins" among them) and the test drops.
std::string Document();

DefinitionCatalogue MakeCatalogue();

std::shared_ptr<Definitions> SharedDefs();

// Records the commerce and progression events by name, with their fields.
class CommerceEvents {
 public:
  explicit CommerceEvents(EventManager& events);
  const Lifetime& GetLifetime() const { return lifetime_; }

  std::vector<std::string> Names;
  std::vector<std::string> Rolled;  // the drops rolled, in order

 private:
  void OnDrop(const DropUpdated& e) { Rolled.push_back(e.DropId); }
  void OnMoney(const MoneyChangeEvent& e) { Names.push_back("MoneyChange " + std::to_string(e.NewAmount)); }
  void OnSpendFalse(const SpendMoneyFalseEvent& e) { Names.push_back("SpendMoneyFalse " + std::to_string(e.NeededMoney)); }
  void OnTradeChange(const ItemsTradeChangeEvent& e) { Names.push_back("TradeChange " + std::to_string(e.TradeID)); }
  void OnTradeComplete(const ItemsTradeCompleteEvent& e) {
    Names.push_back("TradeComplete " + std::to_string(e.IndxOfTrade));
  }
  void OnFake(const OnFakeInteractionEvent& e) { Names.push_back("FakeInteraction '" + e.FakeInteractionName + "'"); }

  Lifetime lifetime_;
};

// One core of the test library, with its stand-ins' log and the commerce events it pushed.
struct CommerceCore {
  explicit CommerceCore(std::optional<ModuleStateList> save = std::nullopt);

  StandInLog& StandIns() const { return *c.Core->Get<StandInLog>(); }
  ItemsTradeModule& Trades() const { return *c.Core->Get<ItemsTradeModule>(); }
  MoneyModule& Money() const { return *c.Core->Get<MoneyModule>(); }

  ItemsCore c;
  CommerceEvents Events;
};

}  // namespace cairn::commerce_test
