#include "tests/logic/commerce/shop_core.h"

#include "core/defs/definition_catalogue.h"
#include "core/defs/definitions.h"
#include "core/events/event_handler.h"
#include "core/events/event_manager.h"
#include "core/events/logic_events.h"
#include "logic/commerce/money_module.h"
#include "logic/commerce/premium_module.h"
#include "logic/commerce/premium_status.h"
#include "logic/commerce/purchase_module.h"
#include "logic/commerce/shop_module.h"
#include "logic/commerce/shop_rotation_module.h"
#include "logic/commerce/special_offer_module.h"
#include "logic/game_modules.h"
#include "logic/items/mail_storage_module.h"
#include "logic/progression/banners_module.h"
#include "logic/survival/driver_modules.h"
#include "tests/logic/commerce/commerce_stand_ins.h"
#include "tests/logic/commerce/shop_stand_ins.h"
#include "tests/support/logic/banner_record.h"

namespace cairn::shop_test {

const CodeLibrary& Library() {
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

// Completes a record with the defaults it does not set. With members "ads":true and defaults ads
// and isPack, both false, ads is skipped and the result is {"ads":true,"isPack":false}. Members
// are raw JSON without the braces.
std::string Row(const std::string& members, const Members& defaults) {
  std::string out = "{" + members;
  for (const auto& [key, value] : defaults) {
    // The quotes in the search keep a key from matching part of a longer name. The search covers
    // the whole text, values included, so a plain list item spelled like a default key would also
    // suppress that default. Only members is searched, so a key given twice in defaults would be
    // written twice.
    if (members.find("\"" + std::string(key) + "\"") != std::string::npos) continue;
    // A size of 1 means that only the opening brace has been written, which happens when members
    // is empty; the first default then takes no comma.
    out += (out.size() == 1 ? "\"" : ",\"") + std::string(key) + "\":" + value;
  }
  return out + "}";
}

// Fields shared by normal and premium shop records. Callers copy the list before adding to it, so
// the static stays unchanged. Empty strings are written as a pair of quotes inside a JSON string,
// not as a bare empty string.
const Members& InappDefaults() {
  static const Members m = {{"inappId", R"("\"\"")"}, {"priceEu", "0"},           {"priceRu", "0"},
                            {"discount", "0"},        {"shopType", "0"},          {"shopOrder", "0"},
                            {"enabled", "true"},      {"imageName", R"("\"\"")"}, {"backgroundSubstrate", R"("\"\"")"}};
  return m;
}

// With empty members the record is the id plus defaults: "free_box" is internal, costs 0 and drops
// "two". "crate" changes only the price, to 50. The comma after the id is added only when members
// has text, since a trailing one would break the JSON.
std::string Entry(const std::string& id, const std::string& members) {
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
  // The two lists share no key and must stay that way, because Row does not compare defaults with
  // each other.
  defaults.insert(defaults.end(), own.begin(), own.end());
  return Row("\"id\":" + Quoted(id) + (members.empty() ? "" : "," + members), defaults);
}

// isInternal defaults to false here but to true in Entry, so premium records bought with game
// money have to set it themselves. The id and premiumId have no default either and must be in
// members.
std::string PremiumEntry(const std::string& members) {
  Members defaults = InappDefaults();
  defaults.insert(defaults.end(),
                  {{"additionalPremiumResource", R"("\"\"")"}, {"internalPrice", "0"}, {"isInternal", "false"}});
  return Row(members, defaults);
}

// id, days and expBoostId have no default, so members must supply them; the defaults only cover
// icons and texts.
std::string PremiumKind(const std::string& members) {
  return Row(members, {{"iconName", R"("\"\"")"},
                       {"benefitIcons", "[]"},
                       {"benefitDescription", "[]"},
                       {"illustration", R"("\"\"")"},
                       {"illustrationSubstrate", R"("\"\"")"}});
}

// The records refer to each other by id, so renaming one means changing its partners: "offer"
// points to "offer_pack" and "on_enter", the condition row to "conditional", the slots to
// "cumulative", and the premium constants to the two banners. The result has no outer brackets, as
// Document supplies them.
std::string ShopCollections() {
  // The entries vary one rule or a few at a time. "limited" allows 3 purchases in total but 1 a
  // day, while "daily_zero" sets the daily counter to 0 where the default is -1. "shared_store"
  // has the same inappId as "premium_shared" below, so that store id alone does not identify one
  // record.
  const std::string entries =
      Entry("crate", R"("internalPrice":50)") + "," + Entry("free_box", "") + "," +
      Entry("ad_box", R"("isInternal":false,"ads":true,"refreshTimer":600)") + "," +
      Entry("limited", R"("possibleBuyCounter":3,"dailyPossibleBuyCounter":1)") + "," +
      Entry("pair", R"("possibleBuyCounter":2,"storeInsideMailStorageToLaterOpen":true)") + "," +
      Entry("daily_zero", R"("dailyPossibleBuyCounter":0)") + "," +
      Entry("coin_pack", R"("isInternal":false,"inappId":"\"com.coins\"","dropAll":true,"possibleBuyCounter":1,)"
                         R"("dropId":["hundred coins"])") +
      "," + Entry("coin_mail", R"("dropAll":true,"sendDropToMail":true,"dropId":["hundred coins"])") + "," +
      Entry("to_bag", R"("sendToInventory":true)") + "," +
      Entry("shared_store", R"("isInternal":false,"inappId":"\"com.shared\"")") + "," +
      Entry("offer_pack", R"("isSpecialOffer":true,"internalPrice":10,"shopType":4)") + "," +
      Entry("cumulative", R"("isCumulative":true,"dropId":[])") + "," + Entry("conditional", "");
  // The cumulative slots are listed with xpAbs 100, 50 and 200, so they are not in ascending
  // order, and the middle one grants two kinds of item. The swapCooldown of "duo" is 4294967295,
  // the largest unsigned 32-bit value, which does not fit a signed 32-bit field. "zero_days" and
  // "trial" give premium kinds of 0 and 3 days next to the 30 of "month".
  return "{\"TypeName\":\"CommonModules.ShopResource\",\"Data\":[" + entries +
         "]},{\"TypeName\":\"CommonModules.PremiumShopResource\",\"Data\":[" +
         PremiumEntry(R"("id":"\"premium_store\"","inappId":"\"com.premium\"","premiumId":"\"month\"")") + "," +
         PremiumEntry(R"("id":"\"premium_coins\"","premiumId":"\"month\"","isInternal":true,"internalPrice":30)") +
         "," +
         PremiumEntry(R"("id":"\"premium_free\"","premiumId":"\"zero_days\"","isInternal":true,"internalPrice":0)") +
         "," + PremiumEntry(R"("id":"\"premium_shared\"","inappId":"\"com.shared\"","premiumId":"\"month\"")") +
         "," + PremiumEntry(R"("id":"\"premium_trial\"","premiumId":"\"trial\"","isInternal":true,"internalPrice":0)") +
         "]},{\"TypeName\":\"CommonModules.PremiumTypeItem\",\"Data\":[" +
         PremiumKind(R"("id":"\"month\"","days":30,"expBoostId":"\"coins\"")") + "," +
         PremiumKind(R"("id":"\"zero_days\"","days":0,"expBoostId":"\"coins\"")") + "," +
         PremiumKind(R"("id":"\"trial\"","days":3,"expBoostId":"\"coins\"")") + "]}," +
         R"({"TypeName":"CommonModules.PremiumConstants","Data":[{"activeBannerId":"\"banner_on\"",)"
         R"("notActiveBannerId":"\"banner_off\"","autoMoveSpeedPct":0.25,"windowCooldownTime":600000,"minShowLvl":1,"dailyAdsOff":false}]},)" +
         testsupport::BannerCollection(
             {testsupport::BannerRecord("banner_on"), testsupport::BannerRecord("banner_off")}) +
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

// The commerce document must end in its closing bracket, with nothing after it, since exactly one
// character is removed before the shop collections are added.
std::string Document() {
  std::string doc = commerce_test::Document();
  doc.pop_back();
  return doc + "," + ShopCollections() + "]";
}

std::shared_ptr<Definitions> SharedDefs() {
  static const std::shared_ptr<Definitions> defs = [] {
    // Static, so that it lives as long as the definitions; it is built before defs is complete and
    // therefore destroyed after it.
    static const DefinitionCatalogue catalogue = commerce_test::MakeCatalogue();
    return std::make_shared<Definitions>(Definitions::FromDocument(Document(), catalogue, 1));
  }();
  return defs;
}


void ShopEvents::OnPurchase(const PurchaseEvent& e) { Names.push_back("Purchase " + e.InappId); }
// Items are appended in the order of the event's list: 3 stone and 1 rope on "crate" with type 0
// give "PurchaseElement crate 0 stonex3 ropex1". Without items the line ends after the type, with
// no trailing space.
void ShopEvents::OnElement(const PurchaseElementEvent& e) {
  std::string items;
  for (const auto& pair : e.Items) items += " " + pair.Key + "x" + std::to_string(pair.Value);
  Names.push_back("PurchaseElement " + e.Resource.Id + " " + std::to_string(static_cast<int>(e.Type)) + items);
}
void ShopEvents::OnPremiumPurchase(const PremiumPurchaseEvent& e) {
  Names.push_back("PremiumPurchase " + e.PremiumResource.Id);
}
// The suffix separates a premium that changed state from one that was only prolonged, so a test
// can tell the two apart by the text alone.
void ShopEvents::OnActivate(const PremiumActivateEvent& e) {
  Names.push_back("PremiumActivate " + e.PremiumTypeId + (e.StateChanged ? " changed" : " extended"));
}
void ShopEvents::OnDeactivate(const PremiumDeactivateEvent&) { Names.push_back("PremiumDeactivate"); }
void ShopEvents::OnOfferStart(const SpecialOfferStartEvent& e) { Names.push_back("OfferStart " + e.Id); }
void ShopEvents::OnOfferStop(const SpecialOfferStopEvent& e) { Names.push_back("OfferStop " + e.Id); }
void ShopEvents::OnOfferPurchase(const SpecialOfferPurchaseEvent& e) { Names.push_back("OfferPurchase " + e.Id); }
void ShopEvents::OnSeen(const AnySpecialOfferSeenEvent&) { Names.push_back("AnyOfferSeen"); }
void ShopEvents::OnSpendFalse(const SpendMoneyFalseEvent& e) {
  Names.push_back("SpendMoneyFalse " + std::to_string(e.NeededMoney));
}

// Binds this into each subscription, so the object must not move while the core can raise events.
// An event type not subscribed here leaves no trace in Names.
ShopEvents::ShopEvents(EventManager& events) {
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

// Unlike QuestsCore, this takes no definitions. Events needs the manager owned by c, so c must be
// declared first; what is raised during the construction of c is not logged.
ShopCore::ShopCore(std::optional<ModuleStateList> save)
    : c(Library(), SharedDefs(), std::move(save)), Events(c.Events()) {}

ShopWorld& ShopCore::World() const { return *c.Core->Get<ShopWorld>(); }
std::vector<std::string> ShopCore::Banners() const {
  return testsupport::BannerFlags(*c.Get<BannersModule>(), *c.Core->Get<IDefinitions>());
}
ShopModule& ShopCore::Shop() const { return *c.Core->Get<ShopModule>(); }
PremiumModule& ShopCore::Premium() const { return *c.Core->Get<PremiumModule>(); }
SpecialOfferModule& ShopCore::Offers() const { return *c.Core->Get<SpecialOfferModule>(); }
ShopRotationModule& ShopCore::Rotation() const { return *c.Core->Get<ShopRotationModule>(); }
MoneyModule& ShopCore::Money() const { return *c.Core->Get<MoneyModule>(); }
MailStorageModule& ShopCore::Mail() const { return *c.Core->Get<MailStorageModule>(); }
// The cast is unchecked and relies on the shop module keeping its state as AllShopElements. It
// returns a reference, so a test that writes through it changes the module's state directly.
AllShopElements& ShopCore::ShopState() const { return static_cast<AllShopElements&>(Shop().ModuleState()); }
PremiumModuleState& ShopCore::PremiumState() const {
  return static_cast<PremiumModuleState&>(Premium().ModuleState());
}
// The lookup result is dereferenced at once, so the id must be one the shop module has data for.
const ShopElement& ShopCore::Record(const std::string& id) const { return *Shop().GetShopResourceData(id); }

// Works in two steps: asks the aggregator which ids are due, then passes that list to its Tick
// command by name. The command is run even when the list is empty.
void ShopCore::Tick() {
  auto& aggregator = *c.Core->Get<TickModulesAggregator>();
  // Both callbacks accept everything, so no module is held back by its tick mode or by the second
  // check; what is due is otherwise left to the aggregator.
  const List<int32_t> due = aggregator.NeedTick([](TickMode) { return true; }, [] { return true; });
  Run("CommonModules.TickModulesAggregator", "Tick", due);
}

}  // namespace cairn::shop_test
