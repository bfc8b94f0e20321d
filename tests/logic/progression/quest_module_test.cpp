// The quest module: automatic takes and their requirements, start counters, completion with And
// and Or conditions, rewards paid once (premium and automatic ones included), tracking, renewal,
// progress, and the definitions load check of quest data.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/defs/definitions.h"
#include "core/events/event_handler.h"
#include "core/events/event_manager.h"
#include "core/events/lifetime.h"
#include "logic/building/building_state.h"
#include "logic/game_library.h"
#include "logic/items/mail_storage_module.h"
#include "logic/progression/action_types.h"
#include "logic/progression/quest_defs.h"
#include "logic/progression/quest_module.h"
#include "logic/progression/quest_state.h"
#include "logic/progression/statistic_module.h"
#include "logic/survival/experience_module.h"
#include "quests_core.h"

namespace cairn::quests_test {
namespace {

constexpr std::string_view kStats = "CommonModules.StatisticModule";
constexpr std::string_view kQuests = "CommonModules.QuestModule";

// Reads the quest's record straight from the module, with no command run in between, so a check
// sees the state the last command or event left.
bool Flag(QuestsCore& core, QuestParameterType type, const std::string& id) {
  return core.Quests().GetQuestState(type, id);
}

// Counts an action the way the game does, through the statistics command, so takes and completions
// that follow from it have happened when this returns. The command is named by a string: its
// spelling has to match the module's, and the compiler does not check it.
void Store(QuestsCore& core, ActionType type, const std::string& id, int32_t count) {
  core.Ok(kStats, "StoreStatitic", type, id, count);
}

// No command runs before the checks: the takes happen while the core is built.
TEST(Quests, ANewGameTakesWhatItsRequirementsAllowAndNeverTutorialQuests) {
  QuestsCore core;
  for (const char* id : {"gather", "hunt", "either", "auto", "weekly_a", "weekly_main", "weekly_b"}) {
    EXPECT_TRUE(Flag(core, QuestParameterType::IsTaken, id)) << id;
  }
  // "gated" has a requirement that a new game does not meet; completing "gather" meets it in the
  // completion test below.
  for (const char* id : {"gated", "quest_running_gigant_1", "premium"}) {
    EXPECT_FALSE(Flag(core, QuestParameterType::IsTaken, id)) << id;
  }
}

TEST(Quests, CountersSinceTheGameBeganOrSinceTheTake) {
  QuestsCore core;
  Store(core, ActionType::Kill, "wolf", 1);
  EXPECT_TRUE(Flag(core, QuestParameterType::IsCompleted, "hunt")) << "taken at the start with a counter of 0";
  // Renewing does not take the quest again, so the take is a command of its own, and it is the
  // take that stores the start counter. With one kill counted by then, the counter is 1 and the
  // quest sees 1 - 1 = 0 kills; the second kill makes it 2 - 1 = 1, which completes it.
  core.Ok(kQuests, "RenewQuest", std::string("hunt"));
  core.Ok(kQuests, "TakeQuest", std::string("hunt"));
  EXPECT_FALSE(Flag(core, QuestParameterType::IsCompleted, "hunt")) << "the earlier kill is behind the start counter";
  EXPECT_EQ(core.Quests().GetQuestStartCounters("hunt", 0), 1);
  Store(core, ActionType::Kill, "wolf", 1);
  EXPECT_TRUE(Flag(core, QuestParameterType::IsCompleted, "hunt"));
  // Without FromStart a renewed quest completes on taking from what was counted before.
  Store(core, ActionType::Get, "stone", 5);
  // The statistics keep their count across a renewal. The 5 stones cover the 3 that "gather" asks
  // for, so the take alone completes it.
  core.Ok(kQuests, "RenewQuest", std::string("gather"));
  core.Ok(kQuests, "TakeQuest", std::string("gather"));
  EXPECT_TRUE(Flag(core, QuestParameterType::IsCompleted, "gather"));
}

TEST(Quests, AndConditionsMustAllHoldAndOneOrCondition) {
  struct Case {
    std::vector<std::string> got;
    bool done;
  };
  // The rows spell out the rule of "either": sand and, beside it, rope or shell. Sand alone lacks
  // the Or part and rope alone lacks the And part, so neither is enough.
  const Case cases[] = {
      {{}, false}, {{"sand"}, false}, {{"rope"}, false}, {{"sand", "rope"}, true}, {{"sand", "shell"}, true},
  };
  for (const Case& c : cases) {
    // Each row needs a new core, as the counts of an earlier row would otherwise add to the next
    // one.
    QuestsCore core;
    for (const std::string& id : c.got) Store(core, ActionType::Get, id, 1);
    EXPECT_EQ(Flag(core, QuestParameterType::IsCompleted, "either"), c.done) << testing::PrintToString(c.got);
  }
}

TEST(Quests, CompletionTakesWaitingQuestsAndPaysAutomaticRewardsToTheMail) {
  QuestsCore core;
  core.Ok(kQuests, "SetQuestState", QuestParameterType::IsTracked, std::string("hunt"), true);
  // Drops the events of the tracking command, so the order checked below is that of the single
  // Store that follows.
  core.Events.Names.clear();
  Store(core, ActionType::Get, "stone", 3);
  EXPECT_TRUE(Flag(core, QuestParameterType::IsCompleted, "gather"));
  EXPECT_FALSE(Flag(core, QuestParameterType::IsTracked, "hunt")) << "a completion untracks the other quests";
  EXPECT_TRUE(Flag(core, QuestParameterType::IsTaken, "gated")) << "its requirement now holds";
  EXPECT_TRUE(Flag(core, QuestParameterType::IsRewardTaken, "auto"));
  const auto& names = core.Events.Names;
  // Gives the position of an event's first occurrence. A name that never came gets the list's
  // size, which is less than no other position, so a missing left-hand event fails the comparisons
  // below.
  const auto at = [&](const std::string& name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
  // The automatic reward is collected before the quest's completion is announced, so a listener of
  // the completion finds it already paid.
  EXPECT_LT(at("Collect auto ok 0"), at("Completed auto"));
  EXPECT_LT(at("Completed gather"), at("Parameter 0 gather true"));
  // Only "auto" pays by itself: "gather" is completed by the same stones, but its reward waits for
  // a CollectReward command.
  EXPECT_EQ(core.c.Get<MailStorageModule>()->GetAllItems().size(), 1u) << "the rope of the automatic reward";
  EXPECT_EQ(core.Stats().GetStatisticCount(ActionType::CompleteQuestNTimes, "gather"), 1);
}

TEST(Quests, ARewardIsPaidOnceAndOnlyForACompletedQuest) {
  QuestsCore core;
  const int64_t money = core.Money();
  core.Events.Names.clear();
  // A refused collect is still a command that succeeds. The refusal shows only in the event, with
  // 1 for a quest not yet completed and 0 for one already paid.
  core.Ok(kQuests, "CollectReward", std::string("gather"), false);
  EXPECT_EQ(core.Events.Names, (std::vector<std::string>{"Collect gather refused 1"}));
  EXPECT_EQ(core.Money(), money);
  Store(core, ActionType::Get, "stone", 3);
  core.Ok(kQuests, "CollectReward", std::string("gather"), false);
  EXPECT_EQ(core.Money(), money + 20) << "auto paid itself on gather's completion, then gather";
  // One entry is added for each payment, here 5 for "auto" and 5 for "gather", so the size of 2
  // checked after the repeated collect shows that no third payment was made.
  EXPECT_EQ(core.World().Exp, (std::vector<int32_t>{5, 5}));
  EXPECT_TRUE(Flag(core, QuestParameterType::IsRewardTaken, "gather"));
  // A repeated collect is refused with no error kind and pays nothing.
  core.Events.Names.clear();
  core.Ok(kQuests, "CollectReward", std::string("gather"), false);
  EXPECT_EQ(core.Events.Names, (std::vector<std::string>{"Collect gather refused 0"}));
  EXPECT_EQ(core.Money(), money + 20);
  EXPECT_EQ(core.World().Exp.size(), 2u);
  EXPECT_FALSE(core.Quests().CanCollectReward("gather"));
}

// A quest command naming a record of another class (an item) fails in the logic
// instead of reading a quest that is not there.
TEST(Quests, ACommandNamingARecordOfAnotherClassFailsInTheLogic) {
  QuestsCore core;
  // Run hands back the result code, so the expected failure can be compared with the exact code.
  const auto result = core.c.Run<TVoid>(kQuests, "TakeQuest", std::string("stone"));
  EXPECT_EQ(result.ResultCode, CommandResultCode::FatalInLogicException);
}

TEST(Quests, FlagsChangeOnceAndStartCounterIsNoFlag) {
  QuestsCore core;
  core.Events.Names.clear();
  core.Ok(kQuests, "SetQuestState", QuestParameterType::IsSeen, std::string("hunt"), true);
  // Setting a flag to the value it already has announces nothing: two commands leave one event.
  core.Ok(kQuests, "SetQuestState", QuestParameterType::IsSeen, std::string("hunt"), true);
  EXPECT_EQ(core.Events.Names, (std::vector<std::string>{"Parameter 4 hunt true"}));
  core.Ok(kQuests, "SetQuestState", QuestParameterType::IsTracked, std::string("hunt"), true);
  // At most one quest is tracked: tracking "either" clears the flag of "hunt" without a command
  // for it.
  core.Ok(kQuests, "SetQuestState", QuestParameterType::IsTracked, std::string("either"), true);
  EXPECT_EQ(core.Quests().GetTrackedQuest()->Id, "either");
  EXPECT_FALSE(Flag(core, QuestParameterType::IsTracked, "hunt"));
  // Last: a failed command ends the core.
  EXPECT_NE(core.c.Run(kQuests, "SetQuestState", QuestParameterType::StartCounter, std::string("hunt"), true).ResultCode,
            CommandResultCode::Success);
}

TEST(Quests, PremiumPlayersGetThePremiumReward) {
  // Without a premium module no player is premium: the normal reward is paid.
  QuestsCore core;
  // Completes the quest directly: a new game does not take "premium", and no condition is met here
  // first.
  core.Ok(kQuests, "SetCompleted", std::string("premium"));
  EXPECT_FALSE(core.Quests().RewardForQuestIsPremium("premium"));
  core.Ok(kQuests, "CollectReward", std::string("premium"), false);
  EXPECT_EQ(core.World().Exp, (std::vector<int32_t>{10}));
}

TEST(Quests, RenewClearsTheRecordAndProgressIsNotClamped) {
  QuestsCore core;
  // One fiber does two things: it completes "weekly_a", which asks for one, and brings "weekly_b",
  // which asks for a hundred, to 1 / 100 = 0.01.
  Store(core, ActionType::Get, "fiber", 1);
  const QuestConfig& weeklyB = *core.Quests().GetQuestByID("weekly_b");
  EXPECT_FLOAT_EQ(core.Quests().GetNormalizedProgress(weeklyB), 0.01f);
  const QuestConfig& gated = *core.Quests().GetQuestByID("gated");
  EXPECT_FLOAT_EQ(core.Quests().GetNormalizedProgress(gated), 1.0f) << "no conditions";
  core.c.Timer->Now += 5000;
  // The fiber had completed this quest, so both flags really go from true to false here.
  core.Ok(kQuests, "RenewQuest", std::string("weekly_a"));
  EXPECT_FALSE(Flag(core, QuestParameterType::IsTaken, "weekly_a"));
  EXPECT_FALSE(Flag(core, QuestParameterType::IsCompleted, "weekly_a"));
  EXPECT_GT(core.Quests().GetLastRenewTimeStamp("weekly_a").Value, 0);
  // An unknown id gives a null pointer, not an exception, so a caller has to check before
  // dereferencing. The lookups above may skip that because the test document holds their quests.
  EXPECT_EQ(core.Quests().GetQuestByID("nothing"), nullptr);
  EXPECT_TRUE(core.Quests().HasActiveQuestForLocation("isle"));
  EXPECT_FALSE(core.Quests().HasActiveQuestForLocation("home"));
}

// Requirement data that would throw inside every later check is refused as the document loads.
TEST(QuestDefinitions, TheLoadRefusesRequirementsNoCheckCanAsk) {
  struct Case {
    std::string record;
    std::string says;
  };
  // Each row breaks one thing, and the expected text names it: type 15 is OpenRegion, which is
  // refused with compare 3; type 25 is ItemEquipped, which does not go with compare 5,
  // GreaterEqual; then come compare 12, comparer 2 on a requirement and comparer 3 on a condition.
  const Case cases[] = {
      {RequireRecord("gather", 15, 3, "x", 1), "questRequiresType OpenRegion"},
      {RequireRecord("gather", 25, 5, "sword", 1), "questRequiresType ItemEquipped cannot be checked with compareType GreaterEqual"},
      {RequireRecord("gather", 4, 12, "stone", 1), "compareType 12"},
      {RequireRecord("gather", 4, 3, "stone", 1, 2), "comparerType 2"},
      {ConditionRecord("gather", 4, {"stone"}, 1, 3), "QuestConditionsConfig of quest 'gather': comparerType 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    // Requirements and conditions go into different lists of the document. The record's own text
    // tells them apart, so the last row, a condition, lands in the second list.
    const bool requirement = c.record.find("questRequiresType") != std::string::npos;
    // Parsing stays outside the try block because it has to succeed: the refusal must come from
    // CheckGameDefinitions, and an exception here fails the test.
    const Definitions defs = Definitions::FromDocument(
        requirement ? Document({c.record}) : Document({}, {c.record}), Catalogue(), 1);
    try {
      CheckGameDefinitions(defs);
      // Reached only if the check let the record through. The failure is not fatal, so the
      // remaining rows still run.
      ADD_FAILURE() << "accepted";
    } catch (const DefinitionsError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
  // Records of no quest, and compare None (always false), are no fault.
  const Definitions ok = Definitions::FromDocument(
      Document({RequireRecord("ghost", 15, 3, "x", 1, 5), RequireRecord("gather", 15, 0, "x", 1)}),
      Catalogue(), 1);
  // "ghost" carries the same type 15 with compare 3 that the first row above has refused for
  // "gather"; it passes because no quest of that id exists.
  EXPECT_NO_THROW(CheckGameDefinitions(ok));
}

// Mended: a negative reward of coins was cast to unsigned and paid some 4.29 billion coins.
TEST(QuestDefinitions, TheLoadRefusesANegativeReward) {
  // The premium amount is set by replacing text in the finished record, so the literal has to
  // match what QuestRecord writes. If it is not found, replace throws std::out_of_range and the
  // test fails.
  std::string premium = QuestRecord({.Id = "owing_premium"});
  const std::string paid = "\"questRewardMoneyPremium\":0";
  premium.replace(premium.find(paid), paid.size(), "\"questRewardMoneyPremium\":-1");
  struct Case {
    std::string record;
    std::string says;
  };
  // One negative value for each kind of reward: coins, premium coins, items and premium items. The
  // message has to name the quest, the field and the value, so that the faulty record can be
  // found.
  const Case cases[] = {
      {QuestRecord({.Id = "owing", .Money = -5}), "QuestConfig 'owing': questRewardMoney -5 is negative"},
      {premium, "QuestConfig 'owing_premium': questRewardMoneyPremium -1 is negative"},
      {QuestRecord({.Id = "owing_items", .Reward = "{\"stone\":-2}"}),
       "QuestConfig 'owing_items': questRewardItem stone has the negative count -2"},
      {QuestRecord({.Id = "owing_premium_items", .PremiumReward = "{\"rope\":-1}"}),
       "QuestConfig 'owing_premium_items': questRewardItemPremium rope has the negative count -1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    const Definitions defs = Definitions::FromDocument(Document({}, {}, {c.record}), Catalogue(), 1);
    try {
      CheckGameDefinitions(defs);
      ADD_FAILURE() << "accepted";
    } catch (const DefinitionsError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

// Mended: the quests heard no experience gain, so a quest gated on the player's level was taken
// only at the next change of the statistics. At the level cap a gain re-runs nothing.
TEST(Quests, ALevelGatedQuestIsTakenAtTheLevelUpBelowTheCap) {
  // "grown" asks for level 2 or more and "built" for a built count of 1 or more. Their conditions
  // ask for 100 stones, so neither completes during the test and only the take is observed.
  std::string doc = Document({RequireRecord("grown", 14, 5, "", 2), RequireRecord("built", 13, 5, "", 1)},
                             {ConditionRecord("grown", kGet, {"stone"}, 100), ConditionRecord("built", kGet, {"stone"}, 100)},
                             {QuestRecord({.Id = "grown"}), QuestRecord({.Id = "built"})});
  // Takes off the bracket that closes the document's array, so one more collection can be
  // appended; the appended text closes it again.
  doc.pop_back();
  doc += R"(,{"TypeName":"CommonModules.ExperienceDef","Data":[{"lvl":1,"xpAbs":0},{"lvl":2,"xpAbs":10},{"lvl":3,"xpAbs":20}]}])";
  QuestsCore core(std::nullopt, std::make_shared<Definitions>(Definitions::FromDocument(doc, Catalogue(), 1)));
  const auto taken = [&](const char* quest) {
    return core.Quests().GetQuestState(QuestParameterType::IsTaken, std::string(quest));
  };
  ASSERT_FALSE(taken("grown"));
  // 25 points pass both thresholds, 10 and 20, so this one command brings the player to level 3,
  // the last in the table. The next gain is therefore one at the cap.
  core.Ok("CommonModules.ExperienceModule", "AddExp", 25, ExperienceModule::XPReason::Craft);
  EXPECT_TRUE(taken("grown")) << "at the level-up itself";
  core.World().Built = 1;  // a change no event announces
  core.Ok("CommonModules.ExperienceModule", "AddExp", 5, ExperienceModule::XPReason::Craft);
  EXPECT_FALSE(taken("built")) << "at the cap a gain re-runs no check";
  // One stone of the 100 is far from completing anything; it only changes the statistics, which
  // re-runs the take check and finds the built count raised earlier.
  Store(core, ActionType::Get, "stone", 1);
  EXPECT_TRUE(taken("built"));
}

// Raises the built count once the statistics have announced an upgrade: a change that their
// announcement does not cover, as the state a later listener of the upgrade changes.
struct BuiltAfterTheAnnouncement {
  void OnStats(const statistic_events::StatsChangedEvent& e) {
    // Other statistics leave the count alone, so it changes at the upgrade and not before.
    if (e.actionType == ActionType::UpgradeBuildTo) core->World().Built = 1;
  }
  const Lifetime& GetLifetime() const { return lifetime; }
  // Not owned: the core has to outlive the handler. It stays the first member because the test
  // initialises the struct by position.
  QuestsCore* core;
  Lifetime lifetime;
};

// The upgrade itself re-runs the take check (the check the statistics' announcement runs comes
// before the count above has changed), so a grade-gated quest is taken at the upgrade, not at
// the next change of the statistics.
TEST(Quests, AnUpgradeReRunsTheTakeCheckOnceEveryoneHasHeardIt) {
  std::string doc = Document({RequireRecord("built", 13, 5, "", 1)}, {ConditionRecord("built", kGet, {"stone"}, 100)},
                             {QuestRecord({.Id = "built"})});
  QuestsCore core(std::nullopt, std::make_shared<Definitions>(Definitions::FromDocument(doc, Catalogue(), 1)));
  ASSERT_FALSE(Flag(core, QuestParameterType::IsTaken, "built"));
  BuiltAfterTheAnnouncement raise{&core, {}};
  // Subscribed after the core has set up its own listeners, so the count is still 0 when the
  // quests answer the statistics' announcement. If it were raised sooner, that check would take
  // the quest and the test would say nothing about the check the upgrade itself runs.
  core.c.Events().SubscribeTo(BindEventHandler<&BuiltAfterTheAnnouncement::OnStats>(&raise));
  core.c.Events().PushEvent(UpgradeBuildEvent{4, "wall_2"});
  EXPECT_TRUE(Flag(core, QuestParameterType::IsTaken, "built"));
}

TEST(QuestSave, AFewCommandsRoundTripThroughTheSave) {
  QuestsCore core;
  Store(core, ActionType::Get, "stone", 3);
  core.Ok(kQuests, "CollectReward", std::string("gather"), false);
  core.Ok(kQuests, "SetQuestState", QuestParameterType::IsSeen, std::string("hunt"), true);
  // The second core starts from the first one's serialized state, where the other tests start a
  // new game.
  QuestsCore loaded(core.c.Serializer->Deserialize<ModuleStateList>(core.c.Core->SerializedState()));
  EXPECT_TRUE(loaded.Quests().GetQuestState(QuestParameterType::IsRewardTaken, std::string("gather")));
  // Stones paid as a reward count as gathered too, so the saved statistic is higher than what
  // Store added.
  EXPECT_EQ(loaded.Stats().GetStatisticCount(ActionType::Get, "stone"), 5) << "3 gathered, 2 paid";
  // Compares the two cores as a whole, beyond the two values read back above.
  EXPECT_EQ(loaded.c.Get<IModulesChangesTracker>()->ModulesHash(), core.c.Get<IModulesChangesTracker>()->ModulesHash());
}

}  // namespace
}  // namespace cairn::quests_test
