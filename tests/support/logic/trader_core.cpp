/*
 * Sets up a game core for commerce tests, with a death module that only logs its calls. Small
 * builders turn plain arguments into JSON records, and TraderDocument puts them into the items
 * test document next to a wider set of locations. TraderDefs parses the default document once for
 * all cores, and TraderCore runs on it with TraderLibrary. Mails, Death and Banners then read the
 * outcome back in a form that is easy to compare.
 */
#include "tests/logic/commerce/trader_core.h"

#include "core/defs/definition_catalogue.h"
#include "core/defs/definitions.h"
#include "core/di/inject.h"
#include "core/di/service_collection_extensions.h"
#include "logic/game_modules.h"
#include "logic/items/mail_storage_module.h"
#include "logic/progression/banners_module.h"
#include "logic/survival/death_events.h"
#include "tests/logic/items/items_test_defs.h"
#include "tests/support/logic/banner_record.h"
#include "tests/support/logic/location_record.h"

namespace cairn::commerce_test {

namespace {

// Registered through the installer, after the game's own death module, so it answers instead.
class FakeDeathModule final : public IDeathCorpse {
 public:
  using CairnInterfaces = di::Interfaces<IDeathCorpse>;
  using CairnInject = di::Inject<DeathLog&>;
  explicit FakeDeathModule(DeathLog& log) : log_(&log) {}

  // Logged as UnregisterCorpse, which differs from the method's name, so expected calls have to
  // use that text.
  void UnregisterDeadPlayer() override { log_->Calls.push_back("UnregisterCorpse"); }
  void TryRemoveItem(const std::pair<std::string, int32_t>& item) override {
    // The pair {"rope", 2} is logged as "RemoveItem rope 2".
    log_->Calls.push_back("RemoveItem " + item.first + " " + std::to_string(item.second));
  }

 private:
  DeathLog* log_;
};

class DeathLogInstaller final : public IServiceInstaller {
 public:
  void InstallServices(di::ServiceCollection& services) override {
    // The fake writes to this singleton through injection, and TraderCore::Death reads the same
    // object.
    services.AddSingleton<DeathLog>();
    di::AddSingletonWithInterfaces<FakeDeathModule>(services);
  }
};

}  // namespace

const CodeLibrary& TraderLibrary() {
  static const CodeLibrary library = [] {
    CodeLibrary lib = items_test::MakeLibrary();
    GameModules modules(lib);
    modules.AddServiceInstaller<DeathLogInstaller>();
    return lib;
  }();
  return library;
}

// Adds the CommonModules prefix to type. The records are pasted in as they are, so the caller puts
// commas between them; an empty string gives an empty Data array.
std::string Collection(const std::string& type, const std::string& records) {
  return "{\"TypeName\":\"CommonModules." + type + "\",\"Data\":[" + records + "]}";
}

// The id gets a second, escaped pair of quotes, which stay in the parsed value. The items argument
// is ready JSON, such as {"stone":2}, and weight is written with six decimals, 0.5 as 0.500000.
std::string OnlineReward(const std::string& id, int slot, float weight, int timer, const std::string& items) {
  return "{\"id\":\"\\\"" + id + "\\\"\",\"slotOrder\":" + std::to_string(slot) +
         ",\"weight\":" + std::to_string(weight) + ",\"rewardTimer\":" + std::to_string(timer) +
         ",\"reward\":" + items + ",\"lifeTimeInMail\":-1}";
}

// The level goes into counter, and rewardId carries the same inner quotes as the id in
// OnlineReward, so the two values match.
std::string LevelCondition(const std::string& reward, int compareType, int level) {
  return "{\"action\":14,\"itemId\":\"\\\"\\\"\",\"counter\":" + std::to_string(level) +
         ",\"compareType\":" + std::to_string(compareType) + ",\"rewardId\":\"\\\"" + reward + "\\\"\"}";
}

// Text("rope") yields "\"rope\"": outer quotes for the JSON string and escaped ones that stay in
// the value. The text itself isn't escaped, so it must hold no quotes or backslashes.
std::string Text(const std::string& text) { return "\"\\\"" + text + "\\\"\""; }

// The prefab name is derived, so the id "bob" gives "bob_prefab". traderType is fixed to fisher,
// the one type that TraderCollections defines.
std::string TraderRecord(const std::string& id, int minLvl, int maxLvl, long long lifeTime, long long lifeTimePremium) {
  return "{\"id\":" + Text(id) + ",\"prefabName\":" + Text(id + "_prefab") + ",\"traderType\":" + Text("fisher") +
         ",\"minPlayerLevel\":" + std::to_string(minLvl) + ",\"maxPlayerLevel\":" + std::to_string(maxLvl) +
         ",\"lifeTime\":" + std::to_string(lifeTime) + ",\"lifeTimePremium\":" + std::to_string(lifeTimePremium) +
         ",\"overrideIconName\":" + Text("") + "}";
}

// variants and prices are pasted in as JSON, so the caller supplies their brackets and quotes,
// while id and trader are plain names that Text wraps.
std::string GoodsRecord(const std::string& id, const std::string& trader, const std::string& variants,
                        const std::string& prices, int reputation, int stageRequired) {
  return "{\"id\":" + Text(id) + ",\"resourceTraderId\":" + Text(trader) + ",\"goods\":" + variants +
         ",\"prices\":" + prices + ",\"reputationForGood\":" + std::to_string(reputation) +
         ",\"reputationStageRequired\":" + std::to_string(stageRequired) + "}";
}

// Traders, goods and rates come from the caller; the rest is fixed. Goods can refer to var_rope (2
// rope), var_shell and var_sword (1 each), and of these resources only rope is on the fisher's
// list.
std::string TraderCollections(const TraderRecords& r) {
  return Collection("ResourcesTraderConstants",
                    R"({"maxPriceMultiplier":2,"inventoryCapacity":3,"middlePriceMultiplier":0.5})") +
         "," +
         Collection("ResourcesTraderType",
                    "{\"id\":" + Text("fisher") +
                        R"(,"resources":["stone","fiber","sand","rope"],"reputationStage":[10,20,30]})") +
         "," + Collection("ResourcesTrader", r.Traders) + "," + Collection("ResourcesTradersGoods", r.Goods) + "," +
         Collection("ResourcesTraderGoodVariant", "{\"id\":" + Text("var_rope") + ",\"resourceID\":" + Text("rope") +
                                                      ",\"count\":2},{\"id\":" + Text("var_shell") +
                                                      ",\"resourceID\":" + Text("shell") +
                                                      ",\"count\":1},{\"id\":" + Text("var_sword") +
                                                      ",\"resourceID\":" + Text("sword") + ",\"count\":1}") +
         "," + Collection("ResourcesTraderConversionRate", r.Rates);
}

std::string TraderDocument(const TraderRecords& traders) {
  using testsupport::LocationRecord;
  std::string doc = Document();
  // Must match the location collection inside Document() character for character, which is why it
  // is built with the location helpers. If it isn't found, find returns npos and replace throws
  // std::out_of_range.
  const std::string homeOnly = testsupport::LocationCollection(LocationRecord({}));
  testsupport::LocationSpec wreck, reef, market;
  wreck.Id = "wreck_isle";
  wreck.RecommendedGearScore = 30;
  wreck.ResetOnLeave = true;
  reef.Id = "reef_isle";
  market.Id = "trader_isle";
  market.IsResourcesTraderLocation = true;
  for (testsupport::LocationSpec* island : {&wreck, &reef, &market}) island->Type = "RegularIsland";
  // Swaps the collection instead of appending a second one, and keeps the home record first in it.
  doc.replace(doc.find(homeOnly), homeOnly.size(),
              testsupport::LocationCollection(LocationRecord({}) + "," + LocationRecord(wreck) + "," +
                                              LocationRecord(reef) + "," + LocationRecord(market)));
  doc.pop_back();
  // Online reward slots 1 and 2 hold one reward each without a condition; slots 3 and 4 hold two
  // each, all four with a level condition. In slot 3 the weights are 0.5 and 100, so a draw by
  // weight alone would give online_c about once in 201 times. The id banner_first_gift has to be
  // the same in the purchase reward and in the banner collection.
  return doc + "," +
         Collection("RevivalTraderConstants",
                    "{\"revivalTraderId\":\"\\\"ferryman\\\"\",\"firstDialogueId\":\"\\\"ferryman_hello\\\"\","
                    "\"freeUseCount\":1,\"itemLifeTimeInMail\":86400,\"attractivePhraseId\":\"\\\"psst\\\"\","
                    "\"maxAdsUseCount\":2,\"minPrice\":10,\"maxPrice\":1000,\"energyPool\":10,\"gearScorePool\":10,"
                    "\"dropLootValue\":1.5,\"slotsPool\":4,\"bagSlotsPool\":12}") +
         "," +
         Collection("RaftTravelTime",
                    "{\"fromId\":\"\\\"home_location\\\"\",\"toId\":\"\\\"wreck_isle\\\"\",\"travelTime\":600}") +
         "," +
         Collection("GlobalMapConstantsDef",
                    "{\"locationDifficultThreshold\":{},\"pathToTimeKoeff\":1,\"fastTravelTimeKoeff\":1,"
                    "\"transportTravelTimeKoeff\":1,\"energyFromTimeKoeff\":60,\"fuelFromTimeKoeff\":1}") +
         "," +
         Collection("RewardForOnline", OnlineReward("online_a", 1, 1, 60, R"({"stone":2})") + "," +
                                           OnlineReward("online_b", 2, 1, 300, R"({"rope":1,"sword":2})") + "," +
                                           OnlineReward("online_c", 3, 0.5f, 900, R"({"shell":1})") + "," +
                                           OnlineReward("online_c_never", 3, 100, 900, R"({"shell":5})") + "," +
                                           OnlineReward("online_d", 4, 1, 1200, R"({"stone":1})") + "," +
                                           OnlineReward("online_d_too", 4, 1, 1200, R"({"rope":1})")) +
         "," +
         Collection("RewardForOnlineConditions",
                    LevelCondition("online_c", 5, 1) + "," + LevelCondition("online_c_never", 5, 50) + "," +
                        LevelCondition("online_d", 5, 50) + "," + LevelCondition("online_d_too", 0, 1)) +
         "," + TraderCollections(traders) + "," +
         Collection("UniqueTrade", "{\"id\":" + Text("wreck_repair") + ",\"dropId\":" + Text("two") +
                                       ",\"overrideIconName\":" + Text("") + "},{\"id\":" + Text("gate_trade") +
                                       ",\"dropId\":" + Text("none") + ",\"overrideIconName\":" + Text("gate_art") +
                                       "}") +
         "," +
         Collection("FirstPurchaseRewardDefinition",
                    "{\"image\":" + Text("gift_art") + ",\"bannerId\":" + Text("banner_first_gift") +
                        R"(,"characterMinLvl":1,"titleKey":"\"t\"","purchaseDescriptionKey":"\"p\"",)"
                        R"("getDescriptionKey":"\"g\"","purchaseButtonKey":"\"pb\"","getButtonKey":"\"gb\"",)"
                        R"("rewards":{"rope":2,"shell":1},"rewardsTitleKeys":["rope_title"],"showOnLoginCounter":2})") +
         "," + testsupport::BannerCollection({testsupport::BannerRecord("banner_first_gift")}) + "]";
}

std::shared_ptr<Definitions> TraderDefs() {
  static const std::shared_ptr<Definitions> defs = [] {
    // Static as well, and complete before defs is, so it is destroyed after the definitions.
    static const DefinitionCatalogue catalogue = MakeCatalogue();
    return std::make_shared<Definitions>(Definitions::FromDocument(TraderDocument(), catalogue, 1));
  }();
  return defs;
}

// Gives one entry per item, not per mail: a mail with 2 rope and 1 shell adds "rope 2" and "shell
// 1", and one without items adds nothing.
std::vector<std::string> Mails(const TraderCore& core) {
  std::vector<std::string> mails;
  for (const MailObject& mail : core.c.Get<MailStorageModule>()->GetAllItems()) {
    for (const MailItem& item : mail.Items) {
      std::optional<std::string_view> id;
      // Items are keyed by hash, so the name is looked up in the definitions; if id is left empty,
      // the entry reads "? 2".
      core.c.Core->Get<IDefinitions>()->TryGetStringFromHash(item.Key.Value, id);
      mails.push_back(std::string(id.value_or("?")) + " " + std::to_string(item.Value));
    }
  }
  return mails;
}


DeathLog& TraderCore::Death() const { return *c.Core->Get<DeathLog>(); }
std::vector<std::string> TraderCore::Banners() const {
  return testsupport::BannerFlags(*c.Get<BannersModule>(), *c.Core->Get<IDefinitions>());
}

// Events is taken from c, so c has to be declared before it in the class: members are initialised
// in declaration order.
TraderCore::TraderCore(std::optional<ModuleStateList> save)
    : c(TraderLibrary(), TraderDefs(), std::move(save)), Events(c.Events()) {}

}  // namespace cairn::commerce_test
