// The daily quests and the marathon through the facade on the double executor: the renew grid
// at 01:00 UTC, the draw of the slots, the lock of the 3-point slot, claims, thresholds, rewards
// by level, resets and premium.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "daily_core.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/daily_quests_module_cmd.h"
#include "logic/commands/members/premium_module_cmd.h"
#include "logic/commands/members/quest_module_cmd.h"
#include "logic/commerce/premium_module.h"
#include "logic/progression/weekly_quests_module.h"
#include "logic/survival/exp_boost_module.h"

namespace cairn::daily_test {
namespace {

using Names = std::vector<std::string>;

// Both cores hear the same answers from their fakes.
void SetLevel(DailyGame& g, int32_t level) {
  // The level is written straight into the fake world of each core, not sent as a command. Set on
  // one core only, level checks would answer differently and the two cores would drift apart.
  g.game.Exec.FirstCore().Get<shop_test::ShopWorld>()->Level = level;
  g.game.Exec.SecondCore().Get<shop_test::ShopWorld>()->Level = level;
}

// The daily pool holds two quests of 1 point and two of 3, and the draw may pick either, so the
// tests ask for the kind and not for one id.
bool IsOne(const std::string& id) { return id == "one_a" || id == "one_b"; }
bool IsThree(const std::string& id) { return id == "three_a" || id == "three_b"; }

// One millisecond decides between the second and third rows: at 3'600'000 ms past midnight the
// anchor is still the previous day's 01:00, at 3'600'001 it is the same day's. The last two rows
// stand on either side of midnight and share an anchor, so the change of date alone moves nothing.
TEST(DailyQuests, TheGridIsAnchoredAtTheLatestOneOClockStrictlyBeforeTheFirstRenewal) {
  struct Case {
    int64_t Now;
    int64_t Anchor;
  };
  const Case cases[] = {
      {kMidnight + 30 * 60'000, kMidnight + kHour - kDay},  // 00:30: the day before
      {kMidnight + kHour, kMidnight + kHour - kDay},        // exactly 01:00: still the day before
      {kMidnight + kHour + 1, kMidnight + kHour},
      {kMidnight + 10 * kHour, kMidnight + kHour},
      {kMidnight - 1, kMidnight + kHour - kDay},
      {kMidnight, kMidnight + kHour - kDay},
  };
  for (const Case& c : cases) EXPECT_EQ(DailyQuestsModule::GridAnchor(c.Now).Value, c.Anchor) << c.Now;
}

// The game starts at 00:30, so the first renewal is booked on the previous day's 01:00 and not on
// the moment of the call. The next grid point is then 30 minutes off, which is the remaining time
// read below.
TEST(DailyQuests, RenewalsFallOnTheGridAlsoAfterDaysAway) {
  DailyGame g(Document(), kMidnight + 30 * 60'000);
  auto& daily = MemberOf<DailyQuestsModuleCmd>(g.Facade());
  EXPECT_TRUE(daily->NeedRenew());
  daily.Validate();
  EXPECT_EQ(g.QuestsState().StartMarathonTimeStamp, kMidnight + kHour - kDay);
  EXPECT_EQ(g.QuestsState().LastRenewTimestamp, kMidnight + kHour - kDay);
  EXPECT_EQ(daily->GetMarathonRemainingTime(), 30 * 60'000);

  // The last millisecond before the grid point and the point itself: a renewal is due from 01:00
  // inclusive, whereas the anchor of a first renewal at exactly 01:00 would be the day before.
  g.At(kMidnight + kHour - 1);
  EXPECT_FALSE(daily->NeedRenew());
  g.At(kMidnight + kHour);
  EXPECT_TRUE(daily->NeedRenew()) << "due exactly at the grid point";
  daily.Validate();
  EXPECT_EQ(g.QuestsState().LastRenewTimestamp, kMidnight + kHour);

  // The clock jumps from 1 January 01:00 to 4 January 05:00, past the points of the 2nd and 3rd.
  // The single Validate books the 4th's 01:00 and makes no renewals for the missed days. Earlier
  // events are dropped first so that the count covers this call alone.
  g.At(kMidnight + 3 * kDay + 5 * kHour);
  g.Events.Take();
  daily.Validate();
  EXPECT_EQ(g.QuestsState().LastRenewTimestamp, kMidnight + 3 * kDay + kHour) << "today's point, renewed once";
  EXPECT_EQ(g.QuestsState().StartMarathonTimeStamp, kMidnight + kHour - kDay) << "the anchor stays";
  EXPECT_EQ(std::count(g.Events.Names.begin(), g.Events.Names.end(), "Renew"), 1);

  // The clock has not moved since the renewal, so it is the reset alone that makes a new one due;
  // the marathon's anchor survives it.
  daily.FullReset();
  EXPECT_TRUE(daily->NeedRenew());
  EXPECT_EQ(g.QuestsState().StartMarathonTimeStamp, kMidnight + kHour - kDay);
  g.ExpectAgreed();
}

// The minimum level is 1. At level 0 Validate may still look at the slots, but it books no renewal
// time and grants no reset point, and the marathon counts as active only if some quest is.
TEST(DailyQuests, BelowTheMinimumLevelNothingRenews) {
  DailyGame g;
  SetLevel(g, 0);
  auto& daily = MemberOf<DailyQuestsModuleCmd>(g.Facade());
  EXPECT_FALSE(daily->NeedRenew());
  EXPECT_FALSE(daily->IsMarathonActive()) << "no quest active, no points held";
  daily.Validate();
  EXPECT_EQ(g.QuestsState().LastRenewTimestamp, 0) << "only the slot check ran";
  EXPECT_EQ(g.QuestsState().CurrentQuestResetPoints, 0u);
  EXPECT_EQ(daily->IsMarathonActive(), daily->AnyQuestActive());
  // No command runs between the level change and the two checks: both read the level at the time
  // of the call, and a level equal to the minimum is enough.
  SetLevel(g, 1);
  EXPECT_TRUE(daily->IsMarathonActive());
  EXPECT_TRUE(daily->NeedRenew());
  g.ExpectAgreed();
}

// A day of play: the lock of the 3-point slot, the claims, the thresholds announced and taken
// one per call, and the end of the marathon.
TEST(DailyQuests, ADayOfClaimsFillsTheMarathonThresholdByThreshold) {
  // Points go 3, 5, 6 and then 8 through this test. Each Take empties the recorded events, so
  // every comparison sees only what happened since the one before.
  DailyGame g;
  auto& daily = MemberOf<DailyQuestsModuleCmd>(g.Facade());
  daily.Validate();
  EXPECT_EQ(g.Events.Take(), (Names{"Taken", "Taken", "Renew"}));
  Names active = g.Active();
  ASSERT_EQ(active.size(), 2u) << "the locked 3-point slot stays empty";
  EXPECT_TRUE(IsOne(active[0]));
  EXPECT_EQ(active[1], "two");
  EXPECT_TRUE(daily->CheckNeedToShowAdsBlock());
  EXPECT_FALSE(daily->CheckNeedToShowPremiumBlock());
  EXPECT_EQ(daily->GetCurrentResetPoints(), 1u);
  EXPECT_EQ(daily->GetMaxDailyMarathonProgress(), 8u) << "the larger maximum, premium or not";

  // Clearing the mark fills the 3-point slot within the same command, without another Validate:
  // the quest is taken first and the mark's removal is announced after it. Active quests come
  // ordered by points, so the new one is at index 2.
  daily.ClearAdsMark();
  EXPECT_EQ(g.Events.Take(), (Names{"Taken", "RemoveMark"}));
  active = g.Active();
  ASSERT_EQ(active.size(), 3u);
  const std::string three = active[2];
  EXPECT_TRUE(IsThree(three));
  EXPECT_FALSE(daily->IsPremiumQuest(three)) << "no premium, and adverts are on";

  // A claim of an active quest that is not yet completed is ignored without an error, unlike a
  // claim of an unknown id, which fails the command.
  daily.CompleteQuest(three);
  EXPECT_EQ(g.Events.Take(), Names{}) << "not completed yet";
  const int64_t money = g.Money();
  g.Complete(three);
  g.Events.Take();
  daily.CompleteQuest(three);
  EXPECT_EQ(g.Events.Take(), (Names{"Points " + three + " +3 =3", "Achieved 3", "Renew"}));
  EXPECT_EQ(g.Money(), money + 10) << "the quest's own reward";
  EXPECT_TRUE(daily->CheckNeedToShowAdsBlock()) << "the next 3-point quest needs a new advert";
  daily.CompleteQuest(three);
  EXPECT_EQ(g.Events.Take(), Names{}) << "claimed once";

  // The total goes from 3 to 5 and so passes the thresholds 4 and 5 in one claim. The events of
  // completing the quest were not taken out beforehand, hence only the last three are compared.
  g.Complete("two");
  daily.CompleteQuest("two");
  EXPECT_EQ(daily->GetCurrentMarathonPoints(), 5u);
  Names heard = g.Events.Take();
  EXPECT_EQ(Names(heard.end() - 3, heard.end()), (Names{"Achieved 5", "Achieved 4", "Renew"})) << "in key order";
  EXPECT_EQ(g.Active().size(), 1u) << "no other 2-point quest to draw";

  // Two common thresholds are due: one per call, the lower first; the premium one is locked.
  EXPECT_TRUE(daily->CanTakeReward(3));
  EXPECT_TRUE(daily->HasLock(4));
  daily.TryTakeRewards();
  EXPECT_EQ(g.Events.Take(), (Names{"RewardTake 3", "TakeDone"}));
  EXPECT_EQ(g.Money(), money + 10 + 10 + 7) << "two quests and the level-1 variant";
  EXPECT_FALSE(daily->CanBeShown(3));
  daily.TryTakeRewards();
  EXPECT_EQ(g.Events.Take(), (Names{"RewardTake 5", "TakeDone"}));
  EXPECT_EQ(g.Mailed("rope"), 1);
  daily.TryTakeRewards();
  EXPECT_EQ(g.Events.Take(), Names{});
  EXPECT_EQ(daily->GetLastTakenRewardPoints(), 5u);

  // Fewer than 3 points missing: the slot unlocks and the active quests may cover the rest.
  const std::string one = g.Active()[0];
  g.Complete(one);
  daily.CompleteQuest(one);
  daily.Validate();
  active = g.Active();
  ASSERT_EQ(active.size(), 2u);
  EXPECT_TRUE(IsThree(active[1]));
  EXPECT_FALSE(daily->CheckNeedToShowAdsBlock());

  // 6 + 3 would be 9, but the total stops at the maximum of 8 while the event still reports the
  // full +3. Finish is announced before the points.
  g.Complete(active[1]);
  g.Events.Take();
  daily.CompleteQuest(active[1]);
  EXPECT_EQ(g.Events.Take(), (Names{"Finish", "Points " + active[1] + " +3 =8", "Achieved 8", "Renew"}));
  EXPECT_TRUE(daily->IsMaxMarathonPoints());
  EXPECT_EQ(g.Active(), Names{}) << "none stays active once the marathon is complete";
  daily.TryTakeRewards();
  EXPECT_EQ(g.Events.Take(), (Names{"RewardTake 8", "TakeDone"}));
  EXPECT_EQ(g.c.Get<ExpBoostModule>()->GetStackCount(), 1);
  EXPECT_EQ(g.Mailed("sand"), 1);
  EXPECT_FLOAT_EQ(daily->GetMarathonProgress(), 1.0f);
  EXPECT_FLOAT_EQ(daily->GetDailyMaxPointsRatio(), 1.0f);
  g.ExpectAgreed();
}

TEST(DailyQuests, TheThresholdsRewardVariantFollowsThePlayerLevel) {
  struct Case {
    int32_t Level;
    int64_t Paid;
  };
  for (const Case c : {Case{0, 0}, Case{1, 7}, Case{10, 7}, Case{11, 70}}) {
    DailyGame g;
    // Points are put directly into the state of both cores, enough for the 3-point threshold, so
    // no quest has to be played and the money gained comes from the threshold alone. Level 0 has
    // no variant and pays nothing; level 10 still gets the 7 coins of level 1, and 11 is the first
    // to get 70.
    for (SharedLogicCore* core : {&g.game.Exec.FirstCore(), &g.game.Exec.SecondCore()})
      static_cast<DailyQuestsModuleState&>(core->Get<DailyQuestsModule>()->ModuleState()).CurrentMarathonPoints = 3;
    SetLevel(g, c.Level);
    const int64_t money = g.Money();
    MemberOf<DailyQuestsModuleCmd>(g.Facade()).TryTakeRewards();
    EXPECT_EQ(g.Money() - money, c.Paid) << "level " << c.Level;
    g.ExpectAgreed();
  }
}

// A reset replaces only an active daily quest, by another of its points; a finished main quest
// keeps its flags, and a claim of a quest of no day pays nothing.
TEST(DailyQuests, ResetsAndClaimsActOnlyOnActiveDailyQuests) {
  DailyGame g;
  Commands& f = g.Facade();
  auto& daily = MemberOf<DailyQuestsModuleCmd>(f);
  daily.Validate();
  g.Complete("main");
  MemberOf<QuestModuleCmd>(f).CollectReward("main", false);
  ASSERT_TRUE(g.QuestFlags().GetQuestState(QuestParameterType::IsRewardTaken, std::string("main")));
  g.Events.Take();

  // Neither id may be reset: main is no daily quest, and the other 1-point quest is not active
  // now. The refused calls must not use up the single reset point.
  const std::string one = g.Active()[0];
  const std::string other = one == "one_a" ? "one_b" : "one_a";
  for (const std::string& id : {std::string("main"), other}) {
    daily.TryResetQuest(id);
    EXPECT_EQ(daily->GetCurrentResetPoints(), 1u) << id;
  }
  EXPECT_TRUE(g.QuestFlags().GetQuestState(QuestParameterType::IsRewardTaken, std::string("main")));
  EXPECT_TRUE(g.QuestFlags().GetQuestState(QuestParameterType::IsCompleted, std::string("main")));
  EXPECT_FALSE(daily->CanResetQuest(""));

  // Only two quests have 1 point, so the replacement is certain to be the other one. The reset
  // costs the only point, 1 to 0, and the next attempt changes nothing.
  daily.TryResetQuest(one);
  EXPECT_EQ(g.Events.Take(), (Names{"Reset " + one, "Taken", "Renew"}));
  EXPECT_EQ(g.Active(), (Names{other, "two"}));
  EXPECT_EQ(daily->GetCurrentResetPoints(), 0u);
  daily.TryResetQuest(other);
  EXPECT_EQ(g.Active(), (Names{other, "two"})) << "no reset point left";

  // A completed daily quest is waiting while main is renewed and completed afresh, so main looks
  // claimable too. The claim by main's id must neither pay money nor mark main's reward as taken.
  g.Complete("two");
  MemberOf<QuestModuleCmd>(f).RenewQuest("main");
  g.Complete("main");
  const int64_t money = g.Money();
  daily.CompleteQuest("main");
  EXPECT_EQ(g.Money(), money);
  EXPECT_FALSE(g.QuestFlags().GetQuestState(QuestParameterType::IsRewardTaken, std::string("main")));
  g.ExpectAgreed();

  // Kept behind ExpectAgreed, which asks that the commands so far ran without failure.
  EXPECT_ANY_THROW(daily.CompleteQuest("no_such_quest")) << "an id of no quest fails the command";
}

TEST(DailyQuests, PremiumRaisesTheResetPointsAndTheNextRenewalGrantsThePremiumCount) {
  DailyGame g;
  Commands& f = g.Facade();
  auto& dailyQuests = MemberOf<DailyQuestsModuleCmd>(f);
  dailyQuests.Validate();
  g.Events.Take();
  // The unspent point of the day is kept and the purchase adds the difference to the premium count
  // of 3. Other events may come with the purchase, so only the last is checked.
  MemberOf<PremiumModuleCmd>(f).PurchaseInternal("premium_coins");
  EXPECT_EQ(dailyQuests->GetCurrentResetPoints(), 3u) << "1 + (3 - 1)";
  EXPECT_EQ(g.Events.Take().back(), "RemoveMark");
  EXPECT_FALSE(dailyQuests->HasLock(4)) << "premium opens the premium track";
  // A renewal under premium grants the 3 outright, and ResetSkipPoints leaves the same number
  // instead of adding to it.
  dailyQuests.FullReset();
  dailyQuests.Validate();
  EXPECT_EQ(dailyQuests->GetCurrentResetPoints(), 3u);
  dailyQuests.ResetSkipPoints();
  EXPECT_EQ(dailyQuests->GetCurrentResetPoints(), 3u);
  g.ExpectAgreed();
}

// The game runs at 10:00 on 1 January, so the renewal is booked at 01:00 that day and the next one
// reported is 01:00 on the 2nd.
TEST(DailyQuests, TheWeeklyQuestsReadTheDailyRenewTime) {
  DailyGame g;
  MemberOf<DailyQuestsModuleCmd>(g.Facade()).Validate();
  EXPECT_EQ(g.c.Get<WeeklyQuestsModule>()->GetRenewTime(QuestType::Daily).Value, kMidnight + kHour + kDay);
}

}  // namespace
}  // namespace cairn::daily_test
