/*
 * Assembles the definitions, library and game for tests of daily quests, the daily marathon and
 * the reward calendar. Small functions write single records as JSON text, Document joins them to
 * the shop tests' document, and Defs parses and checks the result. DailyGame puts a core over
 * those definitions, sets its clock and records the daily events through DailyEvents. The library
 * is shared between games, but definitions are parsed again for each document.
 */
#include "tests/logic/commands/daily_core.h"

#include "core/defs/definition_catalogue.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/quest_module_cmd.h"
#include "logic/game_library.h"
#include "logic/game_modules.h"
#include "tests/logic/commerce/commerce_stand_ins.h"
#include "tests/logic/commerce/shop_stand_ins.h"

namespace cairn::daily_test {

// The reward is inserted as it stands, so it must already be a JSON object. MarathonReward(3,
// false, 10, "{\"coins\":70}") gives 3 points, not premium, 70 coins and playerLvl 10.
std::string MarathonReward(int points, bool premium, int level, const std::string& reward) {
  return "{\"marathonProgressPoints\":" + std::to_string(points) + ",\"isPremium\":" + (premium ? "true" : "false") +
         ",\"reward\":" + reward + ",\"rewardLifetime\":-1,\"playerLvl\":" + std::to_string(level) + "}";
}

// The id is quoted through Text, while the reward goes in raw and must be valid JSON.
std::string CalendarDay(const std::string& id, int day, const std::string& reward) {
  return "{\"id\":" + Text(id) + ",\"iconName\":" + Text("icon") + ",\"day\":" + std::to_string(day) +
         ",\"reward\":" + reward + ",\"rewardLifetime\":600}";
}

std::string Trigger(int type, const std::string& item, int count) {
  return "{\"triggerType\":" + std::to_string(type) + ",\"itemId\":" + Text(item) +
         ",\"count\":" + std::to_string(count) + "}";
}

// An empty days or marathon list selects the defaults below, so a document without calendar days
// or marathon rewards cannot be requested this way.
std::string Document(const Constants& k, const std::vector<std::string>& days,
                     const std::vector<std::string>& marathon) {
  const std::vector<std::string> defaultDays = {CalendarDay("day_1", 1, "{\"coins\":25}"),
                                                CalendarDay("day_2", 2, "{\"boost_xp\":3}"),
                                                CalendarDay("day_3", 3, "{\"rope\":2}")};
  // The first two entries share 3 points and differ in player level, 1 against 10, and in reward,
  // 7 against 70 coins. The entry at 4 points is the premium one.
  const std::vector<std::string> defaultMarathon = {
      MarathonReward(3, false, 1, "{\"coins\":7}"), MarathonReward(3, false, 10, "{\"coins\":70}"),
      MarathonReward(5, false, 1, "{\"rope\":1}"), MarathonReward(4, true, 1, "{\"sand\":2}"),
      MarathonReward(8, false, 1, "{\"boost_xp\":1,\"sand\":1}")};
  std::vector<std::string> quests, conditions;
  // Five daily quests worth 1 + 1 + 2 + 3 + 3 = 10 points together, with two pairs of equal worth.
  const std::vector<std::pair<std::string, uint32_t>> dailies = {
      {"one_a", 1}, {"one_b", 1}, {"two", 2}, {"three_a", 3}, {"three_b", 3}};
  for (const auto& [id, points] : dailies) {
    quests.push_back(QuestRecord({.Id = id, .Type = "Daily", .Points = points}));
    // Each quest gets a condition record under its own id, so the two collections have to grow
    // together.
    conditions.push_back(quests_test::ConditionRecord(id, quests_test::kGet, {"stone"}, 1000));
  }
  // The main quest stays outside the loop because it is neither typed "Daily" nor given points.
  quests.push_back(QuestRecord({.Id = "main", .Main = true}));
  conditions.push_back(quests_test::ConditionRecord("main", quests_test::kGet, {"stone"}, 1000));
  std::string doc = shop_test::Document();
  // Drops the closing bracket of the shop document so that more collections can follow. It must be
  // the very last character, since trailing white space would be removed in its place.
  doc.pop_back();
  // Every part brings its own comma, and the last literal closes both its collection and the whole
  // array. A collection added after it has to take over that final bracket.
  return doc + "," + Collection("CommonModules.QuestConfig", quests) + "," +
         Collection("CommonModules.QuestConditionsConfig", conditions) + "," +
         Collection("CommonModules.QuestConstants",
                    {"{\"dailyQuestResetPoints\":1,\"dailyQuestResetPointsPremium\":3,\"dailyMarathonMinLevel\":" +
                     std::to_string(k.MinLevel) + ",\"dailyMaxQuests\":3,\"dailyMaxQuestsPremium\":3," +
                     "\"maxDailyMarathonPoints\":" + std::to_string(k.Max) + ",\"maxDailyMarathonPointsPremium\":" +
                     std::to_string(k.MaxPremium) + ",\"questTraderChainQuests\":[],\"questRewardLifeTime\":-1}"}) +
         "," + Collection("CommonModules.DailyQuestsReward", marathon.empty() ? defaultMarathon : marathon) + "," +
         Collection("CommonModules.DailyReward", days.empty() ? defaultDays : days) + "," +
         Collection("CommonModules.DailyRewardTrigger",
                    {Trigger(0, "isle", 2), Trigger(0, "cave", 1), Trigger(0, "isle", 4)}) +
         ",{\"TypeName\":\"CommonModules.ExpBoostItem\",\"Data\":[{\"id\":" + Text("boost_xp") +
         ",\"rarity\":0,\"stackSize\":10,\"durationMin\":30,\"expBoostKoeff\":2}]}]";
}

const CodeLibrary& Library() {
  static const CodeLibrary library = [] {
    CodeLibrary lib = items_test::MakeLibrary();
    GameModules(lib)
        .Add<commerce_test::FakeTradeOwner>()
        .AddServiceInstaller<commerce_test::StandInLogInstaller>()
        .Add<shop_test::FakeShopSources>()
        .AddServiceInstaller<shop_test::ShopWorldInstaller>()
        .AddServiceInstaller<FakeLevelInstaller>();
    return lib;
  }();
  return library;
}

// The catalogue is built once, the definitions on every call, so a test can pass its own document.
// They go through CheckGameDefinitions before any core sees them.
std::shared_ptr<Definitions> Defs(const std::string& doc) {
  static const DefinitionCatalogue catalogue = commerce_test::MakeCatalogue();
  auto defs = std::make_shared<Definitions>(Definitions::FromDocument(doc, catalogue, 1));
  CheckGameDefinitions(*defs);
  return defs;
}


// The handlers are bound to this object's address, so it must not move while it is subscribed.
DailyEvents::DailyEvents(EventManager& events) {
  events.SubscribeTo(BindEventHandler<&DailyEvents::OnTaken>(this));
  events.SubscribeTo(BindEventHandler<&DailyEvents::OnPoints>(this));
  events.SubscribeTo(BindEventHandler<&DailyEvents::OnFinish>(this));
  events.SubscribeTo(BindEventHandler<&DailyEvents::OnAchieved>(this));
  events.SubscribeTo(BindEventHandler<&DailyEvents::OnRenew>(this));
  events.SubscribeTo(BindEventHandler<&DailyEvents::OnReset>(this));
  events.SubscribeTo(BindEventHandler<&DailyEvents::OnMark>(this));
  events.SubscribeTo(BindEventHandler<&DailyEvents::OnRewardTake>(this));
  events.SubscribeTo(BindEventHandler<&DailyEvents::OnTakeDone>(this));
  events.SubscribeTo(BindEventHandler<&DailyEvents::OnCalendar>(this));
}

// The timer gets its time in the body, after all members exist. Whatever reads the clock during
// construction still sees the timer's initial value, not now.
DailyGame::DailyGame(const std::string& doc, int64_t now) : c(Library(), Defs(doc)), game(c), Events(c.Events()) {
  c.Timer->Now = now;
}

// Completes the quest by command, without working through its condition.
void DailyGame::Complete(const std::string& id) { MemberOf<QuestModuleCmd>(Facade()).SetCompleted(id); }

}  // namespace cairn::daily_test
