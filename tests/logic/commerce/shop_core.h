#pragma once
// A logic core for the shop, premium, special offer and rotation tests: the commerce tests' core
// with shop entries, premium kinds, offers, the premium banners and a rotation pool among its
// definitions, and a fake of the player level, whose answer the test sets.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "commerce_core.h"
#include "core/logic/modules_changes_tracker.h"
#include "logic/survival/driver_modules.h"
#include "serialization/json/json_save_file_utility.h"
#include "logic/commerce/premium_module.h"
#include "logic/commerce/purchase_module.h"
#include "logic/commerce/shop_module.h"
#include "logic/commerce/shop_rotation_module.h"
#include "logic/commerce/special_offer_module.h"
#include "logic/survival/experience_access.h"
#include "tests/support/logic/banner_record.h"

namespace cairn::shop_test {

using commerce_test::CommerceCore;
using items_test::Quoted;

// What the fakes answer and what they heard.
struct ShopWorld {
  int32_t Level = 5;
};

class ShopWorldInstaller final : public IServiceInstaller {
 public:
  void InstallServices(di::ServiceCollection& services) override { services.AddSingleton<ShopWorld>(); }
};

class FakeShopSources final : public ISharedModule, public IExperienceModule {
 public:
  CAIRN_MODULE(FakeShopSources, "Tests.Shop.FakeShopSources");
  using CairnInterfaces = di::Interfaces<IExperienceModule>;
  using CairnInject = di::Inject<ShopWorld&>;
  explicit FakeShopSources(ShopWorld& w) : w_(&w) {}

  int32_t GetLvl() const override { return w_->Level; }

 private:
  ShopWorld* w_;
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
  void OnPurchase(const PurchaseEvent& e) { Names.push_back("Purchase " + e.InappId); }
  void OnElement(const PurchaseElementEvent& e) {
    std::string items;
    for (const auto& pair : e.Items) items += " " + pair.Key + "x" + std::to_string(pair.Value);
    Names.push_back("PurchaseElement " + e.Resource.Id + " " + std::to_string(static_cast<int>(e.Type)) + items);
  }
  void OnPremiumPurchase(const PremiumPurchaseEvent& e) { Names.push_back("PremiumPurchase " + e.PremiumResource.Id); }
  void OnActivate(const PremiumActivateEvent& e) {
    Names.push_back("PremiumActivate " + e.PremiumTypeId + (e.StateChanged ? " changed" : " extended"));
  }
  void OnDeactivate(const PremiumDeactivateEvent&) { Names.push_back("PremiumDeactivate"); }
  void OnOfferStart(const SpecialOfferStartEvent& e) { Names.push_back("OfferStart " + e.Id); }
  void OnOfferStop(const SpecialOfferStopEvent& e) { Names.push_back("OfferStop " + e.Id); }
  void OnOfferPurchase(const SpecialOfferPurchaseEvent& e) { Names.push_back("OfferPurchase " + e.Id); }
  void OnSeen(const AnySpecialOfferSeenEvent&) { Names.push_back("AnyOfferSeen"); }
  void OnSpendFalse(const SpendMoneyFalseEvent& e) { Names.push_back("SpendMoneyFalse " + std::to_string(e.NeededMoney)); }

  Lifetime lifetime_;
};

// One core of the shop library and definitions, its fakes' world and the shop's events.
struct ShopCore {
  explicit ShopCore(std::optional<ModuleStateList> save = std::nullopt);

  ShopWorld& World() const { return *c.Core->Get<ShopWorld>(); }
  std::vector<std::string> Banners() const { return testsupport::BannerFlags(*c.Get<BannersModule>(), *c.Core->Get<IDefinitions>()); }
  ShopModule& Shop() const { return *c.Core->Get<ShopModule>(); }
  PremiumModule& Premium() const { return *c.Core->Get<PremiumModule>(); }
  SpecialOfferModule& Offers() const { return *c.Core->Get<SpecialOfferModule>(); }
  ShopRotationModule& Rotation() const { return *c.Core->Get<ShopRotationModule>(); }
  MoneyModule& Money() const { return *c.Core->Get<MoneyModule>(); }
  MailStorageModule& Mail() const { return *c.Core->Get<MailStorageModule>(); }
  AllShopElements& ShopState() const { return static_cast<AllShopElements&>(Shop().ModuleState()); }
  PremiumModuleState& PremiumState() const { return static_cast<PremiumModuleState&>(Premium().ModuleState()); }
  const ShopElement& Record(const std::string& id) const { return *Shop().GetShopResourceData(id); }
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
  void Tick() {
    auto& aggregator = *c.Core->Get<TickModulesAggregator>();
    const List<int32_t> due = aggregator.NeedTick([](TickMode) { return true; }, [] { return true; });
    Run("CommonModules.TickModulesAggregator", "Tick", due);
  }

  items_test::ItemsCore c;
  ShopEvents Events;
};

}  // namespace cairn::shop_test
