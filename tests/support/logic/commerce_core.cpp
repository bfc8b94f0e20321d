/*
 * Builds the definitions, the code library and the core that commerce tests run against. A small
 * table of drops is turned into dice records and spliced into the item tests' document, which is
 * parsed once and then shared by the cores built here. Beside the game modules, each core holds a
 * recorder that turns events into short strings, so a test can compare what happened, and in what
 * order, with a list of texts.
 */
#include "tests/logic/commerce/commerce_core.h"

#include <memory>

#include "core/defs/definition_catalogue.h"
#include "core/defs/definitions.h"
#include "core/events/event_handler.h"
#include "core/events/event_manager.h"
#include "logic/commerce/items_trade_module.h"
#include "logic/commerce/money_module.h"
#include "logic/game_library.h"
#include "logic/game_modules.h"
#include "logic/items/drop_module.h"
#include "logic/progression/fake_interaction_module.h"
#include "logic/progression/progression_definition_types.h"
#include "tests/logic/commerce/commerce_stand_ins.h"
#include "tests/logic/items/items_test_defs.h"

namespace cairn::commerce_test {

// Maps a drop id to its item and count pairs. A count of -1 is a marker that DropCollections
// expands; other values, such as -2 and 256, are written to the records unchanged.
const std::vector<std::pair<std::string, std::vector<std::pair<std::string, int>>>>& Drops() {
  static const std::vector<std::pair<std::string, std::vector<std::pair<std::string, int>>>> drops = {
      {"two", {{"stone", 4}, {"rope", 2}}},
      {"none", {}},
      {"random", {{"stone", -1}, {"fiber", -1}}},
      {"twice", {{"stone", 1}, {"stone", 2}}},
      {"a byte", {{"sand", 255}}},
      {"over a byte", {{"sand", 256}}},
      {"negative", {{"sand", -2}}},
      {"hundred coins", {{"coins", 100}}},
  };
  return drops;
}

// Gives every item of a drop its own slot, tier and block, so nothing is left to chance except the
// counts of the -1 entries.
std::string DropCollections() {
  using items_test::Quoted;
  std::string roots, tiers, blocks;
  auto add = [](std::string& to, const std::string& row) { to += (to.empty() ? "" : ",") + row; };
  for (const auto& [drop, items] : Drops()) {
    std::string slots;
    for (size_t i = 0; i < items.size(); ++i) {
      // The position keeps ids apart when an item repeats: the two stone entries of "twice" become
      // "twice 0" and "twice 1".
      const std::string id = drop + " " + std::to_string(i);
      // The slot list is JSON inside a JSON string, so its quotes have to reach the document with
      // a backslash in front.
      slots += std::string(i == 0 ? "" : ",") + "\\\"" + id + "\\\"";
      add(tiers, "{\"tierId\":" + Quoted(id) + ",\"blockId\":" + Quoted(id) + ",\"weight\":1}");
      const auto& [item, count] = items[i];
      // A count of -1 writes five rows of equal weight, with 1 to 5 units, under one block id.
      // Other counts pass through the loop once, so 255 gives a single row of 255.
      for (int units = count == -1 ? 1 : count; units <= (count == -1 ? 5 : count); ++units) {
        add(blocks, "{\"blockId\":" + Quoted(id) + ",\"id\":" + Quoted(item) + ",\"count\":" + std::to_string(units) +
                        ",\"weight\":1,\"durabilityMinMult\":1,\"durabilityMaxMult\":1,\"controlledDropsCount\":0,"
                        "\"lootBoxStarRarityCount\":0}");
      }
    }
    // A drop without items still gets its root row, with "[]" as slots, but no tier or block rows.
    add(roots, "{\"dropId\":" + Quoted(drop) + ",\"slots\":\"[" + slots + "]\",\"weight\":1,\"isControlled\":false}");
  }
  return "{\"TypeName\":\"CommonModules.RootDiceDef\",\"Data\":[" + roots +
         "]},{\"TypeName\":\"CommonModules.TierDiceDef\",\"Data\":[" + tiers +
         "]},{\"TypeName\":\"CommonModules.BlockDiceDef\",\"Data\":[" + blocks + "]}";
}

const CodeLibrary& Library() {
  static const CodeLibrary library = [] {
    CodeLibrary lib = items_test::MakeLibrary();
    // Works on lib by reference, so the registrations have to be finished before the lambda
    // returns it.
    GameModules modules(lib);
    modules.Add<FakeTradeOwner>().AddServiceInstaller<StandInLogInstaller>();
    return lib;
  }();
  return library;
}

std::string Document() {
  std::string doc = items_test::Document();
  doc.pop_back();  // the closing bracket of the collection list
  return doc + "," + DropCollections() + "]";
}

DefinitionCatalogue MakeCatalogue() {
  DefinitionCatalogue catalogue = items_test::MakeCatalogue();  // the commerce kinds among them
  RegisterProgressionDefinitionTypes(catalogue);
  return catalogue;
}

// The document is parsed on the first call, and later calls return the same object. Tests must
// treat it as read-only, since a change would show in every other core that uses it.
std::shared_ptr<Definitions> SharedDefs() {
  static const std::shared_ptr<Definitions> defs = [] {
    static const DefinitionCatalogue catalogue = MakeCatalogue();
    return std::make_shared<Definitions>(Definitions::FromDocument(Document(), catalogue, 1));
  }();
  return defs;
}

// Drop ids go to Rolled, apart from Names, so rolls do not disturb the expected order of the other
// events.
void CommerceEvents::OnDrop(const DropUpdated& e) { Rolled.push_back(e.DropId); }
void CommerceEvents::OnMoney(const MoneyChangeEvent& e) {
  Names.push_back("MoneyChange " + std::to_string(e.NewAmount));
}
void CommerceEvents::OnSpendFalse(const SpendMoneyFalseEvent& e) {
  Names.push_back("SpendMoneyFalse " + std::to_string(e.NeededMoney));
}
void CommerceEvents::OnTradeChange(const ItemsTradeChangeEvent& e) {
  Names.push_back("TradeChange " + std::to_string(e.TradeID));
}
void CommerceEvents::OnTradeComplete(const ItemsTradeCompleteEvent& e) {
  Names.push_back("TradeComplete " + std::to_string(e.IndxOfTrade));
}
void CommerceEvents::OnFake(const OnFakeInteractionEvent& e) {
  Names.push_back("FakeInteraction '" + e.FakeInteractionName + "'");
}

// The handlers are bound to this object's address, so it has to stay in place while events can
// still arrive.
CommerceEvents::CommerceEvents(EventManager& events) {
  events.SubscribeTo(BindEventHandler<&CommerceEvents::OnMoney>(this));
  events.SubscribeTo(BindEventHandler<&CommerceEvents::OnSpendFalse>(this));
  events.SubscribeTo(BindEventHandler<&CommerceEvents::OnTradeChange>(this));
  events.SubscribeTo(BindEventHandler<&CommerceEvents::OnTradeComplete>(this));
  events.SubscribeTo(BindEventHandler<&CommerceEvents::OnFake>(this));
  events.SubscribeTo(BindEventHandler<&CommerceEvents::OnDrop>(this));
}

StandInLog& CommerceCore::StandIns() const { return *c.Core->Get<StandInLog>(); }
ItemsTradeModule& CommerceCore::Trades() const { return *c.Core->Get<ItemsTradeModule>(); }
MoneyModule& CommerceCore::Money() const { return *c.Core->Get<MoneyModule>(); }

// Events needs the event manager of c, so c must be declared before it in the class. What is
// raised while c is being built comes before the subscriptions.
CommerceCore::CommerceCore(std::optional<ModuleStateList> save)
    : c(Library(), SharedDefs(), std::move(save)), Events(c.Events()) {}

}  // namespace cairn::commerce_test
