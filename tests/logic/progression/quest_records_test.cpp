// The quest records: their definitions as the document gives them, the saved record of each
// quest with its module state, the default state, the repair after a definitions change, and
// their bytes; and the golden bytes of the progression states, both ways.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/defs/definition_catalogue.h"
#include "core/defs/definitions.h"
#include "core/random/argument_errors.h"
#include "logic/progression/achievement_state.h"
#include "logic/progression/daily_quests_module.h"
#include "logic/progression/daily_rewards_module.h"
#include "logic/progression/false_random_module.h"
#include "logic/progression/hud_notification.h"
#include "logic/progression/progression_definition_types.h"
#include "logic/progression/quest_defs.h"
#include "logic/progression/quest_items_module.h"
#include "logic/progression/quest_state.h"
#include "logic/progression/statistic_module.h"
#include "serialization/json/json_value_reader.h"
#include "serialization/json/json_value_writer.h"
#include "tests/core/formats/format_test_util.h"

namespace cairn {
namespace {

using formats_test::CauseOf;
using formats_test::ExpectGolden;
using formats_test::FromHexAs;
using formats_test::HexOf;

// Writes a definitions document as JSON text, loads it through a catalogue of registered types,
// and checks the records, the quest state built from them and the bytes of saved states. Quest,
// Condition and Collection make the pieces that Document joins; Defs loads the result and
// DefaultState turns it into a fresh QuestContainer. The byte tests fill state objects by hand and
// compare them with hex text. String values pass through Text, which puts a quoted string inside a
// JSON string: Text("a") gives "\"a\"", so the decoded value still carries its own quotes.
std::string Text(const std::string& text) { return "\"\\\"" + text + "\\\"\""; }

// Only the id and the icon vary. The other values are fixed, and the tests assert several of them
// as literals (20 coins, 4 marathon points), so a change here must be carried into those
// expectations.
std::string Quest(const std::string& id, const std::string& overrideIcon = "") {
  return "{\"id\":" + Text(id) +
         R"(,"fromStart":true,"questRewardItem":{"wood":5,"coins":20},"questRewardExp":30,"questRewardMoney":15,)"
         R"("questRewardItemPremium":{"wood":10},"questRewardExpPremium":60,"questRewardMoneyPremium":30,)"
         R"("autoReward":false,"questType":)" + Text("Daily") + R"(,"isMainQuest":false,"isTutorialQuest":true,"questCategory":1,)"
         "\"overrideIcon\":" + Text(overrideIcon) +
         R"(,"marathonProgressPoints":4,"isQuestTraderQuest":false,"tipsShownOnLocations":["home"]})";
}

// The action is written as a number while the comparer is written as the name "Or", so loading a
// condition exercises both spellings of an enum value.
std::string Condition(const std::string& quest, int action, int counter) {
  return "{\"questId\":" + Text(quest) + ",\"actionType\":" + std::to_string(action) +
         R"(,"itemIds":["wood"],"counter":)" + std::to_string(counter) +
         ",\"conditionInfo\":" + Text("") + ",\"overrideConditionIcon\":" + Text("") + ",\"comparerType\":" + Text("Or") + "}";
}

// Wraps records in the envelope of one definition type. The comma goes before every record except
// the first, so an empty list still gives a valid "Data":[].
std::string Collection(const std::string& type, const std::vector<std::string>& records) {
  std::string out = "{\"TypeName\":\"" + type + "\",\"Data\":[";
  for (size_t i = 0; i < records.size(); ++i) out += (i ? "," : "") + records[i];
  return out + "]}";
}

// The quest list follows the argument's order, and only "b" gets an icon of its own. The other
// collections are the same for every call, so conditions and requirements may name quests that the
// document does not define, as with Defs({"a"}).
std::string Document(const std::vector<std::string>& questIds) {
  std::vector<std::string> quests;
  for (const std::string& id : questIds) quests.push_back(Quest(id, id == "b" ? "b_special" : ""));
  return "[" + Collection("CommonModules.QuestConfig", quests) + "," +
         Collection("CommonModules.QuestConditionsConfig",
                    {Condition("a", 4, 10), Condition("b", 7, 1), Condition("a", 64, 2)}) +
         "," +
         Collection("CommonModules.QuestRequiresConfig",
                    {"{\"questId\":" + Text("b") + R"(,"questRequiresType":17,"compareType":)" + Text("GreaterEqual") + "," +
                     "\"requirement\":" + Text("a") + R"(,"count":1,"comparerType":0})"}) +
         "," +
         Collection("CommonModules.QuestItemDef",
                    {"{\"id\":" + Text("key_fragment") + R"(,"mobs":["wolf","bear"],"chance":0.25})"}) +
         "," +
         Collection("CommonModules.QuestConstants",
                    {R"({"dailyQuestResetPoints":1,"dailyQuestResetPointsPremium":2,"dailyMarathonMinLevel":3,)"
                     R"("dailyMaxQuests":4,"dailyMaxQuestsPremium":5,"maxDailyMarathonPoints":6,)"
                     R"("maxDailyMarathonPointsPremium":7,"questTraderChainQuests":["talk","home"],)"
                     R"("questRewardLifeTime":86400})"}) +
         "," +
         Collection("CommonModules.DailyQuestsReward",
                    {R"({"marathonProgressPoints":10,"isPremium":true,"reward":{"coins":50},"rewardLifetime":-1,)"
                     R"("playerLvl":2})"}) +
         "," +
         Collection("CommonModules.QuestTraderQuests",
                    {"{\"questId\":" + Text("b") + ",\"weight\":1.5,\"locationId\":" + Text("isle") + "}"}) +
         "," +
         Collection("CommonModules.PushPriority",
                    {"{\"id\":" + Text("energy_full") + R"(,"priority":2,"coolDown":3600})"}) +
         "," +
         Collection("CommonModules.PushNotificationsSettings",
                    {R"({"pushesOnPopUpMaxShowCount":3,"pushesOnPopUpCoolDown":600})"}) +
         "," +
         Collection("CommonModules.PushesOnPopUpTrigger",
                    {"{\"triggerType\":" + Text("CompleteQuest") + R"(,"itemIds":[]})", R"({"triggerType":8,"itemIds":["isle"]})"}) +
         "," +
         Collection("CommonModules.HudNotification",
                    {"{\"id\":" + Text("LevelUp") + ",\"icon\":" + Text("lvl") + ",\"textKey\":" + Text("lvl_up") +
                         R"(,"queueLimit":-1,"coolDown":5,"needRedirect":true})",
                     "{\"id\":" + Text("Item") + ",\"icon\":" + Text("") + ",\"textKey\":" + Text("item") +
                         R"(,"queueLimit":0,"coolDown":0,"needRedirect":false})"}) +
         "]";
}

// Built on the first call and shared by all tests after that. Both groups of types are registered
// before the catalogue is handed out, since the document holds progression records.
const DefinitionCatalogue& Catalogue() {
  static const DefinitionCatalogue catalogue = [] {
    DefinitionCatalogue c;
    RegisterCoreDefinitionTypes(c);
    RegisterProgressionDefinitionTypes(c);
    return c;
  }();
  return catalogue;
}

// Each call parses a new document, so two calls with different ids stand for the definitions
// before and after a change.
Definitions Defs(const std::vector<std::string>& questIds) {
  return Definitions::FromDocument(Document(questIds), Catalogue(), 1);
}

TEST(QuestDefinitions, RecordsReadAsTheDocumentGivesThem) {
  const Definitions defs = Defs({"a", "b"});
  const QuestConfig& a = *defs.Get<QuestConfig>("a");
  EXPECT_TRUE(a.FromStart);
  ASSERT_EQ(a.QuestRewardItem.Count(), 2);
  EXPECT_EQ(a.QuestRewardItem.begin()->Key, "wood") << "rewards keep document order";
  EXPECT_EQ(a.QuestRewardItem.At("coins"), 20);
  EXPECT_EQ(a.QuestRewardMoneyPremium, 30);
  // The document gives the quest type by name and the category by number: "Daily" reads as Daily,
  // and 1 reads as Story.
  EXPECT_EQ(a.QuestType, QuestType::Daily);
  EXPECT_EQ(a.QuestCategory, QuestCategory::Story);
  EXPECT_TRUE(a.IsTutorialQuest);
  EXPECT_EQ(a.MarathonProgressPoints, 4u);
  EXPECT_EQ(a.TipsShownOnLocations, List<std::string>{"home"});
  // With an empty override the icon name is the id plus "_icon"; an override such as "b_special"
  // is returned as it stands, with no suffix.
  EXPECT_EQ(a.GetIconName(), "a_icon");
  EXPECT_EQ(defs.Get<QuestConfig>("b")->GetIconName(), "b_special");
  EXPECT_EQ(a.GetNameKey(), "a_key");

  const QuestItemDef& item = *defs.Get<QuestItemDef>("key_fragment");
  EXPECT_EQ(item.Mobs, (List<std::string>{"wolf", "bear"}));
  // 0.25, like the weight 1.5 below, has an exact binary form, so comparing floats for equality
  // holds here.
  EXPECT_EQ(item.Chance, 0.25f);
  // Constants are read without an id, as a single record of their type, unlike the records above
  // that are looked up by key.
  const QuestConstants& constants = defs.Get<QuestConstants>();
  EXPECT_EQ(constants.MaxDailyMarathonPointsPremium, 7u);
  EXPECT_EQ(constants.QuestTraderChainQuests, (List<std::string>{"talk", "home"}));
  EXPECT_EQ(constants.QuestRewardLifeTime, 86400);
  EXPECT_EQ(defs.GetAll<DailyQuestsReward>()[0]->RewardLifetime, -1);
  EXPECT_EQ(defs.GetAll<QuestTraderQuests>()[0]->Weight, 1.5f);
  EXPECT_EQ(defs.Get<PushPriority>("energy_full")->CoolDown, 3600);
  EXPECT_EQ(defs.Get<PushNotificationsSettings>().PushesOnPopUpCoolDown, 600);

  // The one requirement belongs to quest b and names quest a as its target. The lookup goes by the
  // owner, which is why asking for a's requirements gives an empty list.
  const List<const QuestRequiresConfig*> requirements = GetQuestRequires(defs, "b");
  ASSERT_EQ(requirements.size(), 1u);
  EXPECT_EQ(requirements[0]->QuestRequiresType, ActionType::QuestCompleted);
  EXPECT_EQ(requirements[0]->CompareType, CompareType::GreaterEqual);
  EXPECT_TRUE(GetQuestRequires(defs, "a").empty());
}

// Conditions 1 and 3 of the document are quest a's conditions 0 and 1.
TEST(QuestDefinitions, AQuestsConditionsAreIndexedInDocumentOrder) {
  const Definitions defs = Defs({"a", "b"});
  const List<const QuestConditionsConfig*> conditions = GetQuestConditions(defs, "a");
  ASSERT_EQ(conditions.size(), 2u);
  EXPECT_EQ(conditions[0]->ActionType, ActionType::Get);
  EXPECT_EQ(conditions[0]->Counter, 10);
  EXPECT_EQ(conditions[1]->ActionType, ActionType::DisposableOfferDiscard) << "action number 64";
  EXPECT_EQ(conditions[1]->ComparerType, ComparerType::Or);
  // Both ways of having nothing give an empty list and no error: a quest that no condition names,
  // and a document without any conditions collection.
  EXPECT_TRUE(GetQuestConditions(defs, "c").empty());
  EXPECT_TRUE(GetQuestConditions(Definitions::FromDocument("[]", Catalogue(), 1), "a").empty());
}

TEST(QuestDefinitions, PushTriggersAndHudNotifications) {
  const Definitions defs = Defs({"a"});
  const auto triggers = defs.GetAll<PushesOnPopUpTrigger>();
  ASSERT_EQ(triggers.size(), 2u);
  EXPECT_TRUE(triggers[0]->Matches(TriggerType::CompleteQuest, "any quest")) << "no ids: every id";
  // An empty id list widens the match over ids only; the trigger type must still agree.
  EXPECT_FALSE(triggers[0]->Matches(TriggerType::TakeQuest, "any quest"));
  // The second trigger gives its type as the number 8, which reads as ExitLocation, and its list
  // admits "isle" alone.
  EXPECT_TRUE(triggers[1]->Matches(TriggerType::ExitLocation, "isle"));
  EXPECT_FALSE(triggers[1]->Matches(TriggerType::ExitLocation, "home"));

  const auto notifications = defs.GetAll<HudNotification>();
  ASSERT_EQ(notifications.size(), 2u);
  EXPECT_TRUE(notifications[0]->Unlimited) << "queue limit -1";
  // Zero is a real limit and not another way to say unlimited; of the two records, only the one
  // with -1 has the flag.
  EXPECT_FALSE(notifications[1]->Unlimited) << "queue limit 0";
  EXPECT_EQ(notifications[0]->GetIconName(), "lvl");
  EXPECT_EQ(notifications[0]->GetNameKey(), "lvl_up");
  EXPECT_TRUE(notifications[0]->NeedRedirect);
}

// The builder returns a pointer to a base type, so the result is cast to QuestContainer and copied
// out. Callers keep this copy after the builder, and often the definitions passed as a temporary,
// are gone.
QuestContainer DefaultState(const Definitions& defs) {
  QuestContainerBuilder builder(defs);
  return *std::dynamic_pointer_cast<QuestContainer>(builder.MakeDefaultState());
}

// Keeps the order of AllQuests, so comparing the result checks the order of the records as well as
// which ones exist.
List<QuestHashName> Ids(const QuestContainer& state) {
  List<QuestHashName> ids;
  for (const QuestContainerObj& quest : state.AllQuests) ids.push_back(quest.Id);
  return ids;
}

TEST(QuestState, ANewGameHasAFreshRecordPerQuestInDefinitionOrder) {
  const QuestContainer state = DefaultState(Defs({"a", "b", "c"}));
  EXPECT_EQ(Ids(state), (List<QuestHashName>{"a", "b", "c"}));
  for (const QuestContainerObj& quest : state.AllQuests) {
    // StartCounter is left out of this list because it names no flag: asking for it throws, as the
    // next test shows.
    for (auto type : {QuestParameterType::IsCompleted, QuestParameterType::IsRewardTaken,
                      QuestParameterType::IsTracked, QuestParameterType::IsTaken, QuestParameterType::IsSeen}) {
      EXPECT_FALSE(QuestContainer::GetQuestState(type, quest));
    }
    EXPECT_EQ(quest.StartCounters.Count(), 0);
    EXPECT_EQ(quest.LastTakeTimeStamp, 0);
  }
  // A document with no quests still yields a state, with an empty list.
  EXPECT_TRUE(DefaultState(Definitions::FromDocument("[]", Catalogue(), 1)).AllQuests.empty());
}

TEST(QuestState, FlagsAndStartCountersReadByIdOrHash) {
  QuestContainer state = DefaultState(Defs({"a", "b"}));
  state.Get("b").SetFlag(QuestParameterType::IsTaken, true);
  state.SetQuestStartCounters("b", 1, 12);
  EXPECT_TRUE(state.GetQuestState(QuestParameterType::IsTaken, "b"));
  EXPECT_TRUE(state.GetQuestState(QuestParameterType::IsTaken, QuestHashName("b")));
  EXPECT_FALSE(state.GetQuestState(QuestParameterType::IsTaken, "a"));
  EXPECT_EQ(state.GetQuestStartCounters("b", 1), 12);
  // Reading a counter is lenient: a missing index or a missing quest gives 0. Flags and take times
  // are strict and throw for an unknown quest, as checked below.
  EXPECT_EQ(state.GetQuestStartCounters("b", 0), 0) << "no counter recorded";
  EXPECT_EQ(state.GetQuestStartCounters("nope", 1), 0) << "no record";
  // A start counter is written once per index. The second write for index 1 throws instead of
  // replacing 12 with 13.
  EXPECT_THROW(state.SetQuestStartCounters("b", 1, 13), DuplicateKeyError);
  EXPECT_THROW(state.GetQuestState(QuestParameterType::IsSeen, "nope"), KeyNotFoundError);
  EXPECT_THROW(state.GetLastQuestTakeTime("nope"), KeyNotFoundError);
  // StartCounter is an enumerator that is not a flag, and 9 is a number forced into the enum.
  // Quest "a" exists, so the error can only concern the type.
  for (auto bad : {QuestParameterType::StartCounter, static_cast<QuestParameterType>(9)}) {
    // A try block is used because the test also reads the parameter name from the exception, which
    // EXPECT_THROW alone does not show.
    try {
      state.GetQuestState(bad, "a");
      FAIL() << "read a flag that does not exist";
    } catch (const ArgumentOutOfRangeError& e) {
      EXPECT_EQ(e.ParamName(), "type");
    }
    EXPECT_THROW(state.Get("a").SetFlag(bad, true), ArgumentOutOfRangeError);
  }
  QuestContainerObj again;
  again.Id = "a";
  EXPECT_THROW(state.AddQuest(again), DuplicateKeyError);
  QuestContainerObj added;
  added.Id = "z";
  state.AddQuest(added);
  EXPECT_NE(state.Find("z"), nullptr) << "the lookup follows an added record";
}

TEST(QuestState, ADefinitionsChangeDropsGoneQuestsAndAppendsNewOnes) {
  QuestContainer state = DefaultState(Defs({"a", "b", "c"}));
  // These values differ from a fresh record's, so a record rebuilt instead of kept would show up
  // in the checks after the change.
  state.Get("a").IsCompleted = true;
  state.Get("c").LastRenewTimeStamp = 99;
  state.SetQuestStartCounters("c", 0, 4);
  // The saved order wins over the new definition order. From a, b, c the repair drops b, leaves a
  // and c in place, then appends d, giving a, c, d although the definitions now list d, c, a.
  state.FillAllQuests(Defs({"d", "c", "a"}));
  EXPECT_EQ(Ids(state), (List<QuestHashName>{"a", "c", "d"}));
  EXPECT_TRUE(state.Get("a").IsCompleted);
  EXPECT_EQ(state.Get("c").LastRenewTimeStamp, 99);
  EXPECT_EQ(state.GetQuestStartCounters("c", 0), 4);
  EXPECT_EQ(state.Find("b"), nullptr);
  EXPECT_FALSE(state.Get("d").IsTaken);
}

TEST(QuestRecords, ARecordIsAnArrayOfNineAndTheStateOfOne) {
  QuestContainerObj quest;
  // The id is set as a raw number, so its byte in the expected text is plainly 05 and does not
  // depend on hashing a name.
  quest.Id = 5;
  quest.IsCompleted = true;
  quest.IsTaken = true;
  quest.StartCounters.Add(0, 300);
  quest.LastTakeTimeStamp = 1'000;
  // In MessagePack, 99 opens an array of nine: id 05, five flags (c3 is true, c2 false), the
  // counters, then two times. The counters 81 00 cd 01 2c are a map of one entry, 0 to 300, since
  // 0x012c is 300; cd 03 e8 is 1000.
  const std::string bytes = "99 05 c3 c2 c2 c3 c2 81 00 cd 01 2c cd 03 e8 00";
  EXPECT_EQ(HexOf(quest), bytes);
  QuestContainer state;
  state.AddQuest(quest);
  // The first 91 is the state, an array of one member; the second is its quest list, here holding
  // one record.
  EXPECT_EQ(HexOf(state), "91 91 " + bytes);

  const QuestContainer read = FromHexAs<QuestContainer>("91 91 " + bytes);
  ASSERT_NE(read.Find(5), nullptr) << "the lookup is built from the list read";
  EXPECT_EQ(read.GetQuestStartCounters("", 0), 0);
  EXPECT_EQ(read.Find(5)->StartCounters.At(0), 300);
  EXPECT_EQ(read.Find(5)->LastTakeTimeStamp, 1'000);
  EXPECT_TRUE(read.GetQuestState(QuestParameterType::IsTaken, QuestHashName(5)));

  // Missing positions read as their zero values.
  const QuestContainerObj shortRecord = FromHexAs<QuestContainerObj>("92 07 c3");
  EXPECT_EQ(shortRecord.Id, QuestHashName(7));
  EXPECT_TRUE(shortRecord.IsCompleted);
  EXPECT_FALSE(shortRecord.IsTaken);
  EXPECT_EQ(shortRecord.LastRenewTimeStamp, 0);
}

TEST(QuestRecords, ASaveThatListsOneQuestTwiceIsRefused) {
  const std::string record = "99 05 c2 c2 c2 c2 c2 80 00 00";
  // 92 makes the inner list hold the same record twice. The message is checked too, so that a
  // failure for some other reason, such as malformed bytes, does not pass for this refusal.
  EXPECT_NE(CauseOf([&] { FromHexAs<QuestContainer>("91 92 " + record + " " + record); }).find("two records"),
            std::string::npos);
  // The JSON path must refuse the repeated id 5 as well; here any standard exception is accepted.
  EXPECT_THROW(json::FromJson<QuestContainer>(R"({"AllQuests":[{"Id":{"Value":5}},{"Id":{"Value":5}}]})"),
               std::exception);
}

TEST(QuestRecords, TheJsonSaveKeepsEveryMember) {
  QuestContainer state = DefaultState(Defs({"a", "b"}));
  state.Get("b").IsSeen = true;
  state.SetQuestStartCounters("b", 2, -7);
  // Larger than 32 bits can hold (the unsigned limit is 4,294,967,295), so a timestamp narrowed on
  // the way through JSON would not compare equal. The counter of -7 does the same for a lost sign.
  state.Get("b").LastTakeTimeStamp = 123'456'789'012;
  const QuestContainer read = json::FromJson<QuestContainer>(json::ToJson(state));
  EXPECT_EQ(Ids(read), Ids(state));
  EXPECT_TRUE(read.Get("b").IsSeen);
  EXPECT_EQ(read.GetQuestStartCounters("b", 2), -7);
  EXPECT_EQ(read.Get("b").LastTakeTimeStamp, 123'456'789'012);
}

TEST(ProgressionRecords, TheGoldenBytesReadBackAsTheirValues) {
  DailyQuestsModuleState daily;
  daily.CurrentMarathonPoints = 5;
  daily.CurrentQuestResetPoints = 1;
  ExpectGolden(daily, "9c c0 05 01 00 00 c0 c0 c0 c0 00 c2 00");

  Statistic statistic;  // action type 7 counted item hash 1000 twice
  statistic.StatisticDictionary.Add(ActionType::Kill, StatisticElement{});
  statistic.StatisticDictionary.At(ActionType::Kill).StaticticItem.Add(1000, 2);
  // Ties the enum to the bytes below: the key is written as 07, so renumbering Kill would change
  // the saved form.
  ASSERT_EQ(static_cast<int>(ActionType::Kill), 7);
  // Two members: a map with key 07 whose element is an array of one, holding the map 1000 to 2 (cd
  // 03 e8 02), and then 80, an empty map.
  ExpectGolden(statistic, "92 81 07 91 81 cd 03 e8 02 80");

  // -1 fits in the single byte ff, and c2 is false.
  ExpectGolden(AchievementStageData{-1, false}, "92 ff c2");

  DailyRewardsState rewards;
  rewards.LastRewardDayGetted = 200;
  // 200 is above 127, the largest number that fits in one byte without a prefix, so it is written
  // as cc c8.
  ExpectGolden(rewards, "94 cc c8 00 00 00");

  QuestItemModuleState items;
  items.OpenedItems = {QuestItemHashName(3), QuestItemHashName(300)};
  // The ids differ in width on purpose of coverage: 3 takes one byte, 300 takes the prefix cd and
  // two more.
  ExpectGolden(items, "91 92 03 cd 01 2c");

  // ca marks a 32-bit float, and 3e 80 00 00 is 0.25 with the high byte first.
  ExpectGolden(RandomObject{0.25f, 4}, "92 ca 3e 80 00 00 04");
}

}  // namespace
}  // namespace cairn
