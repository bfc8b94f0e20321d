// The daily calendar through the facade on the double executor: one claim per UTC day, the lock
// until the next midnight, the restart after the last day, the triggers and the load checks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "daily_core.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/daily_rewards_module_cmd.h"
#include "logic/survival/exp_boost_module.h"

namespace cairn::daily_test {
namespace {

using Names = std::vector<std::string>;

// The bound is strict on the side opposite to the quest grid's anchor: a time on midnight itself
// belongs to the day that begins there, so the result is never equal to the claim's own time.
TEST(DailyRewards, TheNextMidnightIsStrictlyAfterTheClaim) {
  struct Case {
    int64_t Now;
    int64_t Next;
  };
  const Case cases[] = {
      {kMidnight, kMidnight + kDay},  // a claim at exactly 00:00 waits a whole day
      {kMidnight + 10 * kHour, kMidnight + kDay},
      {kMidnight + kDay - 60'000, kMidnight + kDay},  // 23:59 unlocks a minute later
      {kMidnight - 1, kMidnight},
  };
  for (const Case& c : cases) EXPECT_EQ(DailyRewardsModule::GetNextRewardTimestamp(c.Now).Value, c.Next) << c.Now;
}

// Day 1 at 10:00 locks until the first millisecond after midnight; a claim sent while locked
// pays nothing; the last day restarts the calendar with one circle more.
TEST(DailyRewards, OneClaimPerUtcDayUntilTheCalendarStartsAgain) {
  DailyGame g;
  auto& rewards = MemberOf<DailyRewardsModuleCmd>(g.Facade());
  EXPECT_TRUE(rewards->CanGetReward());
  // The actual day is 1 before the claim and remains 1 while the lock holds, although the next
  // reward day is already 2. It moves on only when the next claim opens.
  EXPECT_EQ(rewards->GetActualDay(), 1);
  EXPECT_TRUE(rewards->IsFirstCircle());
  const int64_t money = g.Money();
  rewards.ApplyRewardForCurrentDay();
  EXPECT_EQ(g.Money(), money + 25);
  EXPECT_EQ(g.Events.Take(), Names{"DailyReward"});
  // The state keeps the moment of the claim, 10:00, and not the moment of unlocking; from 10:00 to
  // midnight are the 14 hours read below.
  EXPECT_EQ(g.RewardsState().LastTimeRewardGetted, kMidnight + 10 * kHour);
  EXPECT_EQ(rewards->GetActualDay(), 1);
  EXPECT_TRUE(rewards->IsCurrentDay(1));
  EXPECT_DOUBLE_EQ(rewards->GetTimeToRenew(), 14.0 * kHour);
  EXPECT_TRUE(rewards->HasTimeToRenew());

  // Two claims while locked, one at 10:00 and one on the stroke of midnight. Neither throws, pays
  // or raises an event, and neither moves the calendar on.
  rewards.ApplyRewardForCurrentDay();
  g.At(kMidnight + kDay);
  EXPECT_FALSE(rewards->CanGetReward()) << "exactly at midnight: still locked";
  rewards.ApplyRewardForCurrentDay();
  EXPECT_EQ(g.Events.Take(), Names{}) << "no reward was due";
  EXPECT_EQ(g.Money(), money + 25);
  EXPECT_EQ(rewards->GetNextRewardDay(), 2);

  g.At(kMidnight + kDay + 1);
  EXPECT_TRUE(rewards->CanGetReward());
  EXPECT_EQ(rewards->GetActualDay(), 2);
  rewards.ApplyRewardForCurrentDay();
  EXPECT_EQ(g.c.Get<ExpBoostModule>()->GetStackCount(), 1) << "a boost of amount 3 starts once";

  // The second claim was on 2 January and this one is on the 10th, yet it pays day 3 and not a
  // later day. As day 3 is the last record, the last reward day returns to 0 and the first circle
  // is over.
  g.At(kMidnight + 9 * kDay);  // days never expire
  rewards.ApplyRewardForCurrentDay();
  EXPECT_EQ(g.Mailed("rope"), 2);
  EXPECT_EQ(rewards->GetLastRewardDay(), 0);
  EXPECT_FALSE(rewards->IsFirstCircle());
  // The claim before fell exactly on a midnight and so locks for a whole day, up to and including
  // the next one. The extra millisecond is what opens it.
  g.At(kMidnight + 10 * kDay + 1);
  rewards.ApplyRewardForCurrentDay();
  EXPECT_EQ(g.Money(), money + 50) << "day 1 again";
  EXPECT_EQ(rewards->GetLastRewardDay(), 1);
  EXPECT_EQ(g.RewardsState().RewardsCircleCount, 1);
  g.ExpectAgreed();
}

// The records stand in the order 1, 7, 2, so the calendar ends at day 2. Three claims pay day 1,
// day 2 and day 1 again: one circle is complete, the last reward day is 1, and day 7 is not
// reached.
TEST(DailyRewards, TheLastRecordNotTheLargestDayEndsTheCalendar) {
  DailyGame g(Document({}, {CalendarDay("d1", 1, "{\"coins\":1}"), CalendarDay("d7", 7, "{\"coins\":7}"),
                            CalendarDay("d2", 2, "{\"coins\":2}")}));
  auto& rewards = MemberOf<DailyRewardsModuleCmd>(g.Facade());
  for (int day = 0; day < 3; ++day) {
    // Each claim comes one millisecond after a midnight, the earliest moment at which the lock of
    // the claim before is gone.
    g.At(kMidnight + day * kDay + 1);
    rewards.ApplyRewardForCurrentDay();
  }
  EXPECT_EQ(g.RewardsState().RewardsCircleCount, 1);
  EXPECT_EQ(rewards->GetLastRewardDay(), 1);
  g.ExpectAgreed();
}

// Mended: a calendar with a gap stuck at it, every later claim failing its command.
TEST(DailyRewards, TheLoadRefusesACalendarWithAGapNamingTheMissingDay) {
  struct Case {
    std::vector<std::string> Days;
    const char* Says;
  };
  // In the first case the last record is d5, so days 1 to 5 must exist; day 7 lies beyond the end
  // and does not stand in for the missing 4. In the second, a calendar that starts at day 2 lacks
  // day 1.
  const auto day = [](const char* id, int number) { return CalendarDay(id, number, "{\"coins\":1}"); };
  const Case cases[] = {
      {{day("d1", 1), day("d2", 2), day("d3", 3), day("d7", 7), day("d5", 5)},
       "DailyReward calendar: no record gives the day 4; the calendar runs to the day 5 of its last record d5"},
      {{day("d2", 2)}, "DailyReward calendar: no record gives the day 1; the calendar runs to the day 2 of its last record d2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Says);
    // The definitions are loaded only for the exception. Its text is searched for the expected
    // sentence, so words around it do not matter, and an exception of another type still fails the
    // test.
    try {
      Defs(Document({}, c.Days));
      ADD_FAILURE() << "accepted";
    } catch (const DefinitionsError& e) {
      EXPECT_NE(std::string(e.what()).find(c.Says), std::string::npos) << e.what();
    }
  }
}

TEST(DailyRewards, TriggersAreGroupedByTypeAndFilteredByItem) {
  DailyGame g;
  auto& rewards = MemberOf<DailyRewardsModuleCmd>(g.Facade());
  // Three triggers have the type ExitLocation and two of them name isle. The optional is asserted
  // before it is read, since a type without triggers gives an empty one.
  const auto isle = rewards->GetTriggers(DailyRewardTriggerType::ExitLocation, "isle");
  ASSERT_TRUE(isle.has_value());
  ASSERT_EQ(isle->size(), 2u);
  EXPECT_EQ((*isle)[0]->GetCount(), 2);
  EXPECT_EQ((*isle)[1]->GetCount(), 4);
  // Without an item the answer is a pointer to the whole group, the same address at every call,
  // and null for a type that has no triggers.
  const auto* all = rewards->GetTriggers(DailyRewardTriggerType::ExitLocation);
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(all->size(), 3u);
  EXPECT_EQ(all, rewards->GetTriggers(DailyRewardTriggerType::ExitLocation)) << "the module's own list";
  EXPECT_EQ(rewards->GetTriggers(DailyRewardTriggerType::EnterGlobalMap), nullptr);
  EXPECT_FALSE(rewards->GetTriggers(DailyRewardTriggerType::EnterGlobalMap, "").has_value());
  EXPECT_TRUE(rewards->IsPlayerInGameTimeEnough()) << "the game started long before 2027";
}

// The day must fit one byte, so 256 is refused. Negative counts and unknown items are refused in
// calendar days and marathon rewards alike, when the definitions load and not when a player
// claims.
TEST(DailyRewards, TheLoadRefusesADayBeyondTheSavedByteUnknownItemsAndNegativeCounts) {
  const std::string docs[] = {
      Document({}, {CalendarDay("long", 256, "{\"coins\":1}")}),
      Document({}, {CalendarDay("owing", 1, "{\"coins\":-5}")}),
      Document({}, {CalendarDay("ghostly", 1, "{\"ghost\":1}")}),
      Document({}, {}, {MarathonReward(3, false, 1, "{\"coins\":-1}")}),
      Document({}, {}, {MarathonReward(3, false, 1, "{\"ghost\":1}")}),
  };
  for (const std::string& doc : docs) EXPECT_THROW(Defs(doc), DefinitionsError);
  std::vector<std::string> full;
  // Every day from 1 to 255 is present because a gap would be refused as well, which leaves the
  // upper limit as the thing tested.
  for (int day = 1; day <= 255; ++day) full.push_back(CalendarDay("day_" + std::to_string(day), day, "{\"coins\":1}"));
  EXPECT_NO_THROW(Defs(Document({}, full))) << "255 days: the last a byte holds";
}

}  // namespace
}  // namespace cairn::daily_test
