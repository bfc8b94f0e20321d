#pragma once
// A logic core over the game's modules for the commerce and progression tests, with the drops
// the tests name among its definitions and stand-ins for what is built elsewhere: the equipment
// (from the items tests) and an owner of item trades whose contracts the test sets.

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/events/lifetime.h"
#include "logic/items/items_core.h"  // the items tests' core, in tests/

namespace cairn {
class ItemsTradeModule;
class MoneyModule;
struct DropUpdated;
struct ItemsTradeChangeEvent;
struct ItemsTradeCompleteEvent;
struct MoneyChangeEvent;
struct OnFakeInteractionEvent;
struct SpendMoneyFalseEvent;
}  // namespace cairn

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
  void OnDrop(const DropUpdated& e);
  void OnMoney(const MoneyChangeEvent& e);
  void OnSpendFalse(const SpendMoneyFalseEvent& e);
  void OnTradeChange(const ItemsTradeChangeEvent& e);
  void OnTradeComplete(const ItemsTradeCompleteEvent& e);
  void OnFake(const OnFakeInteractionEvent& e);

  Lifetime lifetime_;
};

// One core of the test library, with its stand-ins' log and the commerce events it pushed.
struct CommerceCore {
  explicit CommerceCore(std::optional<ModuleStateList> save = std::nullopt);

  StandInLog& StandIns() const;
  ItemsTradeModule& Trades() const;
  MoneyModule& Money() const;

  ItemsCore c;
  CommerceEvents Events;
};

}  // namespace cairn::commerce_test
