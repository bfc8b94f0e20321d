/*
 * Builds the game core that quest tests run on, from a generated definitions document and a code
 * library in which a few services are replaced. Helpers write JSON records as text; these are
 * joined to the document of the items tests and parsed with a catalogue that also knows the
 * progression types. The quest, statistic and money modules then run as usual, while experience
 * gains and built counts pass through one shared FakeWorldLog. Events are turned into short lines
 * of text that a test can compare. The library, catalogue and default definitions are function
 * statics, built on first use and shared by the cores of one process.
 */
#include "tests/logic/progression/quests_core.h"

#include "core/defs/definition_catalogue.h"
#include "core/defs/definitions.h"
#include "core/di/inject.h"
#include "core/di/service_collection_extensions.h"
#include "core/events/event_handler.h"
#include "core/events/event_manager.h"
#include "logic/building/building_counts.h"
#include "logic/commerce/money_module.h"
#include "logic/game_modules.h"
#include "logic/progression/progression_definition_types.h"
#include "logic/progression/quest_items_module.h"
#include "logic/progression/quest_module.h"
#include "logic/progression/statistic_module.h"
#include "logic/survival/experience_access.h"
#include "tests/logic/items/items_test_defs.h"

namespace cairn::quests_test {

namespace {

// Registered by an installer, after the game's own experience access, so it records the gains in
// its place.
class FakeExperienceGain final : public IExperienceGain {
 public:
  using CairnInterfaces = di::Interfaces<IExperienceGain>;
  using CairnInject = di::Inject<FakeWorldLog&>;
  explicit FakeExperienceGain(FakeWorldLog& log) : log_(&log) {}
  // Only the amount is kept, in call order. The reason is dropped, so Exp cannot tell a test why a
  // gain was made.
  void AddExp(int32_t amount, XPReason) override { log_->Exp.push_back(amount); }

 private:
  // Not owned. This is the singleton that QuestsCore::World returns, so a test reads what the
  // fakes write.
  FakeWorldLog* log_;
};

// Registered by an installer, after the building module's own answers, so the built count is
// the log's.
class FakeBuildingCounts final : public IBuildingCounts {
 public:
  using CairnInterfaces = di::Interfaces<IBuildingCounts>;
  using CairnInject = di::Inject<FakeWorldLog&>;
  explicit FakeBuildingCounts(FakeWorldLog& log) : log_(&log) {}
  List<int32_t> GetAllBoxContainersOnCurrentLocation() const override { return {}; }
  List<int32_t> GetAllBoxContainersOnHomeLocation() const override { return {}; }
  int32_t GetOwnLimit(const std::string&) const override { return -1; }
  // Ignores the id and both flags: with Built set to 2, each building id answers 2. The value is
  // read on each call, so a test can change it midway.
  int32_t GetBuiltCount(const std::string&, bool, bool) const override { return log_->Built; }
  List<std::string> GetFactoryGrades(const std::string&) const override { return {}; }

 private:
  FakeWorldLog* log_;
};

// Registers the log together with the two fakes, because both take it by reference in their
// constructors.
class FakeWorldLogInstaller final : public IServiceInstaller {
 public:
  void InstallServices(di::ServiceCollection& services) override {
    services.AddSingleton<FakeWorldLog>();
    di::AddSingletonWithInterfaces<FakeExperienceGain>(services);
    di::AddSingletonWithInterfaces<FakeBuildingCounts>(services);
  }
};

}  // namespace


// Puts two layers of quotes around the text: Text("gather") is written as "\"gather\"", a JSON
// string whose content has quotes of its own. Text("") is therefore a string of two quote
// characters, not an empty one. Nothing is escaped, so the text itself must hold no quotes or
// backslashes.
std::string Text(const std::string& text) { return "\"\\\"" + text + "\\\"\""; }

// Ids get a single layer of quotes, unlike Text: stone and rope become ["stone","rope"]. An empty
// list gives [].
std::string Ids(const std::vector<std::string>& ids) {
  std::string out = "[";
  for (size_t i = 0; i < ids.size(); ++i) out += (i ? ",\"" : "\"") + ids[i] + "\"";
  return out + "]";
}

// Reward and PremiumReward are inserted as raw JSON, so they must be complete objects such as
// {"rope":1}; the id and type go through Text. Premium money, category and the trader flag are
// fixed here, so a test that needs other values must write its own record text.
std::string QuestRecord(const QuestRow& q) {
  auto flag = [](bool b) { return b ? std::string("true") : std::string("false"); };
  return "{\"id\":" + Text(q.Id) + ",\"fromStart\":" + flag(q.FromStart) + ",\"questRewardItem\":" + q.Reward +
         ",\"questRewardExp\":" + std::to_string(q.Exp) + ",\"questRewardMoney\":" + std::to_string(q.Money) +
         ",\"questRewardItemPremium\":" + q.PremiumReward +
         ",\"questRewardExpPremium\":" + std::to_string(q.PremiumExp) +
         ",\"questRewardMoneyPremium\":0,\"autoReward\":" + flag(q.AutoReward) + ",\"questType\":" + Text(q.Type) +
         ",\"isMainQuest\":" + flag(q.Main) + ",\"isTutorialQuest\":" + flag(q.Tutorial) +
         ",\"questCategory\":0,\"overrideIcon\":" + Text("") +
         ",\"marathonProgressPoints\":" + std::to_string(q.Points) +
         ",\"isQuestTraderQuest\":false,\"tipsShownOnLocations\":[\"isle\"]}";
}

// Several records may name the same quest, and each one becomes a separate condition of it. The
// quest id is quoted twice and the item ids once, so the two must not be built with the same
// helper.
std::string ConditionRecord(const std::string& quest, int action, const std::vector<std::string>& ids, int counter,
                            int comparer) {
  return "{\"questId\":" + Text(quest) + ",\"actionType\":" + std::to_string(action) + ",\"itemIds\":" + Ids(ids) +
         ",\"counter\":" + std::to_string(counter) + ",\"conditionInfo\":" + Text("") +
         ",\"overrideConditionIcon\":" + Text("") + ",\"comparerType\":" + std::to_string(comparer) + "}";
}

// compare fills compareType and comparer fills comparerType. Both are plain ints, so swapping them
// still compiles.
std::string RequireRecord(const std::string& quest, int type, int compare, const std::string& requirement, int count,
                          int comparer) {
  return "{\"questId\":" + Text(quest) + ",\"questRequiresType\":" + std::to_string(type) +
         ",\"compareType\":" + std::to_string(compare) + ",\"requirement\":" + Text(requirement) +
         ",\"count\":" + std::to_string(count) + ",\"comparerType\":" + std::to_string(comparer) + "}";
}

// The records are already JSON objects and are joined unchanged, without added quotes. With no
// records the result is still valid, with an empty Data list.
std::string Collection(const std::string& type, const std::vector<std::string>& records) {
  std::string out = "{\"TypeName\":\"" + type + "\",\"Data\":[";
  for (size_t i = 0; i < records.size(); ++i) out += (i ? "," : "") + records[i];
  return out + "]}";
}

// Returns the collections separated by commas but without outer brackets, so that Document can
// splice them into an existing list.
std::string QuestCollections(const std::vector<std::string>& extraRequires,
                             const std::vector<std::string>& extraConditions,
                             const std::vector<std::string>& extraQuests) {
  // Designated initialisers must follow the field order of QuestRow, which is why AutoReward comes
  // before Reward here.
  std::vector<std::string> quests = {
      QuestRecord({.Id = "gather"}),
      QuestRecord({.Id = "hunt", .FromStart = true}),
      QuestRecord({.Id = "gated"}),
      QuestRecord({.Id = "either"}),
      QuestRecord({.Id = "auto", .AutoReward = true, .Reward = "{\"rope\":1}"}),
      QuestRecord({.Id = "weekly_a", .Type = "Weekly"}),
      QuestRecord({.Id = "weekly_main", .Type = "Weekly", .Main = true}),
      QuestRecord({.Id = "weekly_b", .Type = "Weekly"}),
      QuestRecord({.Id = "quest_running_gigant_1", .Tutorial = true}),
      QuestRecord({.Id = "quest_running_gigant_2", .Tutorial = true}),
      QuestRecord({.Id = "premium", .Tutorial = true, .Exp = 10, .PremiumReward = "{\"sand\":3}", .PremiumExp = 50}),
  };
  // The rows of "either" differ in comparer: 0 on the first, 1 on the other two. One fiber meets
  // the counter of weekly_a and weekly_main, but weekly_b asks for 100 and stays open.
  std::vector<std::string> conditions = {
      ConditionRecord("gather", kGet, {"stone"}, 3),
      ConditionRecord("hunt", kKill, {"wolf"}, 1),
      ConditionRecord("either", kGet, {"sand"}, 1, 0),
      ConditionRecord("either", kGet, {"rope"}, 1, 1),
      ConditionRecord("either", kGet, {"shell"}, 1, 1),
      ConditionRecord("auto", kQuestCompleted, {"gather"}, 0),
      ConditionRecord("weekly_a", kGet, {"fiber"}, 1),
      ConditionRecord("weekly_main", kGet, {"fiber"}, 1),
      ConditionRecord("weekly_b", kGet, {"fiber"}, 100),
      ConditionRecord("ghost", kGet, {"fiber"}, 1, 7),  // of no quest: ignored
  };
  // "gated" has no condition row above, so this requirement on "gather" is all that the base data
  // says about it.
  std::vector<std::string> reqs = {
      RequireRecord("gated", kQuestCompleted, 0, "gather", 0),
      RequireRecord("hunt", kPlayerEnergy, 5, "", 0),  // energy >= 0 holds
  };
  // Extra rows are appended and replace nothing: an extra quest with the id "gather" would stand
  // beside the base one.
  quests.insert(quests.end(), extraQuests.begin(), extraQuests.end());
  reqs.insert(reqs.end(), extraRequires.begin(), extraRequires.end());
  conditions.insert(conditions.end(), extraConditions.begin(), extraConditions.end());
  std::vector<std::string> items = {
      "{\"id\":" + Text("tooth") + ",\"mobs\":[\"wolf\",\"bear\"],\"chance\":1.0}",
      "{\"id\":" + Text("claw") + ",\"mobs\":[\"wolf\"],\"chance\":1.0}",
      "{\"id\":" + Text("never") + ",\"mobs\":[\"bear\"],\"chance\":-1.0}",
  };
  return Collection("CommonModules.QuestConfig", quests) + "," +
         Collection("CommonModules.QuestConditionsConfig", conditions) + "," +
         Collection("CommonModules.QuestRequiresConfig", reqs) + "," + Collection("CommonModules.QuestItemDef", items) +
         "," +
         Collection("CommonModules.QuestConstants",
                    {R"({"dailyQuestResetPoints":0,"dailyQuestResetPointsPremium":0,"dailyMarathonMinLevel":0,)"
                     R"("dailyMaxQuests":0,"dailyMaxQuestsPremium":0,"maxDailyMarathonPoints":0,)"
                     R"("maxDailyMarathonPointsPremium":0,"questTraderChainQuests":["talk","home"],)"
                     R"("questRewardLifeTime":-1})"});
}

// Reopens the items document by dropping its last bracket, then adds a comma, the quest
// collections and a new bracket. This needs that document to end in exactly that character, with
// no newline after it, and to hold at least one collection.
std::string Document(const std::vector<std::string>& extraRequires, const std::vector<std::string>& extraConditions,
                     const std::vector<std::string>& extraQuests) {
  std::string doc = items_test::Document();
  doc.pop_back();  // the closing bracket of the collection list
  return doc + "," + QuestCollections(extraRequires, extraConditions, extraQuests) + "]";
}

DefinitionCatalogue MakeCatalogue() {
  DefinitionCatalogue catalogue = items_test::MakeCatalogue();
  RegisterProgressionDefinitionTypes(catalogue);
  return catalogue;
}

const DefinitionCatalogue& Catalogue() {
  static const DefinitionCatalogue catalogue = MakeCatalogue();
  return catalogue;
}

// Parsed once, without extra rows. The catalogue is finished before defs is, so it is also
// destroyed after it. A test with extra rows needs its own Definitions, passed to the QuestsCore
// constructor.
std::shared_ptr<Definitions> SharedDefs() {
  static const std::shared_ptr<Definitions> defs =
      std::make_shared<Definitions>(Definitions::FromDocument(Document(), Catalogue(), 1));
  return defs;
}

const CodeLibrary& Library() {
  static const CodeLibrary library = [] {
    CodeLibrary lib = items_test::MakeLibrary();
    GameModules modules(lib);
    modules.AddServiceInstaller<FakeWorldLogInstaller>();
    return lib;
  }();
  return library;
}

// Enums are logged as numbers, so reordering one changes the expected text. Action 1 on stone with
// the value 5 gives "Stats 1 stone 5".
void QuestEvents::OnStats(const statistic_events::StatsChangedEvent& e) {
  Names.push_back("Stats " + std::to_string(static_cast<int>(e.actionType)) + " " + e.statsId + " " +
                  std::to_string(e.stateValue));
}
void QuestEvents::OnParameter(const ParameterQuestUpdatedEvent& e) {
  Names.push_back("Parameter " + std::to_string(static_cast<int>(e.QuestParameterType)) + " " + e.QuestID + " " +
                  (e.StateValue ? "true" : "false"));
}
void QuestEvents::OnCompleted(const QuestCompletedEvent& e) { Names.push_back("Completed " + e.Quest->Id); }
void QuestEvents::OnRewardTaken(const QuestRewardTakenEvent& e) { Names.push_back("RewardTaken " + e.Quest->Id); }
// The error number is written on success too, so an accepted collect with error 0 reads "Collect
// gather ok 0".
void QuestEvents::OnCollect(const CollectQuestRewardEvent& e) {
  Names.push_back("Collect " + e.QuestId + " " + (e.IsSuccess ? "ok" : "refused") + " " +
                  std::to_string(static_cast<int>(e.ErrorType)));
}
void QuestEvents::OnFound(const quest_item_events::QuestItemFound& e) { Names.push_back("Found " + e.ItemId); }

// The handlers are bound to this, so the object must keep its address while events can reach it. A
// new handler logs nothing until it is subscribed here.
QuestEvents::QuestEvents(EventManager& events) {
  events.SubscribeTo(BindEventHandler<&QuestEvents::OnStats>(this));
  events.SubscribeTo(BindEventHandler<&QuestEvents::OnParameter>(this));
  events.SubscribeTo(BindEventHandler<&QuestEvents::OnCompleted>(this));
  events.SubscribeTo(BindEventHandler<&QuestEvents::OnCollect>(this));
  events.SubscribeTo(BindEventHandler<&QuestEvents::OnRewardTaken>(this));
  events.SubscribeTo(BindEventHandler<&QuestEvents::OnFound>(this));
}

StatisticModule& QuestsCore::Stats() const { return *c.Get<StatisticModule>(); }
QuestModule& QuestsCore::Quests() const { return *c.Get<QuestModule>(); }
FakeWorldLog& QuestsCore::World() const { return *c.Get<FakeWorldLog>(); }
int64_t QuestsCore::Money() const { return c.Get<MoneyModule>()->GetMoneyAmount(); }

// c must be declared before Events, because members are initialised in declaration order and
// Events subscribes to the manager inside c. Events raised while c is being built come before that
// subscription.
QuestsCore::QuestsCore(std::optional<ModuleStateList> save, std::shared_ptr<Definitions> defs)
    : c(Library(), std::move(defs), std::move(save)), Events(c.Events()) {}

}  // namespace cairn::quests_test
