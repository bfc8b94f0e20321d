#pragma once
// A logic core for the shop, premium, special offer and rotation tests: the commerce tests' core
// with shop entries, premium kinds, offers, the premium banners and a rotation pool among its
// definitions, and a fake of the player level, whose answer the test sets.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "commerce_core.h"
#include "core/events/lifetime.h"
#include "logic/items/items_test_defs.h"  // the items tests' records, in tests/

namespace cairn {
class MailStorageModule;
class MoneyModule;
class PremiumModule;
class ShopModule;
class ShopRotationModule;
class SpecialOfferModule;
struct AllShopElements;
struct AnySpecialOfferSeenEvent;
struct PremiumActivateEvent;
struct PremiumDeactivateEvent;
struct PremiumModuleState;
struct PremiumPurchaseEvent;
struct PurchaseElementEvent;
struct PurchaseEvent;
struct ShopElement;
struct SpecialOfferPurchaseEvent;
struct SpecialOfferStartEvent;
struct SpecialOfferStopEvent;
struct SpendMoneyFalseEvent;
}  // namespace cairn

namespace cairn::shop_test {

using commerce_test::CommerceCore;
using items_test::Quoted;

// What the fakes answer and what they heard.
struct ShopWorld {
  int32_t Level = 5;
};

const CodeLibrary& Library();

using Members = std::vector<std::pair<const char*, const char*>>;

// A record: the members given (JSON, without braces), then every default the given ones leave
// out (the definitions reader wants every member).
std::string Row(const std::string& members, const Members& defaults);

const Members& InappDefaults();

// A shop entry: the members that differ from a coin entry of price 0 and no limits that rolls
// "two".
std::string Entry(const std::string& id, const std::string& members);

std::string PremiumEntry(const std::string& members);

std::string PremiumKind(const std::string& members);

std::string ShopCollections();

std::string Document();

std::shared_ptr<Definitions> SharedDefs();

// Records the shop's events by name, with their fields.
class ShopEvents {
 public:
  explicit ShopEvents(EventManager& events);
  const Lifetime& GetLifetime() const { return lifetime_; }

  std::vector<std::string> Names;

 private:
  void OnPurchase(const PurchaseEvent& e);
  void OnElement(const PurchaseElementEvent& e);
  void OnPremiumPurchase(const PremiumPurchaseEvent& e);
  void OnActivate(const PremiumActivateEvent& e);
  void OnDeactivate(const PremiumDeactivateEvent&);
  void OnOfferStart(const SpecialOfferStartEvent& e);
  void OnOfferStop(const SpecialOfferStopEvent& e);
  void OnOfferPurchase(const SpecialOfferPurchaseEvent& e);
  void OnSeen(const AnySpecialOfferSeenEvent&);
  void OnSpendFalse(const SpendMoneyFalseEvent& e);

  Lifetime lifetime_;
};

// One core of the shop library and definitions, its fakes' world and the shop's events.
struct ShopCore {
  explicit ShopCore(std::optional<ModuleStateList> save = std::nullopt);

  ShopWorld& World() const;
  std::vector<std::string> Banners() const;
  ShopModule& Shop() const;
  PremiumModule& Premium() const;
  SpecialOfferModule& Offers() const;
  ShopRotationModule& Rotation() const;
  MoneyModule& Money() const;
  MailStorageModule& Mail() const;
  AllShopElements& ShopState() const;
  PremiumModuleState& PremiumState() const;
  const ShopElement& Record(const std::string& id) const;
  // Runs a command; the direct reads after it see its time.
  template <class TRet = TVoid, class... A>
  CommandResult<TRet> Run(std::string_view module, std::string_view method, const A&... args) {
    c.Timer->Now = c.time + 1000;  // the command's own time: never ahead of the clock
    auto result = c.Run<TRet>(module, method, args...);
    c.Timer->Now = c.time;
    return result;
  }
  // Moves the clock of the next command and of the reads by ms.
  void Pass(int64_t ms) {
    c.time += ms;
    c.Timer->Now = c.time;
  }
  // Some log line holds the text.
  bool Logged(std::string_view text) const {
    for (const std::string& line : *c.Log) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
  // The time of the last command, which the reads see.
  int64_t Now() const { return c.Timer->Now; }
  void StartSession() { Run("CommonModules.SessionStartSystemModule", "RegisterSessionStart"); }
  // One tick of every tickable that asks for one.
  void Tick();

  items_test::ItemsCore c;
  ShopEvents Events;
};

}  // namespace cairn::shop_test
