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

inline const CodeLibrary& Library() {
  static const CodeLibrary library = [] {
    CodeLibrary lib = items_test::MakeLibrary();
    GameModules(lib)
        .Add<commerce_test::FakeTradeOwner>()
        .AddServiceInstaller<commerce_test::StandInLogInstaller>()
        .Add<FakeShopSources>()
        .AddServiceInstaller<ShopWorldInstaller>();
    return lib;
  }();
  return library;
}

using Members = std::vector<std::pair<const char*, const char*>>;

// A record: the members given (JSON, without braces), then every default the given ones leave
// out (the definitions reader wants every member).
inline std::string Row(const std::string& members, const Members& defaults) {
  std::string out = "{" + members;
  for (const auto& [key, value] : defaults) {
    if (members.find("\"" + std::string(key) + "\"") != std::string::npos) continue;
    out += (out.size() == 1 ? "\"" : ",\"") + std::string(key) + "\":" + value;
  }
  return out + "}";
}

inline const Members& InappDefaults() {
  static const Members m = {{"inappId", R"("\"\"")"},   {"priceEu", "0"},     {"priceRu", "0"},
                            {"discount", "0"},     {"shopType", "0"},    {"shopOrder", "0"},
                            {"enabled", "true"},   {"imageName", R"("\"\"")"}, {"backgroundSubstrate", R"("\"\"")"}};
  return m;
}

// A shop entry: the members that differ from a coin entry of price 0 and no limits that rolls
// "two".
inline std::string Entry(const std::string& id, const std::string& members) {
  Members defaults = InappDefaults();
  const Members own = {{"shopResourceType", "0"},
                       {"dropId", "[\"two\"]"},
                       {"specialOffer", "0"},
                       {"dropAll", "false"},
                       {"ads", "false"},
                       {"isPack", "false"},
                       {"isSpecialOffer", "false"},
                       {"isDiaryRedirect", "false"},
                       {"isLootbox", "false"},
                       {"internalPrice", "0"},
                       {"isInternal", "true"},
                       {"sendToInventory", "false"},
                       {"sendDropToMail", "false"},
                       {"possibleBuyCounter", "-1"},
                       {"dailyPossibleBuyCounter", "-1"},
                       {"refreshTimer", "0"},
                       {"lifetime", "-1"},
                       {"multiplierShopResources", "{}"},
                       {"isCumulative", "false"},
                       {"storeInsideMailStorageToLaterOpen", "false"},
                       {"overridePrefabType", "0"},
                       {"imageType", "0"},
                       {"variant2", R"("\"\"")"},
                       {"variant3", R"("\"\"")"}};
  defaults.insert(defaults.end(), own.begin(), own.end());
  return Row("\"id\":" + Quoted(id) + (members.empty() ? "" : "," + members), defaults);
}

inline std::string PremiumEntry(const std::string& members) {
  Members defaults = InappDefaults();
  defaults.insert(defaults.end(), {{"additionalPremiumResource", R"("\"\"")"}, {"internalPrice", "0"}, {"isInternal", "false"}});
  return Row(members, defaults);
}

inline std::string PremiumKind(const std::string& members) {
  return Row(members, {{"iconName", R"("\"\"")"},
                       {"benefitIcons", "[]"},
                       {"benefitDescription", "[]"},
                       {"illustration", R"("\"\"")"},
                       {"illustrationSubstrate", R"("\"\"")"}});
}

inline std::string ShopCollections() {
  const std::string entries = Entry("crate", R"("internalPrice":50)") + "," + Entry("free_box", "") + "," +
                              Entry("ad_box", R"("isInternal":false,"ads":true,"refreshTimer":600)") + "," +
                              Entry("limited", R"("possibleBuyCounter":3,"dailyPossibleBuyCounter":1)") + "," +
                              Entry("pair", R"("possibleBuyCounter":2,"storeInsideMailStorageToLaterOpen":true)") +
                              "," + Entry("daily_zero", R"("dailyPossibleBuyCounter":0)") + "," +
                              Entry("coin_pack", R"("isInternal":false,"inappId":"\"com.coins\"","dropAll":true,"possibleBuyCounter":1,)"
                                                 R"("dropId":["hundred coins"])") +
                              "," + Entry("coin_mail", R"("dropAll":true,"sendDropToMail":true,"dropId":["hundred coins"])") +
                              "," + Entry("to_bag", R"("sendToInventory":true)") + "," +
                              Entry("shared_store", R"("isInternal":false,"inappId":"\"com.shared\"")") + "," +
                              Entry("offer_pack", R"("isSpecialOffer":true,"internalPrice":10,"shopType":4)") + "," +
                              Entry("cumulative", R"("isCumulative":true,"dropId":[])") + "," +
                              Entry("conditional", "");
  return "{\"TypeName\":\"CommonModules.ShopResource\",\"Data\":[" + entries +
         "]},{\"TypeName\":\"CommonModules.PremiumShopResource\",\"Data\":[" +
         PremiumEntry(R"("id":"\"premium_store\"","inappId":"\"com.premium\"","premiumId":"\"month\"")") + "," +
         PremiumEntry(R"("id":"\"premium_coins\"","premiumId":"\"month\"","isInternal":true,"internalPrice":30)") + "," +
         PremiumEntry(R"("id":"\"premium_free\"","premiumId":"\"zero_days\"","isInternal":true,"internalPrice":0)") + "," +
         PremiumEntry(R"("id":"\"premium_shared\"","inappId":"\"com.shared\"","premiumId":"\"month\"")") +
         "]},{\"TypeName\":\"CommonModules.PremiumTypeItem\",\"Data\":[" +
         PremiumKind(R"("id":"\"month\"","days":30,"expBoostId":"\"coins\"")") + "," +
         PremiumKind(R"("id":"\"zero_days\"","days":0,"expBoostId":"\"coins\"")") + "]}," +
         R"({"TypeName":"CommonModules.PremiumConstants","Data":[{"activeBannerId":"\"banner_on\"",)"
         R"("notActiveBannerId":"\"banner_off\"","autoMoveSpeedPct":0.25,"windowCooldownTime":600000,"minShowLvl":1,"dailyAdsOff":false}]},)" +
         testsupport::BannerCollection({testsupport::BannerRecord("banner_on"), testsupport::BannerRecord("banner_off")}) +
         "," +
         R"({"TypeName":"CommonModules.CumulativeBoxSlot","Data":[{"shopResourceId":"\"cumulative\"","itemId":{"stone":1},"xpAbs":100},)"
         R"({"shopResourceId":"\"cumulative\"","itemId":{"rope":2,"fiber":9},"xpAbs":50},)"
         R"({"shopResourceId":"\"cumulative\"","itemId":{"sand":3},"xpAbs":200}]},)"
         R"({"TypeName":"CommonModules.ShopResourceConditionConfig","Data":[{"shopResourceId":"\"conditional\"",)"
         R"("action":1,"itemId":"\"stone\"","counter":1,"compareType":5,"andOrOr":0}]},)"
         R"({"TypeName":"CommonModules.SpecialOfferTriggersConfig","Data":[{"id":"\"on_enter\"","triggerType":4,"param":"\"\"","freeFromEnemiesRadius":0}]},)"
         R"({"TypeName":"CommonModules.SpecialOfferConfig","Data":[{"id":"\"offer\"","shopResourceId":"\"offer_pack\"",)"
         R"("triggerId":"\"on_enter\"","possibleBuyCounter":1,"timer":3600,"cooldownTimer":600,"delayTimer":60,)"
         R"("overrideBackgroundSubstrate":"\"\"","discount":0,"isDisposable":false,"iconName":"\"\"","enabled":true}]},)"
         R"({"TypeName":"CommonModules.ShopResourcesRotationPool","Data":[{"rotationId":"\"trio\"","rotation":["rot_a","rot_b","rot_c"],"swapCooldown":60},)"
         R"({"rotationId":"\"duo\"","rotation":["duo_a","duo_b"],"swapCooldown":4294967295}]})";
}

inline std::string Document() {
  std::string doc = commerce_test::Document();
  doc.pop_back();
  return doc + "," + ShopCollections() + "]";
}

inline std::shared_ptr<Definitions> SharedDefs() {
  static const std::shared_ptr<Definitions> defs = [] {
    static const DefinitionCatalogue catalogue = commerce_test::MakeCatalogue();
    return std::make_shared<Definitions>(Definitions::FromDocument(Document(), catalogue, 1));
  }();
  return defs;
}

// Records the shop's events by name, with their fields.
class ShopEvents {
 public:
  explicit ShopEvents(EventManager& events) {
    events.SubscribeTo(BindEventHandler<&ShopEvents::OnPurchase>(this));
    events.SubscribeTo(BindEventHandler<&ShopEvents::OnElement>(this));
    events.SubscribeTo(BindEventHandler<&ShopEvents::OnPremiumPurchase>(this));
    events.SubscribeTo(BindEventHandler<&ShopEvents::OnActivate>(this));
    events.SubscribeTo(BindEventHandler<&ShopEvents::OnDeactivate>(this));
    events.SubscribeTo(BindEventHandler<&ShopEvents::OnOfferStart>(this));
    events.SubscribeTo(BindEventHandler<&ShopEvents::OnOfferStop>(this));
    events.SubscribeTo(BindEventHandler<&ShopEvents::OnOfferPurchase>(this));
    events.SubscribeTo(BindEventHandler<&ShopEvents::OnSeen>(this));
    events.SubscribeTo(BindEventHandler<&ShopEvents::OnSpendFalse>(this));
  }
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
  explicit ShopCore(std::optional<ModuleStateList> save = std::nullopt)
      : c(Library(), SharedDefs(), std::move(save)), Events(c.Events()) {}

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
