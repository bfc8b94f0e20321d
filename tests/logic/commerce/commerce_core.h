#pragma once
// A logic core over the game's modules for the commerce and progression tests, with stand-ins
// for what is built elsewhere: the equipment (from the items tests), a drop module whose drops
// the tests name, and an owner of item trades whose contracts the test sets.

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
#include "logic/items/drop_standin.h"
#include "logic/items/items_core.h"  // the items tests' core, in tests/
#include "logic/progression/fake_interaction_module.h"
#include "logic/progression/progression_definition_types.h"

namespace cairn::commerce_test {

using items_test::ItemsCore;

// The drops of every core, as the definitions would give them: drop id to its items. An item
// whose count is -1 rolls 1 to 5 units from the logic random generator.
inline std::map<std::string, List<drop_standin::DropResultItem>>& Drops() {
  static std::map<std::string, List<drop_standin::DropResultItem>> drops = {
      {"two", {{"stone", 4}, {"rope", 2}}},
      {"none", {}},
      {"random", {{"stone", -1}, {"fiber", -1}}},
      {"twice", {{"stone", 1}, {"stone", 2}}},
      {"a byte", {{"sand", 255}}},
      {"over a byte", {{"sand", 256}}},
      {"negative", {{"sand", -2}}},
  };
  return drops;
}

// What the stand-ins of one core answer and what they heard.
struct StandInLog {
  std::vector<std::string> Rolled;
  std::set<int32_t> OpenContracts;  // the trades the owner's open contracts hold
  std::vector<int32_t> Unregistered;
};

class StandInLogInstaller final : public IServiceInstaller {
 public:
  void InstallServices(di::ServiceCollection& services) override { services.AddSingleton<StandInLog>(); }
};

class FakeDropModule final : public ISharedModule, public drop_standin::IDropModule {
 public:
  CAIRN_MODULE(FakeDropModule, "Tests.Commerce.FakeDropModule");
  using CairnInterfaces = di::Interfaces<drop_standin::IDropModule>;
  using CairnInject = di::Inject<StandInLog&, SharedLogicRandom&>;
  FakeDropModule(StandInLog& log, SharedLogicRandom& random) : log_(&log), random_(&random) {}

  drop_standin::DropResult GetDrop(const std::string& dropId) override {
    log_->Rolled.push_back(dropId);
    drop_standin::DropResult result;
    for (drop_standin::DropResultItem item : Drops().at(dropId)) {
      if (item.Count == -1) item.Count = random_->Next(1, 6);
      result.Items.push_back(item);
    }
    return result;
  }

 private:
  StandInLog* log_;
  SharedLogicRandom* random_;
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

inline const CodeLibrary& Library() {
  static const CodeLibrary library = [] {
    CodeLibrary lib = items_test::MakeLibrary(false);
    GameModules modules(lib);
    modules.Add<FakeDropModule>().Add<FakeTradeOwner>().AddServiceInstaller<StandInLogInstaller>();
    return lib;
  }();
  return library;
}

// The items tests' records, the coins "coins" among them.
inline std::string Document() { return items_test::Document(); }

inline DefinitionCatalogue MakeCatalogue() {
  DefinitionCatalogue catalogue = items_test::MakeCatalogue();  // the commerce kinds among them
  RegisterProgressionDefinitionTypes(catalogue);
  return catalogue;
}

inline std::shared_ptr<Definitions> SharedDefs() {
  static const std::shared_ptr<Definitions> defs = [] {
    static const DefinitionCatalogue catalogue = MakeCatalogue();
    return std::make_shared<Definitions>(Definitions::FromDocument(Document(), catalogue, 1));
  }();
  return defs;
}

// Records the commerce and progression events by name, with their fields.
class CommerceEvents {
 public:
  explicit CommerceEvents(EventManager& events) {
    events.SubscribeTo(BindEventHandler<&CommerceEvents::OnMoney>(this));
    events.SubscribeTo(BindEventHandler<&CommerceEvents::OnSpendFalse>(this));
    events.SubscribeTo(BindEventHandler<&CommerceEvents::OnTradeChange>(this));
    events.SubscribeTo(BindEventHandler<&CommerceEvents::OnTradeComplete>(this));
    events.SubscribeTo(BindEventHandler<&CommerceEvents::OnFake>(this));
  }
  const Lifetime& GetLifetime() const { return lifetime_; }

  std::vector<std::string> Names;

 private:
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
  explicit CommerceCore(std::optional<ModuleStateList> save = std::nullopt)
      : c(Library(), SharedDefs(), std::move(save)), Events(c.Events()) {}

  StandInLog& StandIns() const { return *c.Core->Get<StandInLog>(); }
  ItemsTradeModule& Trades() const { return *c.Core->Get<ItemsTradeModule>(); }
  MoneyModule& Money() const { return *c.Core->Get<MoneyModule>(); }

  ItemsCore c;
  CommerceEvents Events;
};

}  // namespace cairn::commerce_test
